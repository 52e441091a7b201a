#include <atomic>
#include <functional>
#include <map>

#include <dlfcn.h>
#include <zlib.h>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "editor/zuzez_dialog.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "tests/editor/main_window_fixture.h"

using namespace main_window_test;

namespace {
// The cursor shape seen when the build starts compressing a file; -1 while
// nothing is watched.
std::atomic<bool> watchCursor{false};
std::atomic<int> cursorWhileCompressing{-1};
}

// Every deflate stream the build starts begins here, on the compressing
// threads while the window's thread waits for them: the cursor the user
// sees at that moment can be looked at.
extern "C" int deflateInit2_(z_streamp stream, int level, int method, int windowBits, int memLevel, int strategy,
                             const char *version, int size)
{
    using Init = int (*)(z_streamp, int, int, int, int, int, const char *, int);
    static const auto next = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "deflateInit2_"));
    if (watchCursor) {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        cursorWhileCompressing = cursor ? cursor->shape() : Qt::ArrowCursor;
    }
    return next(stream, level, method, windowBits, memLevel, strategy, version, size);
}

namespace {

using Strings = std::vector<std::string>;

// What unzip says of an archive; QProcess runs it without a shell.
std::string unzip(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), args);
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
}

// The entry names in their stored order, from "unzip -l".
Strings names(const std::string &archive)
{
    std::istringstream lines(unzip({QStringLiteral("-l"), QString::fromStdString(archive)}));
    Strings list;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string length, date, time, name;
        if (fields >> length >> date >> time >> name && length.find_first_not_of("0123456789") == std::string::npos &&
            date.size() == 10 && date.find('-') != std::string::npos)
            list.push_back(name);
    }
    return list;
}

std::string content(const std::string &archive, const std::string &name)
{
    return unzip({QStringLiteral("-p"), QString::fromStdString(archive), QString::fromStdString(name)});
}

// The archive comment as "unzip -z" shows it (unzip adds a final line feed).
std::string comment(const std::string &archive)
{
    return unzip({QStringLiteral("-zq"), QString::fromStdString(archive)});
}

// Runs ACT on the package dialog once it is shown modally.
void onPackageDialog(std::function<void(TfrmZuzez &)> act)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act, tries = 0]() mutable {
        auto *dialog = qobject_cast<TfrmZuzez *>(QApplication::activeModalWidget());
        if (!dialog && ++tries < 1000)
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog)
            act(*dialog);
    });
    timer->start();
}

class PackageTest : public MainWindowTest
{
protected:
    // The sample project copied into the test's folder, added to a window.
    std::unique_ptr<TfrmMain> sampleProject()
    {
        const QDir sample(QStringLiteral(PELLIX_SOURCE_DIR "/resources/sample"));
        for (const QString &name : sample.entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(sample.filePath(name), dir.filePath(name)));
        auto w = create();
        for (const char *name : {"Sample.Skin", "Sample#1.Part", "Sample#2.Part"})
            w->ProjectAddFile(path(name));
        return w;
    }
    std::string file(const std::string &name) const { return readFile(path(name)); }
};

const Strings kSampleEntries = {"0.Skin",    "0.jpg",     "1.Part",      "1.jpg",        "2.Part",    "2.jpg",
                                "Value.png", "Volume.png", "SliderH.png", "Joystick.png", "Black.png", "White.png"};

} // namespace

TEST_F(PackageTest, TheSampleProjectPacksUnderNormalisedNames)
{
    auto w = sampleProject();
    const std::string package = path("Sample.Zuzez");
    w->BuildZuzez(package, "(c) 2022 Quandrel\nAll rights reserved");
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(names(package), kSampleEntries);
    EXPECT_EQ(comment(package), "(c) 2022 Quandrel\nAll rights reserved\n");

    const std::pair<const char *, const char *> sources[] = {
        {"0.Skin", "Sample.Skin"},     {"0.jpg", "Sample.jpg"},     {"1.Part", "Sample#1.Part"},
        {"1.jpg", "Sample#1.jpg"},     {"2.Part", "Sample#2.Part"}, {"2.jpg", "Sample#2.jpg"},
        {"Value.png", "Value.png"},    {"Volume.png", "Volume.png"}, {"SliderH.png", "SliderH.png"},
        {"Joystick.png", "Sample#Joystick.png"}, {"Black.png", "Black.png"}, {"White.png", "White.png"}};
    for (const auto &[entry, source] : sources)
        EXPECT_EQ(content(package, entry), file(source)) << entry;
    // Neither the document nor the project changed.
    EXPECT_EQ(w->ProjectList.Count(), 3);
    EXPECT_FALSE(w->Modified);
    EXPECT_TRUE(w->FileName.empty());
}

