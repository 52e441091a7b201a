/*
 * Checks the message layer: the MessageDlg forms and M reaching a scripted dialog box, MessageKey,
 * and Translate with language files, both for single texts and for a walk over a window's
 * controls. A language file maps keys to texts. A master file, which in these tests has the stem
 * English or english, is created when missing and collects each text in memory. It is written when
 * another file replaces it, when CloseLanguageFile is called or at program exit. The fixture
 * closes any file before and after each test and clears the main form. TestWindow builds one
 * control of each class the walk handles, plus the cases it must skip.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "platform/actions.h"
#include "platform/dialogs.h"
#include "platform/image_list.h"
#include "platform/ini_file.h"
#include "tools/strings_list.h"
#include "window_tools/controls.h"
#include "window_tools/messages.h"

namespace {

std::string readFile(const std::string &path)
{
    // Binary mode keeps line ends as stored, so comparisons see the exact bytes.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

QString qs(const char *s)
{
    return QString::fromUtf8(s);
}

std::string str(const QString &s)
{
    return s.toStdString();
}

// Every test starts and ends without a language file.
class MessagesTest : public ::testing::Test
{
protected:
    void SetUp() override { CloseLanguageFile(); }
    void TearDown() override
    {
        // SetMainForm is cleared because a test points it at a window that is destroyed when the
        // test ends.
        CloseLanguageFile();
        SetMainForm(nullptr);
    }

    std::string path(const std::string &name) const { return dir_.path().toStdString() + "/" + name; }

    // A folder that a death test's child (which runs the test again from its
    // start, with a temporary folder of its own) shares with its parent.
    std::string sharedFolder()
    {
        // The first caller, the parent process, stores its own temporary folder in the
        // environment. The child of a threadsafe death test inherits it and so returns the
        // parent's folder, not its own.
        if (qEnvironmentVariableIsEmpty(kSharedFolder))
            qputenv(kSharedFolder, dir_.path().toUtf8());
        return qEnvironmentVariable(kSharedFolder).toStdString();
    }
    static constexpr const char *kSharedFolder = "PELLIX_TOOLS_UI_SHARED_FOLDER";

    // Each test gets a fresh temporary folder, removed together with the fixture.
    QTemporaryDir dir_;
};

TEST_F(MessagesTest, MessageDlgFormsReachTheBox)
{
    TScriptedDialogs dialogs;
    dialogs.Reply(mrYes).Reply(mrNo);
    EXPECT_EQ(MessageDlg("Keep it?", mtConfirmation, {mbYes, mbNo, mbCancel}, 0), mrYes);
    EXPECT_EQ(MessageDlg("Title", "Again?", mtWarning, {mbYes, mbNo}, 7, mbNo), mrNo);
    MessageDlg(std::string("Plain"));
    MessageDlg("Raw", true);
    M("Mine");
    ASSERT_EQ(dialogs.Requests.size(), 5u);
    const TDialogRequest &first = dialogs.Requests[0];
    EXPECT_EQ(first.Caption, "");
    EXPECT_EQ(first.Text, "Keep it?");
    EXPECT_EQ(first.DlgType, mtConfirmation);
    EXPECT_EQ(first.Buttons, (TMsgDlgButtons{mbYes, mbNo, mbCancel}));
    const TDialogRequest &second = dialogs.Requests[1];
    EXPECT_EQ(second.Caption, "Title");
    EXPECT_EQ(second.DlgType, mtWarning);
    EXPECT_EQ(second.HelpCtx, 7);
    EXPECT_EQ(first.DefaultButton, std::nullopt);
    EXPECT_EQ(second.DefaultButton, mbNo);
    // The one-argument form, the raw form and M all show an OK-only custom box with help context
    // 0.
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(dialogs.Requests[i].DlgType, mtCustom);
        EXPECT_EQ(dialogs.Requests[i].Buttons, TMsgDlgButtons{mbOK});
        EXPECT_EQ(dialogs.Requests[i].HelpCtx, 0);
    }
    EXPECT_EQ(dialogs.Requests[4].Text, "Mine");
}

TEST_F(MessagesTest, MessageKeys)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Do you want to add it again?", "Doyouwanttoadditagain"},
        {"The skin has been changed.\nDo you want to Save it?", "TheskinhasbeenchangedDoyouwantt"},
        {"123 !?\r\n", ""},
        {"\xC3\x9C" "ber 2", "ber"},
        {std::string("a\0b", 3), "ab"},
    };
    // Only letters are kept, and at most 31 of them: the second key ends in "want" plus "t".
    // Digits, spaces, punctuation, line ends, the bytes before "ber" and an embedded NUL all drop
    // out.
    for (const auto &[text, key] : cases)
        EXPECT_EQ(MessageKey(text), key) << text;
}

TEST_F(MessagesTest, WithoutLanguageFileTextsStayUnchanged)
{
    TScriptedDialogs dialogs;
    const std::string text = "a~b\r\nc\nd";
    EXPECT_EQ(Translate(text), text);
    MessageDlg(text);
    EXPECT_EQ(dialogs.Requests.at(0).Text, text);
    EXPECT_EQ(LanguageFileName(), "");
    // Without an open file, FCodeDecode reports false, even for empty input.
    EXPECT_FALSE(FCodeDecode("code", 1, {1, 2}, 3));
    EXPECT_FALSE(FCodeDecode("", 0, {}, 0));
}

TEST_F(MessagesTest, LanguageFileTranslatesMessages)
{
    const std::string de = path("de.lng");
    const std::string original = "[Text]\nDoyouwanttoadditagain=Noch einmal~hinzuf\xC3\xBCgen?\n"
                                 "Replace=Ersetzen\n[Question]\nTitle=Frage\n";
    writeFile(de, original);
    // A null form with a path only opens the language file.
    Translate(nullptr, de);
    EXPECT_EQ(LanguageFileName(), de);

    // The key Doyouwanttoadditagain finds the entry, and its ~ becomes a carriage return.
    EXPECT_EQ(Translate("Do you want to add it again?"), "Noch einmal\rhinzuf\xC3\xBCgen?");
    // No entry: unchanged but for "~", and nothing is collected.
    EXPECT_EQ(Translate("Not there~yet\r\n"), "Not there\ryet\r\n");
    EXPECT_EQ(Translate("123"), "123");

    TScriptedDialogs dialogs;
    // Both the caption and the text go through Translate, while the raw form below passes its text
    // on unchanged.
    MessageDlg("Replace", "Do you want to add it again?", mtWarning, {mbYes, mbNo}, 0);
    MessageDlg("Replace", true);
    EXPECT_EQ(dialogs.Requests.at(0).Caption, "Ersetzen");
    EXPECT_EQ(dialogs.Requests.at(0).Text, "Noch einmal\rhinzuf\xC3\xBCgen?");
    EXPECT_EQ(dialogs.Requests.at(1).Text, "Replace");

    // A missing file of another name leaves the open one in force.
    Translate(nullptr, path("fr.lng"));
    EXPECT_EQ(LanguageFileName(), de);
    // Unlike a master, the missing file is not created.
    EXPECT_FALSE(std::filesystem::exists(path("fr.lng")));

    CloseLanguageFile();
    EXPECT_EQ(readFile(de), original); // never written
}

TEST_F(MessagesTest, MasterFileIsCreatedCollectsAndIsWrittenOnReplace)
{
    const std::string master = path("lang/sub/English.ini");
    // The master and its missing folders are created at once, with an Info entry naming the
    // translator.
    Translate(nullptr, master);
    ASSERT_TRUE(std::filesystem::exists(master));
    {
        TMemIniFile created(master);
        EXPECT_EQ(created.ReadString("Info", "Translator", ""), "Quandrel");
    }

    // The same text twice yields only one entry, as the key count of 2 below shows.
    EXPECT_EQ(Translate("Hello world"), "Hello world");
    EXPECT_EQ(Translate("Hello world"), "Hello world");
    // The CR LF pair stays in the returned text and the ~ becomes a carriage return. In the master
    // the pair is stored as ~, so the value reads Line one~Line two~three.
    EXPECT_EQ(Translate("Line one\r\nLine two~three"), "Line one\r\nLine two\rthree");
    // Digits and punctuation give an empty key, so this text is not collected.
    EXPECT_EQ(Translate("1, 2, 3."), "1, 2, 3.");
    // Collected only in memory so far.
    EXPECT_EQ(readFile(master).find("Helloworld"), std::string::npos);

    // Another language file replaces it: the master is written back.
    const std::string de = path("de.ini");
    writeFile(de, "[Text]\nHelloworld=Hallo Welt\n");
    Translate(nullptr, de);
    EXPECT_EQ(LanguageFileName(), de);
    TMemIniFile written(master);
    EXPECT_EQ(written.ReadString("Text", "Helloworld", ""), "Hello world");
    EXPECT_EQ(written.ReadString("Text", "LineoneLinetwothree", ""), "Line one~Line two~three");
    EXPECT_EQ(written.ReadString("Info", "Translator", ""), "Quandrel");
    EXPECT_EQ(readFile(master).find("\n=") , std::string::npos); // no empty key
    TStringList keys;
    written.ReadSection("Text", keys);
    // Two keys: Helloworld and LineoneLinetwothree.
    EXPECT_EQ(keys.Count(), 2);

    // The second file does not collect.
    EXPECT_EQ(Translate("Hello world"), "Hallo Welt");
    EXPECT_EQ(Translate("Goodbye"), "Goodbye");
    CloseLanguageFile();
    // The replacing file is not a master, so it is left exactly as written.
    EXPECT_EQ(readFile(de), "[Text]\nHelloworld=Hallo Welt\n");
}

TEST_F(MessagesTest, ReopeningTheSameMasterKeepsWhatWasCollected)
{
    const std::string master = path("english");
    Translate(nullptr, master);
    Translate("First message");
    // Opening the already open master again keeps the entry collected before it.
    Translate(nullptr, master);
    Translate("Second message");
    CloseLanguageFile();
    TMemIniFile written(master);
    EXPECT_EQ(written.ReadString("Text", "Firstmessage", ""), "First message");
    EXPECT_EQ(written.ReadString("Text", "Secondmessage", ""), "Second message");
}

TEST_F(MessagesTest, MasterFileIsWrittenAtTheEndOfTheProgram)
{
    // The threadsafe style runs the test again from its start in a child process, which is why the
    // folder comes from sharedFolder.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string master = sharedFolder() + "/end/english.lng";
    // std::exit skips the child's fixture destructor, so the child removes its own temporary
    // folder first. The master is then written by the end-of-program step, and the parent reads it
    // from the shared folder.
    EXPECT_EXIT(
        {
            dir_.remove();
            Translate(nullptr, master);
            Translate("Written at the end");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Cleared so that later tests do not inherit this folder.
    qunsetenv(kSharedFolder);
    TMemIniFile written(master);
    EXPECT_EQ(written.ReadString("Text", "Writtenattheend", ""), "Written at the end");
}

TEST_F(MessagesTest, FailedWriteAtTheEndGoesToStandardError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = sharedFolder() + "/gone";
    // The exit code stays 0 although the write fails; the failure shows only as a message on
    // standard error naming the file.
    EXPECT_EXIT(
        {
            dir_.remove();
            Translate(nullptr, folder + "/english.lng");
            Translate("Lost message");
            // The folder becomes a plain file: the master cannot be written.
            std::filesystem::remove_all(folder);
            writeFile(folder, "x");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "language file was not written.*english\\.lng");
    qunsetenv(kSharedFolder);
}

// Entries beginning "<<<" are plain texts: they neither swallow the
// sections after them nor stop a message from being collected.
TEST_F(MessagesTest, TextsBeginningWithAngleBracketsAreTexts)
{
    const std::string de = path("de.lng");
    // The <<< value must end at its own line, leaving [Main] and its key readable.
    writeFile(de, "[Text]\nAttentionplease=<<< Achtung bitte\n[Main]\nlblName=Name\n");
    Translate(nullptr, de);
    EXPECT_EQ(Translate("Attention please"), "<<< Achtung bitte");
    TMemIniFile read(de);
    EXPECT_EQ(read.ReadSections(), (std::vector<std::string>{"Text", "Main"}));
    EXPECT_EQ(read.ReadString("Main", "lblName", ""), "Name");

    const std::string master = path("english.lng");
    Translate(nullptr, master);
    TScriptedDialogs dialogs;
    // The second text holds line breaks and an = sign; the third has leading and trailing spaces
    // and a ~.
    const std::string texts[] = {"<<< Attention please", "Copyright\nEND_OF_TEXT\nDot=7", "  Padded~ "};
    for (const std::string &text : texts)
        MessageDlg(text, mtWarning, {mbOK}, 0);
    ASSERT_EQ(dialogs.Requests.size(), std::size(texts));
    EXPECT_EQ(dialogs.Requests[0].Text, texts[0]);
    CloseLanguageFile();
    TMemIniFile written(master);
    EXPECT_EQ(written.ReadString("Text", "Attentionplease", ""), texts[0]);
    // Lone \n breaks are dropped from the stored text, unlike CR LF, which becomes ~, and the =
    // stays inside the value.
    EXPECT_EQ(written.ReadString("Text", "CopyrightENDOFTEXTDot", ""), "CopyrightEND_OF_TEXTDot=7");
    // Spaces and the ~ are kept verbatim in the stored value.
    EXPECT_EQ(written.ReadString("Text", "Padded", ""), "  Padded~ ");
    // Info comes from creating the master, and Text from the collected messages.
    EXPECT_EQ(written.ReadSections(), (std::vector<std::string>{"Info", "Text"}));
}

// ---------------------------------------------------------------------------
// The control walk.

// A window holding every class of the translation table, and the cases the
// walk must leave alone.
struct TestWindow
{
    // Builds, under frmTest_1, each control class the walk handles, beside the cases it must skip.
    // These are a label whose text equals its name, a one-letter label, an empty label, a label
    // with &, labels inside a TFrame and inside pnlSkip, an editable tree and combo box, and a
    // check box linked to an action.
    TestWindow()
    {
        form = std::make_unique<QMainWindow>();
        form->setObjectName(qs("frmTest_1"));
        form->setWindowTitle(qs("Test window"));
        auto *central = new QWidget(form.get());
        form->setCentralWidget(central);
        // Creates a named label with a text and a tool tip; the tool tip defaults to empty.
        auto label = [&](QWidget *parent, const char *name, const char *text, const char *hint = "") {
            auto *l = new QLabel(qs(text), parent);
            l->setObjectName(qs(name));
            l->setToolTip(qs(hint));
            return l;
        };
        label(central, "lblName", "Name");
        label(central, "lblSame", "lblSame");
        label(central, "lblOne", "X");
        label(central, "lblEmpty", "");
        label(central, "lblHint", "Open", "Open a file");
        label(central, "lblAmp", "&File");
        label(central, "lblBar", "Left|Right");
        label(central, "lblLines", "One\r\nTwo");
        auto *chb = new QCheckBox(qs("Save"), central);
        chb->setObjectName(qs("chbSame"));
        chb->setToolTip(qs("Save"));
        auto *rdb = new QRadioButton(qs("Choice"), central);
        rdb->setObjectName(qs("rdbOne"));
        auto *group = new QGroupBox(qs("Group"), central);
        group->setObjectName(qs("rdgGroup"));
        auto *panel = new QFrame(central);
        panel->setObjectName(qs("pnlMain"));
        label(panel, "lblInPanel", "In panel");
        auto *frame = new TFrame(central);
        frame->setObjectName(qs("fraInner"));
        label(frame, "lblInFrame", "In frame");
        skip = new QFrame(central);
        skip->setObjectName(qs("pnlSkip"));
        label(skip, "lblSkipped", "Skipped");
        auto *button = new QPushButton(qs("Press"), central);
        button->setObjectName(qs("btnPress"));
        auto *static_ = new TStaticText(central);
        static_->setObjectName(qs("sttInfo"));
        static_->setText(qs("Static"));
        auto *lcd = new QLCDNumber(central);
        lcd->setObjectName(qs("ledValue"));

        auto *tree = new QTreeWidget(central);
        tree->setObjectName(qs("trvTree"));
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto *root = new QTreeWidgetItem(tree, QStringList{qs("Root")});
        new QTreeWidgetItem(root, QStringList{qs("Child")});
        new QTreeWidgetItem(tree, QStringList{qs("Second")});
        auto *editTree = new QTreeWidget(central);
        editTree->setObjectName(qs("trvEdit"));
        new QTreeWidgetItem(editTree, QStringList{qs("Editable")});
        auto *combo = new QComboBox(central);
        combo->setObjectName(qs("cmbList"));
        combo->addItems({qs("Small"), qs("Large")});
        auto *editCombo = new QComboBox(central);
        editCombo->setObjectName(qs("cmbEdit"));
        editCombo->setEditable(true);
        editCombo->addItems({qs("Typed")});
        auto *list = new QListWidget(central);
        list->setObjectName(qs("lsbFile"));
        list->addItems({qs("First file"), qs("Second file")});
        auto *checks = new QListWidget(central);
        checks->setObjectName(qs("chlItems"));
        auto *item = new QListWidgetItem(qs("Checked item"), checks);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        auto *tabs = new QTabBar(central);
        tabs->setObjectName(qs("tabPages"));
        tabs->addTab(qs("Page"));
        tabs->setTabToolTip(0, qs("First page"));

        // actSave's caption and hint belong to the action, and chbLinked, once linked to it, takes
        // them from the action.
        auto *acl = new TActionList(form.get(), qs("aclMain"));
        actSave = new TAction(acl, qs("actSave"));
        actSave->SetCaption("Save file");
        actSave->SetHint("Save (Ctrl+S)");
        auto *chbLinked = new QCheckBox(central);
        chbLinked->setObjectName(qs("chbLinked"));
        LinkAction(chbLinked, actSave);

        QMenuBar *bar = form->menuBar();
        bar->setObjectName(qs("mnuMain"));
        QMenu *file = bar->addMenu(qs("File menu"));
        file->setObjectName(qs("mniFile"));
        QAction *open = file->addAction(qs("Open file"));
        open->setObjectName(qs("mniOpen"));
        open->setStatusTip(qs("Opens a file"));
        file->addSeparator();
        file->addAction(actSave);
        auto *popup = new QMenu(form.get());
        popup->setObjectName(qs("ppuMain"));
        QAction *copy = popup->addAction(qs("Copy item"));
        copy->setObjectName(qs("mniCopy"));
    }

    template <class T = QWidget> T *find(const char *name) const
    {
        return form->findChild<T *>(qs(name));
    }
    // Reads the generic text property, so one helper serves every control class that has one.
    std::string text(const char *name) const { return str(find(name)->property("text").toString()); }
    std::string hint(const char *name) const { return str(find(name)->toolTip()); }
    QAction *action(const char *name) const { return form->findChild<QAction *>(qs(name)); }

    std::unique_ptr<QMainWindow> form;
    // Passed to Translate as the control to leave out, together with the label inside it.
    QFrame *skip;
    TAction *actSave;
};

TEST_F(MessagesTest, WalkCollectsIntoTheMasterFile)
{
    const std::string master = path("english.lng");
    TestWindow w;
    // Save mode with the master collects the window into the Test section and leaves pnlSkip out.
    Translate(w.form.get(), {w.skip}, true, master);
    CloseLanguageFile();

    TMemIniFile ini(master);
    // A hint is added after |, and || stands for a hint equal to the caption. Tree items are
    // numbered depth first (Root 0, Child 1, Second 2), and other item lists by row.
    const std::pair<const char *, const char *> collected[] = {
        {"frmTest_1", "Test window"},
        {"lblName", "Name"},
        {"lblHint", "Open|Open a file"},
        {"chbSame", "Save||"},
        {"lblBar", "Left|Right"},
        {"lblLines", "One~Two"},
        {"rdbOne", "Choice"},
        {"rdgGroup", "Group"},
        {"lblInPanel", "In panel"},
        {"trvTree.0", "Root"},
        {"trvTree.1", "Child"},
        {"trvTree.2", "Second"},
        {"cmbList.0", "Small"},
        {"cmbList.1", "Large"},
        {"lsbFile.0", "First file"},
        {"lsbFile.1", "Second file"},
        {"chlItems.0", "Checked item"},
        {"tabPages.0", "Page|First page"},
        {"actSave", "Save file|Save (Ctrl+S)"},
        {"mniFile", "File menu"},
        {"mniOpen", "Open file|Opens a file"},
        {"mniCopy", "Copy item"},
    };
    for (const auto &[key, value] : collected)
        EXPECT_EQ(ini.ReadString("Test", key, "<none>"), value) << key;
    // Left out are: a text equal to the name, a one-letter or empty text, a text with &, controls
    // inside a TFrame or inside pnlSkip, push buttons, static texts, LCD numbers, editable trees
    // and combo boxes, a control linked to an action, and panels themselves.
    const char *const absent[] = {"lblSame",   "lblOne",     "lblEmpty",  "lblAmp",    "lblInFrame", "lblSkipped",
                                  "btnPress",  "sttInfo",    "ledValue",  "trvEdit.0", "cmbEdit.0",  "chbLinked",
                                  "pnlMain",   "pnlSkip"};
    for (const char *key : absent)
        EXPECT_FALSE(ini.ValueExists("Test", key)) << key;
    TStringList keys;
    ini.ReadSection("Test", keys);
    // The count rules out any entry beyond the table above.
    EXPECT_EQ(keys.Count(), static_cast<int>(std::size(collected)));

    // Collecting cut the "|" caption as well.
    EXPECT_EQ(w.text("lblBar"), "Left");
    EXPECT_EQ(w.hint("lblBar"), "Right");
    EXPECT_EQ(w.hint("chbSame"), "Save");
}

TEST_F(MessagesTest, WalkTranslatesFromALanguageFile)
{
    const std::string de = path("de.lng");
    writeFile(de, "[Test]\n"
                  "frmTest_1=Testfenster\n"
                  "lblName=Name~neu\n"
                  "lblHint=\xC3\x96" "ffnen|Eine Datei \xC3\xB6" "ffnen\n"
                  "chbSame=Sichern||\n"
                  "lblAmp=&Datei\n"
                  "rdbOne=Wahl\n"
                  "rdgGroup=Gruppe|Gruppenhinweis\n"
                  "lblInPanel=Im Feld\n"
                  "lblInFrame=Im Rahmen\n"
                  "lblSkipped=Ausgelassen\n"
                  "lblSame=Gleich\n"
                  "btnPress=Dr\xC3\xBC" "cken\n"
                  "sttInfo=Statisch\n"
                  "trvTree.1=Kind\n"
                  "trvEdit.0=Bearbeitbar\n"
                  "cmbList.0=Klein\n"
                  "cmbEdit.0=Getippt\n"
                  "lsbFile.1=Zweite Datei\n"
                  "chlItems.0=Markiert\n"
                  "tabPages.0=Seite|Erste Seite\n"
                  "actSave=Datei sichern|Sichern (Strg+S)\n"
                  "chbLinked=Verkn\xC3\xBCpft\n"
                  "mniFile=Datei\n"
                  "mniOpen=\xC3\x96" "ffnen\n"
                  "mniCopy=Kopieren|Kopiert\n");
    const std::string before = readFile(de);
    TestWindow w;
    // Marked as the main form, so the walk leaves its title alone.
    SetMainForm(w.form.get());
    // Reading mode applies entries to the handled controls. lblSame, lblInFrame, lblSkipped,
    // btnPress and sttInfo keep their texts although the file has entries for them.
    Translate(w.form.get(), {w.skip}, false, de);

    EXPECT_EQ(str(w.form->windowTitle()), "Test window"); // the main window's own title
    EXPECT_EQ(w.text("lblName"), "Name\rneu");
    EXPECT_EQ(w.hint("lblName"), "");
    EXPECT_EQ(w.text("lblHint"), "\xC3\x96" "ffnen");
    EXPECT_EQ(w.hint("lblHint"), "Eine Datei \xC3\xB6" "ffnen");
    EXPECT_EQ(w.text("chbSame"), "Sichern");
    // Sichern|| gives the caption as the hint too.
    EXPECT_EQ(w.hint("chbSame"), "Sichern");
    EXPECT_EQ(w.text("lblAmp"), "&Datei"); // looked up when only reading
    EXPECT_EQ(w.text("rdbOne"), "Wahl");
    EXPECT_EQ(str(w.find<QGroupBox>("rdgGroup")->title()), "Gruppe");
    EXPECT_EQ(w.hint("rdgGroup"), "Gruppenhinweis");
    EXPECT_EQ(w.text("lblInPanel"), "Im Feld");
    EXPECT_EQ(w.text("lblInFrame"), "In frame");
    EXPECT_EQ(w.text("lblSkipped"), "Skipped");
    EXPECT_EQ(w.text("lblSame"), "lblSame");
    EXPECT_EQ(w.text("btnPress"), "Press");
    EXPECT_EQ(w.text("sttInfo"), "Static");
    // lblBar has no entry in the file, yet its | is cut all the same.
    EXPECT_EQ(w.text("lblBar"), "Left");
    EXPECT_EQ(w.hint("lblBar"), "Right");

    auto *tree = w.find<QTreeWidget>("trvTree");
    EXPECT_EQ(str(tree->topLevelItem(0)->text(0)), "Root");
    EXPECT_EQ(str(tree->topLevelItem(0)->child(0)->text(0)), "Kind");
    // The editable tree and combo box keep their items despite entries for them.
    EXPECT_EQ(str(w.find<QTreeWidget>("trvEdit")->topLevelItem(0)->text(0)), "Editable");
    EXPECT_EQ(str(w.find<QComboBox>("cmbList")->itemText(0)), "Klein");
    EXPECT_EQ(str(w.find<QComboBox>("cmbList")->itemText(1)), "Large");
    EXPECT_EQ(str(w.find<QComboBox>("cmbEdit")->itemText(0)), "Typed");
    EXPECT_EQ(str(w.find<QListWidget>("lsbFile")->item(1)->text()), "Zweite Datei");
    EXPECT_EQ(str(w.find<QListWidget>("chlItems")->item(0)->text()), "Markiert");
    EXPECT_EQ(str(w.find<QTabBar>("tabPages")->tabText(0)), "Seite");
    EXPECT_EQ(str(w.find<QTabBar>("tabPages")->tabToolTip(0)), "Erste Seite");

    // The action's own entry, not the linked check box's, gives its caption.
    EXPECT_EQ(w.actSave->Caption(), "Datei sichern");
    EXPECT_EQ(w.text("chbLinked"), "Datei sichern");
    // An entry without | leaves the status tip as it was, while mniCopy's hint replaces it.
    EXPECT_EQ(str(w.action("mniOpen")->text()), "\xC3\x96" "ffnen");
    EXPECT_EQ(str(w.action("mniOpen")->statusTip()), "Opens a file");
    EXPECT_EQ(str(w.find<QMenu>("mniFile")->title()), "Datei");
    EXPECT_EQ(str(w.action("mniCopy")->text()), "Kopieren");
    EXPECT_EQ(str(w.action("mniCopy")->statusTip()), "Kopiert");

    CloseLanguageFile();
    // The file read from is not written back.
    EXPECT_EQ(readFile(de), before);
}

TEST_F(MessagesTest, WalkWithoutSaveOrWithoutFileCollectsNothing)
{
    // No language file: nothing changes.
    TestWindow w;
    // The file is missing, so the window is left exactly as built, | included.
    Translate(w.form.get(), path("missing.lng"));
    EXPECT_EQ(w.text("lblBar"), "Left|Right");

    const std::string master = path("English.txt");
    // False turns saving off, so the master collects nothing even though the walk still runs over
    // the controls.
    Translate(w.form.get(), false, master);
    CloseLanguageFile();
    TMemIniFile ini(master);
    EXPECT_FALSE(ini.SectionExists("Test"));
    EXPECT_EQ(w.text("lblBar"), "Left"); // cut all the same
}

} // namespace
