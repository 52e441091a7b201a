// The skin file list window beside the main window, and the main window's
// About and Help commands, which open windows and pages of the About box.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "about/about.h"
#include "editor/file_list_window.h"
#include "editor/main_window.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "tests/about/url_recorder.h"
#include "tests/editor/main_window_fixture.h"
#include "tools/file_names.h"

namespace {

const char *const kCatalogue = "12: Pads: 16, 4, 4, 2, 12, 10, 16, 16\n"
                               "31: Volume\n";
const char *const kSkin = "; Pellix Skin file\n"
                          "32 20 0 1 50 50 10 10 255 65280\n"
                          "12 16 4 4 16 2 12 10 16 1\n";

using main_window_test::writeFile;

using main_window_test::exists;

// A main window with a program folder of its own, its file list window as
// the program's, and a folder of skins: 'a.SKIN', 'B.Part', 'panel.skin',
// a subfolder 'Old.Skin', and 'x.jpg' and 'notes', which are not listed.
class FileListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid() && skins.isValid());
        writeFile(programPath("tarvik.lst"), kCatalogue);
        TfrmMain::TStartup startup;
        startup.ProgramPath = programPath("pellix-skin-editor");
        main = std::make_unique<TfrmMain>(startup);
        main->move(500, 200);
        list = std::make_unique<TfrmFileList>(main.get());
        frmFileList = list.get();

        for (const char *name : {"a.SKIN", "B.Part", "panel.skin"})
            writeFile(skin(name), kSkin);
        writeFile(skin("x.jpg"), "");
        writeFile(skin("notes"), "");
        QDir(skins.path()).mkdir(QStringLiteral("Old.Skin"));
    }

    std::string programPath(const std::string &name) const
    {
        return program.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string skin(const std::string &name) const { return skins.filePath(QString::fromStdString(name)).toStdString(); }
    std::string folder() const { return skins.path().toStdString(); }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        for (int row = 0; row < list->lsbFile->count(); ++row)
            result.push_back(list->Line(row));
        return result;
    }
    std::string selected() const
    {
        const int row = list->lsbFile->currentRow();
        return row >= 0 && list->lsbFile->item(row)->isSelected() ? list->Line(row) : "";
    }
    // Shows the window at the folder of skins.
    void listSkins()
    {
        main->actFileList->Execute();
        list->SetFolder(folder());
        list->Reload();
    }
    // Selects the line NAME and clicks it, as the user does.
    void click(const std::string &name)
    {
        for (int row = 0; row < list->lsbFile->count(); ++row)
            if (list->Line(row) == name) {
                list->lsbFile->setCurrentRow(row);
                emit list->lsbFile->itemClicked(list->lsbFile->item(row));
                return;
            }
        ADD_FAILURE() << "no line " << name;
    }

    QTemporaryDir program;
    QTemporaryDir skins;
    TScriptedDialogs dialogs;
    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<TfrmFileList> list;
};

TEST_F(FileListTest, TheWindowAsStored)
{
    EXPECT_EQ(list->windowTitle().toStdString(), " Skin files");
    EXPECT_TRUE(list->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(list->windowFlags() & Qt::Tool, Qt::Tool);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(list->edtFolder->isReadOnly());
    EXPECT_EQ(list->btnFolder->text().toStdString(), "...");
    EXPECT_EQ(main->actFileList->Caption(), "Skin files ...");
    EXPECT_EQ(frmFileList, list.get());
    list.reset();
    EXPECT_EQ(frmFileList, nullptr);
    main->actFileList->Execute();  // without the window the command does nothing
}

// The listing order is alphabetical without regard to case, folders with a
// skin's name included, and the open file's line is selected.
TEST_F(FileListTest, ShowingListsTheOpenFilesFolderAndSelectsIt)
{
    main->FileName = skin("Panel.Skin");
    main->actFileList->Execute();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->Folder(), folder());
    EXPECT_EQ(list->edtFolder->text().toStdString(), folder());
    EXPECT_EQ(lines(), (std::vector<std::string>{"a.SKIN", "B.Part", "Old.Skin", "panel.skin"}));
    EXPECT_EQ(selected(), "panel.skin");
    EXPECT_TRUE(dialogs.Requests.empty());
}