TEST_F(PackageTest, TheCommandAsksThroughItsDialogAndRemembersTheCopyright)
{
    auto w = sampleProject();
    {
        TIniFile ini(settings());
        ini.WriteString("Zuzez", "Copyright", "remembered");
    }
    w->tmrTimerTimer();

    // Close: nothing is built, but the edited text is remembered.
    std::string shownPath, shownText;
    onPackageDialog([&](TfrmZuzez &d) {
        shownPath = d.edtFileName->text().toStdString();
        shownText = d.mmoCopyright->toPlainText().toStdString();
        d.mmoCopyright->setPlainText(QStringLiteral("Line one\nLine two"));
        d.btnClose->click();
    });
    w->actProjectZuzez->Execute();
    EXPECT_EQ(shownPath, path("Sample.Zuzez"));
    EXPECT_EQ(shownText, "remembered");
    EXPECT_FALSE(exists(path("Sample.Zuzez")));
    EXPECT_EQ(TIniFile(settings()).ReadString("Zuzez", "Copyright", ""), "Line one\nLine two");

    // Create with a path chosen by browsing: the package is built there.
    dialogs.Choose(path("Chosen.Zuzez"));
    onPackageDialog([&](TfrmZuzez &d) {
        shownText = d.mmoCopyright->toPlainText().toStdString();
        d.btnBrowse->click();
        d.btnCreate->click();
    });
    w->actProjectZuzez->Execute();
    EXPECT_EQ(shownText, "Line one\nLine two");
    const TDialogRequest &browse = dialogs.Requests.back();
    EXPECT_EQ(browse.Kind, dkSave);
    EXPECT_EQ(browse.FileName, path("Sample.Zuzez"));
    EXPECT_EQ(browse.Filter, "Zuzez Files (*.Zuzez)|*.Zuzez");
    EXPECT_EQ(browse.DefaultExt, ".Zuzez");
    EXPECT_EQ(browse.Options, TOpenOptions({ofOverwritePrompt, ofHideReadOnly, ofEnableSizing}));
    EXPECT_EQ(names(path("Chosen.Zuzez")), kSampleEntries);
    EXPECT_EQ(comment(path("Chosen.Zuzez")), "Line one\nLine two\n");
    EXPECT_EQ(dialogs.Unanswered, 0);
}

TEST_F(PackageTest, TheDialogsBrowseAndLayout)
{
    TfrmZuzez d;
    EXPECT_EQ(d.windowTitle().toStdString(), "Create Zuzez file");
    EXPECT_EQ(d.size(), QSize(385, 311));
    EXPECT_TRUE(d.btnCreate->isDefault());
    EXPECT_EQ(d.btnBrowse->text().toStdString(), "...");
    d.edtFileName->setText(QStringLiteral("/typed/P.Zuzez"));
    dialogs.Cancel();
    d.btnBrowse->click();
    EXPECT_EQ(d.edtFileName->text().toStdString(), "/typed/P.Zuzez");
    dialogs.Choose("/chosen/Q.Zuzez");
    d.btnBrowse->click();
    EXPECT_EQ(d.edtFileName->text().toStdString(), "/chosen/Q.Zuzez");
    EXPECT_EQ(dialogs.Requests.back().FileName, "/typed/P.Zuzez");
}

