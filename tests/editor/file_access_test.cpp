// What the editor opens and where its files are: only skin and part files
// are opened, from every way in; nothing waits on a FIFO; names are bytes
// (folders whose names hold 0xE9, which is not UTF-8); relative project
// entries; what the user may not write is left alone; Abort in the error
// report asks the save question.

#include <algorithm>
#include <csignal>
#include <functional>
#include <stdexcept>

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include "editor/main_window.h"
#include "platform/actions.h"
#include "platform/error_report.h"
#include "tests/common/ordinary_user.h"
#include "tests/editor/main_window_fixture.h"
#include "tools/file_io.h"

namespace {

using namespace main_window_test;

const char *const kSkin = "; Pellix Skin file\n"
                          "32 20 0 1 50 50 10 10 255 65280\n"
                          "12 16 4 4 16 2 12 10 16 1\n";
const char *const kNotes = "my notes\n";

// A hang fails the test program instead of blocking it: opening a FIFO for
// reading waits for a writer that never comes.
class HangGuard
{
public:
    HangGuard() { ::alarm(60); }
    ~HangGuard() { ::alarm(0); }
};

std::string jpeg(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toStdString();
}

// A drop of PATH, its bytes percent-encoded as a file manager sends them.
void dropOn(TfrmMain &w, const std::string &path)
{
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"),
                 "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &drop);
}

class FileAccessTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        root = QFile::encodeName(dir.path()).toStdString();
    }

    // A window shown with SETTINGS (none when empty) and the command line ARGS.
    std::unique_ptr<TfrmMain> started(const std::string &settingsText, std::vector<std::string> args = {})
    {
        if (!settingsText.empty())
            writeFile(settings(), settingsText);
        auto w = create(std::move(args));
        w->show();
        return w;
    }

    std::string root;
};

// ---------------------------------------------------------------------------
// Only skins are opened

struct TTarget
{
    const char *name;
    const char *reason;
};

const TTarget kTargets[] = {
    {"pipe.Skin", "it is not a regular file"},
    {"Folder.Skin", "it is a folder"},
    {"device.Part", "it is not a regular file"},
    {"notes.txt", "only files with the extension Skin or Part are opened"},
};

enum TEntry { eOpen, eEditSkin, eDrop, eCommandLine, eLastFile };

const char *const kEntryNames[] = {"Open", "Edit skin", "drop", "command line", "last file"};

class NonSkinTest : public FileAccessTest
{
protected:
    void SetUp() override
    {
        FileAccessTest::SetUp();
        doc = makeSkin("Doc.Skin", kSkin);
        ASSERT_EQ(::mkfifo(path("pipe.Skin").c_str(), 0600), 0);
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Folder.Skin")));
        ASSERT_EQ(::symlink("/dev/null", path("device.Part").c_str()), 0);
        writeFile(path("notes.txt"), kNotes);
    }

    // Opens TARGET the way ENTRY does, from a window that has Doc.Skin
    // open (for the last file of the settings: nothing open).
    std::unique_ptr<TfrmMain> openBy(TEntry entry, const std::string &target)
    {
        if (entry == eLastFile)
            return started("[Main]\nFileName=" + target + "\n");
        if (entry == eCommandLine)
            return started("[Main]\nFileName=" + doc + "\n", {target});
        auto w = started("[Main]\nFileName=" + doc + "\n");
        switch (entry) {
        case eOpen:
            dialogs.Choose(target);
            Guarded([&] { w->actOpen->Execute(); });
            break;
        case eEditSkin:
            w->ProjectAddFile(target);
            w->lsbProject->setCurrentRow(w->ProjectList.IndexOf(target));
            // Refused before the save question: nothing is asked.
            w->Modified = true;
            Guarded([&] { w->lsbProjectDblClick(); });
            EXPECT_TRUE(w->Modified);
            w->Modified = false;
            break;
        case eDrop:
            dropOn(*w, target);
            break;
        default:
            break;
        }
        return w;
    }

    // What stands at each target is still there, untouched, and no picture
    // was written beside it.
    void expectUntouched()
    {
        EXPECT_EQ(FKind(path("pipe.Skin")), TFileKind::Other);
        EXPECT_EQ(FKind(path("Folder.Skin")), TFileKind::Folder);
        EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/Folder.Skin")).isEmpty());
        EXPECT_EQ(readFile(path("notes.txt")), kNotes);
        for (const char *picture : {"pipe.jpg", "Folder.jpg", "device.jpg", "notes.jpg"})
            EXPECT_FALSE(exists(path(picture))) << picture;
    }

    std::string doc;
};