TEST_F(FileListTest, AnUnnamedDocumentShowsTheProgramsFolderWithoutSelection)
{
    main->actFileList->Execute();
    EXPECT_EQ(list->Folder(), SelfFolder(""));
    EXPECT_EQ(selected(), "");

    // A file that is not listed selects nothing either.
    main->actFileList->Execute();
    main->FileName = skin("Gone.Skin");
    main->actFileList->Execute();
    EXPECT_EQ(lines().size(), 4u);
    EXPECT_EQ(selected(), "");
}

TEST_F(FileListTest, TheCommandHidesAndThenPlacesTheWindowAnew)
{
    main->FileName = skin("B.Part");
    main->actFileList->Execute();
    const QRect expected =
        FileListBounds(QRect(main->x(), main->y(), main->width(), main->height()), main->pnlList->width());
    EXPECT_EQ(QRect(list->pos(), list->size()), expected);
    EXPECT_EQ(expected.height(), main->height() - 80);
    EXPECT_GT(expected.width(), 0);

    main->actFileList->Execute();
    EXPECT_FALSE(list->isVisible());

    // Moved and resized by the user, and shown again: beside the main window.
    list->move(10, 10);
    list->resize(400, 300);
    main->actFileList->Execute();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(QRect(list->pos(), list->size()), expected);
    EXPECT_EQ(selected(), "B.Part");
}

TEST(FileListGeometry, BoundsBesideTheMainWindow)
{
    const struct
    {
        QRect main;
        int listWidth;
        QRect expected;
    } cases[] = {
        {{500, 200, 1200, 600}, 267, {237, 280, 259, 520}},
        {{263, 0, 1100, 400}, 267, {0, 80, 259, 320}},   // exactly at the screen's edge
        {{100, 50, 1200, 600}, 267, {0, 130, 259, 520}},  // raised to 0
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FileListBounds(c.main, c.listWidth), c.expected);
        if (c.expected.left() > 0) {
            EXPECT_EQ(c.expected.left() + c.expected.width(), c.main.left() - 4);
        }
    }
}

TEST(FileListGeometry, FolderOfTheOpenFile)
{
    const struct
    {
        const char *path, *folder;
    } cases[] = {
        {"/s/Panel.Skin", "/s"}, {"/Panel.Skin", "/"}, {"C:\\s\\P.Part", "C:\\s"},
        {"/s\\x/P.Skin", "/s\\x"}, {"Panel.Skin", ""}, {"/s/x/", "/s/x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileListFolder(c.path), c.folder) << c.path;
}

TEST_F(FileListTest, AChosenFolderIsListedUntilTheNextShowing)
{
    main->FileName = skin("panel.skin");
    main->actFileList->Execute();

    QTemporaryDir other;
    writeFile(other.filePath(QStringLiteral("Z.Part")).toStdString(), kSkin);
    dialogs.Choose(other.path().toStdString());
    list->btnFolder->click();
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Kind, dkFolder);
    EXPECT_EQ(dialogs.Requests[0].Caption, "Select Parent Folder");
    EXPECT_EQ(dialogs.Requests[0].InitialDir, folder());
    EXPECT_EQ(list->edtFolder->text(), other.path());
    EXPECT_EQ(lines(), std::vector<std::string>{"Z.Part"});

    // Cancelled: nothing changes.
    dialogs.Cancel();
    list->btnFolderClick();
    EXPECT_EQ(list->edtFolder->text(), other.path());
    EXPECT_EQ(lines(), std::vector<std::string>{"Z.Part"});

    // The next showing starts again at the open file's folder.
    main->actFileList->Execute();
    main->actFileList->Execute();
    EXPECT_EQ(list->Folder(), folder());
}

TEST_F(FileListTest, FoldersThatCannotBeListedGiveAnEmptyList)
{
    QDir(skins.path()).mkdir(QStringLiteral("a;b"));
    writeFile(skin("a;b/In.Skin"), kSkin);
    for (const std::string &path : {skin("a;b"), skin("missing")}) {
        list->SetFolder(path);
        list->Reload();
        EXPECT_TRUE(lines().empty()) << path;
    }
}

// A click opens the file, asking the save question first for a modified
// document; the list keeps its lines and selection.
TEST_F(FileListTest, AClickOpensTheFileAfterTheSaveQuestion)
{
    listSkins();

    click("B.Part");
    EXPECT_EQ(main->FileName, skin("B.Part"));
    EXPECT_TRUE(dialogs.Requests.empty());

    // Cancel leaves everything as it was.
    main->Modified = true;
    dialogs.Reply(mrCancel);
    click("panel.skin");
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Text, TfrmMain::kSaveQuestion);
    EXPECT_EQ(dialogs.Requests[0].DlgType, mtConfirmation);
    EXPECT_EQ(dialogs.Requests[0].Buttons, TMsgDlgButtons({mbYes, mbNo, mbCancel}));
    EXPECT_EQ(main->FileName, skin("B.Part"));
    EXPECT_TRUE(main->Modified);

    // No opens the clicked file (the open one again, from disk).
    dialogs.Reply(mrNo);
    click("B.Part");
    EXPECT_EQ(main->FileName, skin("B.Part"));
    EXPECT_FALSE(main->Modified);

    // Yes saves the open file first, then opens.
    QFile::remove(QString::fromStdString(skin("B.Part")));
    main->Modified = true;
    dialogs.Reply(mrYes);
    click("panel.skin");
    EXPECT_TRUE(exists(skin("B.Part")));
    EXPECT_EQ(main->FileName, skin("panel.skin"));
    EXPECT_FALSE(main->Modified);

    EXPECT_EQ(lines(), (std::vector<std::string>{"a.SKIN", "B.Part", "Old.Skin", "panel.skin"}));
    EXPECT_EQ(selected(), "panel.skin");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(dialogs.Unanswered, 0);
}