TEST_F(PackageTest, OwnControlPicturesWinAndNamesWithoutNumbers)
{
    auto w = create();
    w->ProjectAddFile(makeSkin("X.Skin", "x"));
    w->ProjectAddFile(makeSkin("X#1.Part", "one"));
    w->ProjectAddFile(makeSkin("Loose.Part", "loose"));
    w->ProjectAddFile(makeSkin("X#2.Part", "two"));
    writeFile(path("X#Value.png"), "own value");
    writeFile(path("Value.png"), "shared value");
    writeFile(path("Joystick.png"), "joystick");
    w->BuildZuzez(path("X.Zuzez"), "");
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(names(path("X.Zuzez")), (Strings{"0.Skin", "0.jpg", "1.Part", "1.jpg", ".Part", ".jpg", "2.Part",
                                               "2.jpg", "Value.png", "Joystick.png"}));
    EXPECT_EQ(content(path("X.Zuzez"), "Value.png"), "own value");
    EXPECT_EQ(content(path("X.Zuzez"), ".Part"), "loose");
    // An empty copyright text gives no comment: the record ends in a zero length.
    EXPECT_EQ(comment(path("X.Zuzez")), "");
    const std::string bytes = file("X.Zuzez");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string(2, '\0'));
}

TEST_F(PackageTest, ClashingNumbersKeepTheLaterEntrysOwnName)
{
    auto w = create();
    w->ProjectAddFile(makeSkin("X.Skin", "x"));
    w->ProjectAddFile(makeSkin("X#1.Part", "one"));
    w->ProjectAddFile(makeSkin("Y#1.Part", "other one"));
    w->BuildZuzez(path("X.Zuzez"), "");
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(names(path("X.Zuzez")), (Strings{"0.Skin", "0.jpg", "1.Part", "1.jpg", "Y#1.Part", "Y#1.jpg"}));
}

TEST_F(PackageTest, AFailedBuildKeepsTheOldPackage)
{
    auto w = create();
    const std::string package = path("X.Zuzez");
    const std::string old = std::string("PK\x03\x04", 4) + "the old package";
    writeFile(package, old);
    w->ProjectAddFile(makeSkin("X.Skin", "x"));
    w->ProjectAddFile(makeSkin("X#1.Part", "one", false));
    w->ProjectAddFile(path("X#2.Part"));

    // Missing files: all of them named, in project order, nothing written.
    w->BuildZuzez(package, "c");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "File(s) not found!\r" + path("X#1.jpg") + "\r" + path("X#2.Part") + "\r" + path("X#2.jpg"));
    EXPECT_EQ(dialogs.Requests.back().Buttons, TMsgDlgButtons({mbOK}));
    EXPECT_EQ(file("X.Zuzez"), old);

    // Two project files of one name in different folders.
    writePicture(path("X#1.jpg"), 8, 8);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("other")));
    writeFile(path("other/X#1.Part"), "copy");
    writePicture(path("other/X#1.jpg"), 8, 8);
    w->ProjectList.Put(2, path("other/X#1.Part"));
    // Control pictures do not make up for the lost entries.
    writeFile(path("Value.png"), "v");
    writeFile(path("Black.png"), "b");
    w->BuildZuzez(package, "c");
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[1], "File names are bad! Please rename the files");
    EXPECT_EQ(file("X.Zuzez"), old);

    // A package that cannot be written is reported by the error report.
    w->ProjectList.Delete(2);
    dialogs.Reply(mrOk);
    w->actProjectZuzez->SetEnabled(true);
    onPackageDialog([&](TfrmZuzez &d) {
        d.edtFileName->setText(QString::fromStdString(path("no/folder/X.Zuzez")));
        d.btnCreate->click();
    });
    w->actProjectZuzez->trigger();
    ASSERT_EQ(errors().size(), 3u);
    EXPECT_EQ(errors()[2], "Unable to create file \"" + path("no/folder/X.Zuzez") + "\": No such file or directory.");
    EXPECT_EQ(file("X.Zuzez"), old);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.Zuzez*"), QStringLiteral("*.zip")}, QDir::Files),
              QStringList{QStringLiteral("X.Zuzez")});

    // Once the project is whole, the package replaces the old file.
    w->BuildZuzez(package, "");
    EXPECT_EQ(names(package), (Strings{"0.Skin", "0.jpg", "1.Part", "1.jpg", "Value.png", "Black.png"}));
}

