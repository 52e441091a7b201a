/*
 * Checks the files the main window receives from outside: command-line arguments given to create()
 * and applied when the window is shown, and files dropped on it, either through FormDropFiles or
 * as Qt drag-and-drop events. Each test uses the fixture's temporary folder, the settings file
 * that remembers the last skin, and the scripted dialogs, which record every message shown. A
 * picture name stands for the skin or part file beside it. Files of other kinds are reported or
 * skipped.
 */
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "tests/editor/main_window_fixture.h"

// Files the window is given from outside: on the command line, or dropped
// on it.
namespace {

using namespace main_window_test;

TEST_F(MainWindowTest, TheCommandLineFileIsOpenedAfterTheLastSkin)
{
    const std::string last = makeSkin("Last.Skin", kPanelSkin);
    const std::string other = makeSkin("Other.Skin", kPanelSkin);  // with Other.jpg
    writeFile(settings(), "[Main]\nFileName=" + last + "\n");
    // Only the first argument is opened: Other.jpg brings in Other.Skin, replacing the last skin
    // named in the settings, and the second argument is not opened.
    auto w = create({path("Other.jpg"), last});
    w->show();
    EXPECT_EQ(w->FileName, other);
    w->close();
    EXPECT_EQ(TIniFile(settings()).ReadString("Main", "FileName", "?"), other);

    // Without a settings file there is no last skin, so a missing command-line file leaves the
    // window unnamed and reports no error.
    QFile::remove(QString::fromStdString(settings()));
    auto absent = create({path("absent.Skin")});
    absent->show();
    EXPECT_TRUE(absent->FileName.empty());
    EXPECT_TRUE(errors().empty());
}

// The command-line file by its type, without a save question.
TEST_F(MainWindowTest, TheCommandLineFileIsOpenedByItsType)
{
    makeSkin("Pic#1.Part", kPanelSkin);  // with Pic#1.jpg, no skin beside it
    writePicture(path("Alone.jpeg"), 40, 30);
    writeFile(path("notes.txt"), "text");
    struct Case
    {
        std::vector<std::string> args;
        std::string fileName;
        QSize picture;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {{path("Pic#1.jpg")}, path("Pic#1.Part"), QSize(64, 32), {}},
        {{path("Alone.jpeg"), path("Pic#1.Part")}, "", QSize(40, 30), {}},
        // Anything else is named in a message and not opened.
        {{path("notes.txt"), path("Pic#1.Part")},
         "",
         QSize(1500, 560),
         {"\"" + path("notes.txt") + "\" is not a skin or part file: only files with the extension Skin or Part "
          "are opened."}},
        {{path("missing.Skin")}, "", QSize(1500, 560), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.front());
        // Cleared for each case because the number of dialogs must equal the number of errors,
        // which shows no save question was asked even though Modified is set.
        dialogs.Requests.clear();
        auto w = create(c.args);
        w->Modified = true;
        w->show();
        EXPECT_EQ(w->FileName, c.fileName);
        // 1500x560 is the picture the window has when nothing was loaded, as in the notes.txt and
        // missing.Skin cases.
        EXPECT_EQ(w->imgMain->Picture().size(), c.picture);
        EXPECT_EQ(errors(), c.errors);
        EXPECT_EQ(dialogs.Requests.size(), c.errors.size());
        // Cleared so that closing does not ask the save question.
        w->Modified = false;
        w->close();
    }
}

TEST_F(MainWindowTest, ARelativeCommandLineFileIsRememberedWithItsFullPath)
{
    const std::string skin = makeSkin("Panel.Skin", kPanelSkin);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    auto w = create({"Panel.Skin"});
    w->show();
    // The working folder is restored only after show(), because the relative name is resolved
    // while the window is shown.
    QDir::setCurrent(before);
    EXPECT_EQ(w->FileName, skin);
    w->close();
    EXPECT_EQ(TIniFile(settings()).ReadString("Main", "FileName", "?"), skin);
}

TEST_F(MainWindowTest, DroppedFilesFollowTheOpeningRule)
{
    auto w = create();
    const std::string part = makeSkin("Panel#1.Part", kPanelSkin);  // with Panel#1.jpg
    w->FormDropFiles({path("Panel#1.jpg")});
    EXPECT_EQ(w->FileName, part);

    writePicture(path("Alone.jpeg"), 30, 20);
    w->FormDropFiles({path("Alone.jpeg")});
    EXPECT_TRUE(w->FileName.empty());
    EXPECT_EQ(w->imgMain->Picture().size(), QSize(30, 20));
    // The lone picture is shown with no file name, and the item list then has two rows.
    EXPECT_EQ(w->ItemCount(), 2);

    // A name of nothing that is there does nothing.
    w->FormDropFiles({path("notes.txt")});
    EXPECT_TRUE(w->FileName.empty());

    // Several files: skins and parts join the project, the first is opened.
    const std::string main = makeSkin("Panel.Skin", kPanelSkin);
    const std::string part2 = makeSkin("Panel#2.Part", kPanelSkin, false);
    w->FormDropFiles({main, path("Panel#1.jpg"), part2, path("Alone.jpeg"), path("notes.txt")});
    EXPECT_EQ(w->FileName, main);
    // Panel#1.jpg joins as the part beside it, so the part is listed once. Alone.jpeg and
    // notes.txt have no skin or part, so they are left out.
    ASSERT_EQ(w->ProjectList.Count(), 3);
    EXPECT_EQ(w->ProjectList[0], main);
    EXPECT_EQ(w->ProjectList[1], part);
    EXPECT_EQ(w->ProjectList[2], part2);
    ASSERT_EQ(w->lsbProject->count(), 3);
    // List rows show only the file name, not the full path.
    EXPECT_EQ(w->lsbProject->item(0)->text().toStdString(), "Panel.Skin");
    EXPECT_TRUE(errors().empty());
}

TEST_F(MainWindowTest, SeveralDroppedFilesWithAFolderFirstOnlyJoinTheProject)
{
    auto w = create();
    const std::string skin = makeSkin("Panel.Skin", kPanelSkin);
    QDir(QString::fromStdString(path(""))).mkdir(QStringLiteral("Folder"));
    // The folder, not opened, is named in a message.
    EXPECT_THROW(w->FormDropFiles({path("Folder"), skin}), std::runtime_error);
    // Because the folder came first, nothing was opened, but the skin after it still joined the
    // project.
    EXPECT_TRUE(w->FileName.empty());
    ASSERT_EQ(w->ProjectList.Count(), 1);
    EXPECT_EQ(w->ProjectList[0], skin);
}

TEST_F(MainWindowTest, AWindowDropReachesTheDropHandler)
{
    auto w = create();
    const std::string skin = makeSkin("Dropped.Skin", kPanelSkin);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(skin))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &enter);
    // The drag-enter event must be accepted before a drop carrying the same URLs is sent, and that
    // drop opens the skin.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &drop);
    EXPECT_EQ(w->FileName, skin);
}

} // namespace