// Yes whose save is cancelled keeps the changes: the opening stops as with
// Cancel.
TEST_F(FileListTest, YesWithoutASaveStopsTheOpening)
{
    listSkins();
    main->Modified = true;
    dialogs.Reply(mrYes).Cancel();
    click("B.Part");
    EXPECT_TRUE(main->FileName.empty());
    EXPECT_TRUE(main->Modified);
    EXPECT_EQ(dialogs.Requests.size(), 2u);
    EXPECT_EQ(dialogs.Unanswered, 0);
}

TEST_F(FileListTest, LinesThatCannotBeOpenedAreIgnoredWithoutAQuestion)
{
    listSkins();
    main->Modified = true;

    QFile::remove(QString::fromStdString(skin("a.SKIN")));
    click("a.SKIN");    // removed after the listing
    click("Old.Skin");  // a folder
    list->lsbFile->clearSelection();
    list->lsbFileClick();  // nothing selected
    EXPECT_TRUE(dialogs.Requests.empty());
    EXPECT_TRUE(main->FileName.empty());
    EXPECT_TRUE(main->Modified);
}

// A FIFO with a skin's name is listed; a click names it in a message and
// opens nothing (nor waits on it).
TEST_F(FileListTest, AClickOnASkinThatIsNotAFileShowsWhatItIs)
{
    ASSERT_EQ(::mkfifo(skin("pipe.Skin").c_str(), 0600), 0);
    listSkins();
    ::alarm(60);  // a hang fails instead of blocking
    click("pipe.Skin");
    ::alarm(0);
    EXPECT_TRUE(main->FileName.empty());
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Text,
              "\"" + skin("pipe.Skin") + "\" is not a skin or part file: it is not a regular file.");
}

TEST_F(FileListTest, HelpOpensThePageOfTheLanguageInForce)
{
    UrlRecorder opened;
    main->actHelp->Execute();
    Language = langPersian;
    main->actHelp->Execute();
    Language = langEnglish;
    EXPECT_EQ(opened.urls, (std::vector<std::string>{TfrmMain::kHelpPage, TfrmMain::kHelpPageSecond}));
}

TEST_F(FileListTest, AboutShowsTheProgramsVersionAndYear)
{
    QPointer<TfrmAbout> seen;
    std::string version, copyright, platform;
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        if (auto *form = qobject_cast<TfrmAbout *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            seen = form;
            version = form->lblVersion->text().toStdString();
            copyright = form->lblCopyright->text().toStdString();
            platform = form->lblOS->text().toStdString();
            form->actClose->Execute();
        }
    });
    timer->start(5);
    main->actAbout->Execute();
    EXPECT_EQ(version, "version 4.0.2");
    EXPECT_EQ(copyright, "Copyright \xC2\xA9 2022 Quandrel");
    EXPECT_EQ(platform, PlatformCaptionText());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.isNull());
}

} // namespace