TEST_F(PackageTest, TheCopyrightIsTheMemosTextAsTyped)
{
    // Each text is typed and created with, then the dialog is opened again
    // and closed: the settings and the package comment keep it byte for byte.
    const std::string texts[] = {
        "(c)\xC2\xA0" "2022 Quandrel \xC2\xAE",  // a no-break space stays one
        "  blanks at both ends  ",
        "Line one\n\nLine three\n",
        "",
    };
    for (const std::string &text : texts) {
        std::string package = path("P.Zuzez"), copyright;
        onPackageDialog([&](TfrmZuzez &d) {
            d.mmoCopyright->setPlainText(QString::fromStdString(text));
            d.btnCreate->click();
        });
        EXPECT_TRUE(Zuzez(package, copyright, settings()));
        EXPECT_EQ(copyright, text);
        onPackageDialog([](TfrmZuzez &d) { d.btnClose->click(); });
        EXPECT_FALSE(Zuzez(package, copyright, settings()));
        EXPECT_EQ(copyright, text);
        EXPECT_EQ(TIniFile(settings()).ReadString("Zuzez", "Copyright", "?"), text);
    }
    auto w = sampleProject();
    w->BuildZuzez(path("P.Zuzez"), texts[0]);
    const std::string bytes = file("P.Zuzez");
    const std::string end = std::string{char(texts[0].size()), '\0'} + texts[0];
    EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);
    EXPECT_TRUE(errors().empty());
}

TEST_F(PackageTest, SettingsThatFailAreReportedAndTheBuildGoesOn)
{
    auto w = sampleProject();
    w->tmrTimerTimer();
    struct Case
    {
        bool unreadable;  // the settings path is a folder
        const char *typed;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        // Any text is stored.
        {false, "<<<END_OF_TEXT", {}},
        {true, "c",
         {"Unable to open file \"" + settings() + "\": it is a folder.",
          "Unable to open file \"" + settings() + "\": it is a folder."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.Requests.clear();
        QFile::remove(QString::fromStdString(path("Sample.Zuzez")));
        if (c.unreadable) {
            QFile::remove(QString::fromStdString(settings()));
            ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromStdString(settings())));
        }
        for (size_t i = 0; i < c.errors.size(); ++i)
            dialogs.Reply(mrOk);
        onPackageDialog([&](TfrmZuzez &d) {
            d.mmoCopyright->setPlainText(QString::fromUtf8(c.typed));
            d.btnCreate->click();
        });
        w->actProjectZuzez->Execute();
        EXPECT_EQ(errors(), c.errors);
        EXPECT_EQ(names(path("Sample.Zuzez")), kSampleEntries);
        EXPECT_EQ(comment(path("Sample.Zuzez")), std::string(c.typed) + "\n");
    }
    EXPECT_EQ(dialogs.Unanswered, 0);
}

