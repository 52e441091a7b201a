// The skin file list window beside the main window, and the main window's
// About and Help commands, which open windows and pages of the About box.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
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
        for (int row = 0; row < list->LineCount(); ++row)
            result.push_back(list->Line(row));
        return result;
    }
    std::string selected() const { return list->Line(list->SelectedLine()); }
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
        for (int row = 0; row < list->LineCount(); ++row)
            if (list->Line(row) == name) {
                list->SelectLine(row);
                emit list->lsbFile->clicked(list->lsbFile->model()->index(row, 0));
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
    main->show();
    QApplication::processEvents();
    main->FileName = skin("B.Part");
    main->actFileList->Execute();
    const TFileListSurroundings around = main->HostSurroundings();
    EXPECT_EQ(around.Frame, main->frameGeometry());
    EXPECT_EQ(around.ItemList.width(), main->pnlList->width());
    EXPECT_TRUE(around.ItemList.contains(main->chlMain->mapToGlobal(QPoint(0, 0))));
    const QSize size = FileListSize(around);
    EXPECT_EQ(size, QSize(main->pnlList->width() - 8, main->height() - 80));
    const QRect expected = FileListBounds(around.Screen, around.Frame, around.ItemList, size);
    EXPECT_EQ(QRect(list->pos(), list->size()), expected);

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

// Left of the main window where the screen has room, else right of it, else
// over the main window beside the item list, which stays in sight.
TEST(FileListGeometry, PlacementBesideTheMainWindow)
{
    const QSize size(259, 520);
    const struct
    {
        QRect screen, frame, itemList;
        int left;
        bool squeezed;  // no place on the screen leaves the item list free
    } cases[] = {
        {{0, 0, 1920, 1080}, {500, 200, 1200, 600}, {500, 230, 267, 570}, 237, false},
        {{0, 0, 1920, 1080}, {263, 0, 1100, 700}, {263, 30, 267, 670}, 0, false},        // just fits on the left
        {{0, 0, 1920, 1080}, {262, 0, 1100, 700}, {262, 30, 267, 670}, 1366, false},     // one pixel short: right
        {{0, 0, 1920, 1080}, {0, 0, 1100, 700}, {0, 30, 267, 670}, 1104, false},         // at the left edge
        {{0, 0, 1280, 720}, {0, 0, 1100, 700}, {0, 30, 267, 670}, 271, false},           // neither side: over the picture
        {{0, 0, 1280, 720}, {0, 0, 1280, 720}, {0, 30, 267, 690}, 271, false},           // maximized
        {{0, 0, 1280, 720}, {-100, 0, 1380, 720}, {-100, 30, 267, 690}, 171, false},     // partly off the screen
        {{0, 0, 1280, 720}, {200, 0, 1080, 720}, {1000, 30, 267, 690}, 737, false},      // list at the right: left of it
        {{1920, 0, 1280, 1024}, {1920, 100, 1000, 700}, {1920, 130, 267, 670}, 2924, false},  // second screen
        {{0, 0, 400, 720}, {0, 0, 400, 720}, {0, 30, 267, 690}, 141, true},              // too narrow for both
    };
    for (const auto &c : cases) {
        const QRect bounds = FileListBounds(c.screen, c.frame, c.itemList, size);
        EXPECT_EQ(bounds, QRect(QPoint(c.left, c.frame.top() + 80), size)) << c.left;
        EXPECT_GE(bounds.left(), c.screen.left()) << c.left;
        EXPECT_LE(bounds.right(), c.screen.right()) << c.left;
        EXPECT_EQ(bounds.intersects(c.itemList), c.squeezed) << c.left;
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

// Names equal but for letter case keep a fixed order, whatever the order
// of the folder.
TEST_F(FileListTest, NamesEqualButForCaseSortByTheirBytes)
{
    QTemporaryDir other;
    for (const char *name : {"b.skin", "ab.Skin", "a.Part", "B.Skin", "A.part"})
        writeFile(other.filePath(QString::fromLatin1(name)).toStdString(), kSkin);
    list->SetFolder(other.path().toStdString());
    list->Reload();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A.part", "a.Part", "ab.Skin", "B.Skin", "b.skin"}));
}

// The wait cursor shows while a folder is listed, and goes after.
TEST_F(FileListTest, RefreshingShowsTheWaitCursor)
{
    std::vector<int> shapes;
    QObject::connect(list->lsbFile->model(), &QAbstractItemModel::modelReset, [&] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        shapes.push_back(cursor ? cursor->shape() : -1);
    });
    list->SetFolder(folder());
    list->Reload();
    EXPECT_EQ(shapes, std::vector<int>{Qt::WaitCursor});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(lines().size(), 4u);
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
    list->SelectLine(-1);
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
    EXPECT_EQ(version, "version " PELLIX_VERSION);
    EXPECT_EQ(copyright, "Copyright \xC2\xA9 2022 Quandrel");
    EXPECT_EQ(platform, PlatformCaptionText());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.isNull());
}

} // namespace