TEST_F(NonSkinTest, WhatIsNotASkinIsNamedAndNeverOpenedOrWritten)
{
    HangGuard guard;
    for (TEntry entry : {eOpen, eEditSkin, eDrop, eCommandLine, eLastFile}) {
        for (const TTarget &t : kTargets) {
            SCOPED_TRACE(std::string(kEntryNames[entry]) + ": " + t.name);
            dialogs.Requests.clear();
            auto w = openBy(entry, path(t.name));
            EXPECT_EQ(errors(), std::vector<std::string>{"\"" + path(t.name) + "\" is not a skin or part file: " +
                                                         t.reason + "."});
            EXPECT_EQ(dialogs.Requests.size(), (entry == eOpen ? 2u : 1u));  // the Open dialog
            EXPECT_EQ(w->FileName, entry == eLastFile ? "" : doc);
            // Saving goes to the document's own file, never to the target.
            w->Modified = true;
            if (w->FileName.empty())
                dialogs.Cancel();
            Guarded([&] { w->actSave->Execute(); });
            w->Modified = false;
            w->close();
            expectUntouched();
        }
    }
}

// A FIFO anywhere the start-up reads (settings, catalogue, the last skin,
// its picture) is reported and the window still comes up.
TEST_F(FileAccessTest, StartUpNeverWaitsOnASpecialFile)
{
    HangGuard guard;
    const std::string skin = makeSkin("Last.Skin", kSkin, false);
    const struct
    {
        std::string fifo;
        std::string error;
        size_t items;  // rows of the item list once shown: 3 while the last skin is not opened
    } cases[] = {
        {settings(), "Unable to open file \"" + settings() + "\": it is not a regular file.", 3},
        {path("tarvik.lst"), "Unable to open file \"" + path("tarvik.lst") + "\": it is not a regular file.", 0},
        {path("Last.Skin"), "\"" + path("Last.Skin") + "\" is not a skin or part file: it is not a regular file.", 3},
        {path("Last.jpg"), "Unable to open file \"" + path("Last.jpg") + "\": it is not a regular file.", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fifo);
        dialogs.Requests.clear();
        writeFile(path("tarvik.lst"), kCatalogue);
        writeFile(settings(), "[Main]\nFileName=" + skin + "\n");
        writeFile(skin, kSkin);
        ::unlink(c.fifo.c_str());
        ASSERT_EQ(::mkfifo(c.fifo.c_str(), 0600), 0);
        auto w = create();
        w->show();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(errors(), std::vector<std::string>{c.error});
        EXPECT_EQ(size_t(w->ItemCount()), c.items);
        w->close();
        w.reset();
        ::unlink(c.fifo.c_str());
    }
}

// ---------------------------------------------------------------------------
// Names are bytes