// While the files are compressed the wait cursor is shown, and the normal
// one is back afterwards, also when the build fails.
TEST_F(PackageTest, TheWaitCursorShowsWhileThePackageIsBuilt)
{
    auto w = sampleProject();
    const std::string package = path("Sample.Zuzez");
    watchCursor = true;
    w->BuildZuzez(package, "");
    watchCursor = false;
    EXPECT_EQ(cursorWhileCompressing.load(), Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(errors().empty());

    // A package that cannot be written ends the build with an error, and
    // the cursor is normal again.
    EXPECT_THROW(w->BuildZuzez(path("no folder/Other.Zuzez"), ""), std::exception);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The path typed in the package dialog: a file the package is made from is
// refused, whatever path names it; another file that is not a package (by
// its extension or its first bytes) is replaced only after Yes; a package is
// replaced silently.
TEST_F(PackageTest, ThePackageNeverReplacesItsSourcesAndAsksBeforeOtherFiles)
{
    struct Case
    {
        const char *typed;  // in the test's folder
        const char *named;  // the file the message names: a source refused, or the file to replace
        std::vector<TModalResult> asked;  // the answers to the replace question
        bool written;  // a package is there afterwards
    };
    const Case cases[] = {
        {"Sample.Skin", "Sample.Skin", {}, false},
        {"sub/../Sample#1.jpg", "Sample#1.jpg", {}, false},
        {"Link.Zuzez", "Sample#2.Part", {}, false},  // a link to a part
        {"Value.png", "Value.png", {}, false},
        {"notes.txt", "notes.txt", {mrNo}, false},
        {"notes.txt", "notes.txt", {mrYes}, true},
        {"Notes.Zuzez", "notes.txt", {mrNo}, false},  // a link to the notes
        {"Old.Zuzez", "", {}, true},
        {"Old2.ZUZEZ", "", {}, true},
        // A file named as a package that is no ZIP is asked about.
        {"Fake.Zuzez", "Fake.Zuzez", {mrNo}, false},
        {"Fake.Zuzez", "Fake.Zuzez", {mrYes}, true},
        // The build never writes the package path with the extension zip,
        // so a source there is safe as well.
        {"Sample#9.Zuzez", "", {}, true},
    };
    auto w = sampleProject();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(QString::fromStdString(path("Sample#2.Part")), QString::fromStdString(path("Link.Zuzez"))));
    ASSERT_TRUE(QFile::link(QString::fromStdString(path("notes.txt")), QString::fromStdString(path("Notes.Zuzez"))));
    writeFile(path("Sample#9.zip"), "a part whose name ends in zip");
    writePicture(path("Sample#9.jpg"), 8, 8);
    w->ProjectAddFile(path("Sample#9.zip"));
    w->tmrTimerTimer();
    TIniFile(settings()).WriteString("Zuzez", "Copyright", "");
    // Every file of the folder with its bytes; the links stand for files
    // that are there already.
    auto files = [&] {
        std::map<std::string, std::string> all;
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::NoSymLinks))
            all[name.toStdString()] = file(name.toStdString());
        return all;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        writeFile(path("notes.txt"), "my notes");
        writeFile(path("Old.Zuzez"), std::string("PK\x05\x06", 4) + std::string(18, '\0'));  // no entries
        writeFile(path("Old2.ZUZEZ"), std::string("PK\x03\x04", 4) + "another old package");
        writeFile(path("Fake.Zuzez"), "PK, but no package");
        const auto before = files();
        dialogs.Requests.clear();
        const bool refused = *c.named && c.asked.empty();
        if (refused)
            dialogs.Reply(mrOk);
        for (TModalResult answer : c.asked)
            dialogs.Reply(answer);
        const std::string typed = path(c.typed);
        onPackageDialog([&](TfrmZuzez &d) {
            d.edtFileName->setText(QString::fromStdString(typed));
            d.btnCreate->click();
        });
        w->actProjectZuzez->Execute();

        std::vector<TDialogRequest> messages;
        for (const TDialogRequest &r : dialogs.Requests)
            if (r.Kind == dkMessage)
                messages.push_back(r);
        ASSERT_EQ(messages.size(), refused ? 1u : c.asked.size());
        if (refused) {
            EXPECT_EQ(messages[0].Text,
                      "The package cannot be written over \"" + path(c.named) + "\", which it is made from.");
            EXPECT_EQ(messages[0].DlgType, mtError);
            EXPECT_EQ(messages[0].Buttons, TMsgDlgButtons({mbOK}));
        } else if (!c.asked.empty()) {
            EXPECT_EQ(messages[0].Text, "\"" + path(c.named) + "\" already exists.\nDo you want to replace it?");
            EXPECT_EQ(messages[0].Buttons, TMsgDlgButtons({mbYes, mbNo}));
            EXPECT_EQ(messages[0].DefaultButton, mbNo);  // Enter keeps the file
        }
        EXPECT_EQ(dialogs.Pending(), 0);
        EXPECT_EQ(dialogs.Unanswered, 0);
        // Only the package itself changed, and nothing was left beside it.
        const auto after = files();
        std::vector<std::string> changed;
        for (const auto &[name, bytes] : after)
            if (!before.contains(name) || before.at(name) != bytes)
                changed.push_back(name);
        for (const auto &[name, bytes] : before)
            if (!after.contains(name))
                changed.push_back(name);
        EXPECT_EQ(changed, c.written ? std::vector<std::string>{QFileInfo(QString::fromStdString(typed)).fileName().toStdString()}
                                     : std::vector<std::string>{});
        if (c.written) {
            EXPECT_EQ(names(typed).size(), kSampleEntries.size() + 2);
        }
    }
}