// The program, its settings, the catalogue, skins, pictures and projects in
// folders whose names hold 0xE9: every file is found and written where its
// name says.
TEST_F(FileAccessTest, NamesThatAreNotUtf8ReachTheSystemUnchanged)
{
    const std::string program = root + "/prog\xe9";
    const std::string skins = root + "/skins\xe9";
    ASSERT_EQ(::mkdir(program.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(skins.c_str(), 0700), 0);
    writeFile(program + "/tarvik.lst", kCatalogue);
    const std::string last = skins + "/Caf\xe9.Skin";
    const std::string other = skins + "/\xe9t\xe9#1.Part";
    writeFile(last, kSkin);
    writeFile(skins + "/Caf\xe9.jpg", jpeg(48, 24));
    writeFile(other, kSkin);
    writeFile(program + "/pellix-skin-editor.ini", "[Main]\nFileName=" + last + "\nDot=2\n");
    writeFile(skins + "/P.SkinProject", "Caf\xe9.Skin\n\xe9t\xe9#1.Part\n");

    TfrmMain::TStartup startup;
    startup.ProgramPath = program + "/pellix-skin-editor";
    {
        auto w = std::make_unique<TfrmMain>(startup);
        w->show();
        EXPECT_TRUE(errors().empty());
        EXPECT_EQ(w->FileName, last);  // the settings were read, and the catalogue
        EXPECT_EQ(w->ItemCount(), 1);
        EXPECT_EQ(w->cmbDot->currentIndex(), 2);
        EXPECT_EQ(w->imgMain->Picture().size(), QSize(48, 24));

        dropOn(*w, other);
        EXPECT_EQ(w->FileName, other);

        dialogs.Choose(skins + "/P.SkinProject");
        w->actProjectOpen->Execute();
        ASSERT_EQ(w->ProjectList.Count(), 2);
        EXPECT_EQ(w->ProjectList[0], last);
        w->lsbProject->setCurrentRow(0);
        w->actProjectEditExecute();
        EXPECT_EQ(w->FileName, last);

        const std::string saved = skins + "/Neu\xe9.Skin";
        w->Save(saved);
        EXPECT_EQ(FKind(saved), TFileKind::Regular);
        EXPECT_EQ(FKind(skins + "/Neu\xe9.jpg"), TFileKind::Regular);
        w->close();
    }
    EXPECT_NE(readFile(program + "/pellix-skin-editor.ini").find("FileName=" + skins + "/Neu\xe9.Skin\n"),
              std::string::npos);

    // The command line's bytes, and a name relative to the working folder.
    const std::string cwd = QFile::encodeName(QDir::currentPath()).toStdString();
    ASSERT_EQ(::chdir(skins.c_str()), 0);
    startup.Arguments = {"\xe9t\xe9#1.Part"};
    auto w = std::make_unique<TfrmMain>(startup);
    w->show();
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
    EXPECT_EQ(w->FileName, other);
    EXPECT_TRUE(errors().empty());
    w->close();
}

// ---------------------------------------------------------------------------
// What the user may not write

// A change to a read-only skin, or to a skin in a read-only program folder,
// is saved, the catalogue list written and the window hidden (which writes
// the settings) as an ordinary user: each refusal is reported with the file
// and, when the folder refuses, the folder; the files keep their bytes and
// the document its changes.
TEST_F(FileAccessTest, WhatTheUserMayNotWriteIsReportedAndKept)
{
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    const std::string settingsText = "[Zuzez]\nCopyright=(c) 2022\n";
    const struct
    {
        const char *name;
        mode_t skinMode;
        mode_t folderMode;
        std::vector<std::string> refused;  // the files named in errors
        const char *files;                 // what the folder then holds
    } cases[] = {
        {"read-only skin", 0444, 0755, {"R.Skin"}, "R.Skin R.jpg pellix-skin-editor.ini tarvik.lst tarvik.lst2"},
        {"read-only folder",
         0644,
         0555,
         {"R.Skin", "tarvik.lst2", "pellix-skin-editor.ini"},
         "R.Skin R.jpg pellix-skin-editor.ini tarvik.lst"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Requests.clear();
        const std::string folder = root + "/" + c.name;
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        const std::string skin = folder + "/R.Skin";
        writeFile(folder + "/tarvik.lst", kCatalogue);
        writeFile(folder + "/pellix-skin-editor.ini", settingsText);
        writeFile(skin, kSkin);
        writePicture(folder + "/R.jpg", 64, 32);
        for (const char *name : {"", "/tarvik.lst", "/pellix-skin-editor.ini", "/R.Skin", "/R.jpg"})
            ASSERT_TRUE(OrdinaryUser::Own(folder + name)) << name;
        ASSERT_EQ(::chmod(skin.c_str(), c.skinMode), 0);

        TfrmMain::TStartup startup;
        startup.ProgramPath = folder + "/pellix-skin-editor";
        auto w = std::make_unique<TfrmMain>(startup);
        w->show();
        w->Open(skin);
        w->actMoveRight->Execute();
        ASSERT_TRUE(w->Modified);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        {
            OrdinaryUser user;
            REQUIRE_ORDINARY_USER(user);
            // As the user runs them: errors reach the report.
            w->actSave->trigger();
            w->actCreateList->trigger();
            w->hide();
        }
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);

        const std::string reason = c.folderMode == 0555
                                       ? "the folder \"" + folder + "\" cannot be written (Permission denied)."
                                       : "Permission denied.";
        std::vector<std::string> expected;
        for (const std::string &name : c.refused)
            expected.push_back("Unable to create file \"" + folder + "/" + name + "\": " + reason);
        EXPECT_EQ(errors(), expected);
        EXPECT_EQ(readFile(skin), kSkin);
        EXPECT_TRUE(w->Modified);
        const std::string settings = readFile(folder + "/pellix-skin-editor.ini");
        EXPECT_EQ(settings == settingsText, c.folderMode == 0555) << settings;
        QStringList names =
            QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort();
        EXPECT_EQ(names.join(u' ').toStdString(), c.files);
        w->Modified = false;
    }
}

// ---------------------------------------------------------------------------
// Abort in the error report

TEST_F(FileAccessTest, AbortAsksTheSaveQuestionWhenThereAreChanges)
{
    const struct
    {
        const char *name;
        bool modified;
        bool named;
        std::vector<TModalResult> answers;  // after Abort
        int halts;
        bool saved;
    } cases[] = {
        {"unchanged", false, true, {}, 1, false},
        {"Cancel", true, true, {mrCancel}, 0, false},
        {"No", true, true, {mrNo}, 1, false},
        {"Yes", true, true, {mrYes}, 1, true},
        {"Yes, save dialog cancelled", true, false, {mrYes}, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Requests.clear();
        const std::string skin = makeSkin("Abort.Skin", kSkin);
        auto w = create();
        w->Open(skin);
        if (!c.named)
            w->FileName.clear();
        w->SetItemChecked(0, false);  // saving would leave the item out
        w->Modified = c.modified;
        const int halts = dialogs.Halts;
        dialogs.Reply(mrAbort);
        for (TModalResult answer : c.answers)
            dialogs.Reply(answer);
        if (!c.named)
            dialogs.Cancel();
        Guarded([] { throw std::runtime_error("List index (1) out of bounds"); });
        EXPECT_EQ(dialogs.Pending(), 0);
        EXPECT_EQ(dialogs.Halts - halts, c.halts);
        const size_t questions = std::count_if(dialogs.Requests.begin(), dialogs.Requests.end(),
                                               [](const TDialogRequest &r) { return r.Text == TfrmMain::kSaveQuestion; });
        EXPECT_EQ(questions, c.modified ? 1u : 0u);
        EXPECT_EQ(readFile(skin) == kSkin, !c.saved);
        EXPECT_EQ(w->Modified, c.modified && !c.saved);
        w->Modified = false;
    }
}

} // namespace
