/*
 * Tests of the main window as created, each test building its own window from MainWindowTest. One
 * test reads the popup menus back as lists of action names with their separators, finds the named
 * children, and checks that the block panel and the warning image start hidden. Others call
 * tmrTimerTimer by hand: it enables the project commands from the project list's rows and its
 * current row, and it repaints only when NeedRepaint is set. Help is opened through
 * QDesktopServices, whose https handler is caught here either by a slot or by a recorder that
 * reports no browser.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "tests/about/url_recorder.h"
#include "tests/editor/main_window_fixture.h"

// The window itself: what creation builds, the 100 ms timer, and help.
namespace {

using namespace main_window_test;

TEST_F(MainWindowTest, CreationBuildsTheMenusAndControls)
{
    auto w = create();
    // Each action becomes its object name and each separator a dash, with a space after every
    // entry, so each expected string ends in a space.
    auto names = [](QMenu *menu) {
        std::string s;
        for (QAction *a : menu->actions())
            s += (a->isSeparator() ? std::string("-") : a->objectName().toStdString()) + " ";
        return s;
    };
    EXPECT_EQ(names(w->ppuOpen), "actOpen actImport - actFileList ");
    EXPECT_EQ(names(w->ppuSave), "actSave actSaveAs ");
    EXPECT_EQ(names(w->ppuMove), "actMoveLeft actMoveRight actMoveUp actMoveDown - actResizeLeft actResizeRight "
                                 "actResizeUp actResizeDown ");
    EXPECT_EQ(names(w->ppuAdd), "actItemAdd actItemAddAll - actSelectAll - actItemCopy actItemPasteAdd "
                                "actItemPasteUpdate actItemCut actItemDelete - actItemCheck actItemUncheck - "
                                "actItemDuplicate actItemSort ");
    EXPECT_EQ(names(w->ppuHelp), "actHelp actAbout ");
    EXPECT_EQ(names(w->ppuLED), "actLEDStoreGlobal actLEDStoreItem actLEDStoreColor - actLEDRestoreGlobal "
                                "actLEDRestoreItem actLEDRestoreColor ");
    EXPECT_EQ(names(w->ppuList), "actSelectAll - actItemCopy actItemPasteAdd actItemPasteUpdate actItemCut "
                                 "actItemDelete - actItemCheck actItemUncheck - actItemDuplicate actItemSort ");
    EXPECT_EQ(names(w->ppuPreview), "actPreview actPreviewText ");

    // findChild searches all descendants, so each name only has to exist somewhere under the
    // window, not as a direct child.
    for (const char *name : {"Panel1", "ToolBar1", "pnlList", "cmbItems", "ToolBar2", "chlMain", "ToolBar3",
                             "lsbProject", "splMain", "Panel3", "Panel4", "scbMain", "imgMain", "pnbMain",
                             "imgWarning", "pnlInfo", "cmbDot", "ToolBar4", "pnlBlock", "speWidth", "speHeight",
                             "chbTAB", "speTABHeight", "cmbTABCount", "cmbItemWidth", "cmbItemHeight",
                             "cmbItemIndex", "cmbItemCount", "rdbLED", "rdbItemLED", "speLEDX", "speItemLEDHeight",
                             "pnlLEDColor1", "pnlLEDColor2", "lblScreen", "shpScreen", "btnBlockOk", "tmrTimer"})
        EXPECT_NE(w->findChild<QObject *>(QString::fromUtf8(name)), nullptr) << name;
    // isVisibleTo checks the hidden state relative to the window, which works even though this
    // window is never shown.
    EXPECT_FALSE(w->pnlBlock->isVisibleTo(w.get()));
    EXPECT_FALSE(w->imgWarning->isVisibleTo(w.get()));
    EXPECT_EQ(w->lsbProject->item(0)->text().toStdString(), "Add the Main Skin...");
    EXPECT_EQ(w->cmbDot->currentIndex(), 1);
    EXPECT_EQ(w->imgMain->Picture().size(), QSize(1500, 560));
    EXPECT_EQ(w->size(), QSize(1200, 600));
    EXPECT_EQ(w->minimumSize(), QSize(1100, 400));
    EXPECT_TRUE(w->acceptDrops());
}

TEST_F(MainWindowTest, TheTimerEnablesTheProjectCommands)
{
    auto w = create();
    // With no project yet, every project command that edits the list is disabled, and selecting
    // the first row still leaves Remove disabled.
    w->tmrTimerTimer();
    for (TAction *a : {w->actProjectSave, w->actProjectRemove, w->actProjectClear, w->actProjectUp,
                       w->actProjectDown, w->actProjectZuzez, w->actProjectEdit})
        EXPECT_FALSE(a->Enabled()) << a->objectName().toStdString();
    w->lsbProject->setCurrentRow(0);
    w->tmrTimerTimer();
    EXPECT_FALSE(w->actProjectRemove->Enabled());

    // The two parts are never written to disk, yet they still fill rows 1 and 2, as the checks on
    // those rows below show.
    w->ProjectAddFile(makeSkin("Panel.Skin", kPanelSkin));
    w->ProjectAddFile(path("Panel#1.Part"));
    w->ProjectAddFile(path("Panel#2.Part"));
    w->lsbProject->setCurrentRow(0);
    w->tmrTimerTimer();
    EXPECT_TRUE(w->actProjectSave->Enabled());
    EXPECT_TRUE(w->actProjectRemove->Enabled());
    EXPECT_TRUE(w->actProjectEdit->Enabled());
    EXPECT_TRUE(w->actProjectZuzez->Enabled());
    // The main skin on row 0 moves neither way; the part on row 1 cannot move up past it, and the
    // last part cannot move down.
    EXPECT_FALSE(w->actProjectUp->Enabled());
    EXPECT_FALSE(w->actProjectDown->Enabled());
    w->lsbProject->setCurrentRow(1);
    w->tmrTimerTimer();
    EXPECT_FALSE(w->actProjectUp->Enabled());
    EXPECT_TRUE(w->actProjectDown->Enabled());
    w->lsbProject->setCurrentRow(2);
    w->tmrTimerTimer();
    EXPECT_TRUE(w->actProjectUp->Enabled());
    EXPECT_FALSE(w->actProjectDown->Enabled());
    EXPECT_TRUE(w->actProjectOpen->Enabled());
    EXPECT_TRUE(w->actProjectAdd->Enabled());
}

TEST_F(MainWindowTest, TheTimerEnablesClearForPartsWithoutAMainSkin)
{
    // With only a part and no main skin, row 0 allows Clear but none of the commands that need a
    // main skin, while the part on row 1 can be removed or edited.
    auto w = create();
    w->ProjectAddFile(path("Panel#1.Part"));
    w->lsbProject->setCurrentRow(0);
    w->tmrTimerTimer();
    EXPECT_FALSE(w->actProjectSave->Enabled());
    EXPECT_FALSE(w->actProjectRemove->Enabled());
    EXPECT_FALSE(w->actProjectEdit->Enabled());
    EXPECT_FALSE(w->actProjectZuzez->Enabled());
    EXPECT_TRUE(w->actProjectClear->Enabled());
    w->lsbProject->setCurrentRow(1);
    w->tmrTimerTimer();
    EXPECT_TRUE(w->actProjectRemove->Enabled());
    EXPECT_TRUE(w->actProjectEdit->Enabled());
    EXPECT_FALSE(w->actProjectUp->Enabled());
    EXPECT_FALSE(w->actProjectDown->Enabled());
}

TEST_F(MainWindowTest, TheTimerRepaintsOncePerTickAndKeepsTheCanvasOverThePicture)
{
    auto w = create();
    w->show();
    QCoreApplication::processEvents();  // the window is exposed
    // A 300 percent zoom makes the picture larger than the view, so it can be scrolled; the canvas
    // is then shrunk and the view scrolled, and the next tick puts the canvas back over the
    // picture.
    w->actZoom300->Execute();
    w->NeedRepaint = true;
    w->tmrTimerTimer();
    EXPECT_FALSE(w->NeedRepaint);
    EXPECT_GT(w->ScaleX, 0.0);
    w->pnbMain->setGeometry(0, 0, 5, 5);
    w->scbMain->horizontalScrollBar()->setValue(w->scbMain->horizontalScrollBar()->value() + 10);
    w->tmrTimerTimer();
    EXPECT_EQ(w->pnbMain->geometry(), w->imgMain->geometry());
}

// Counts the paint events that reach the watched widgets.
class PaintCounter : public QObject
{
public:
    // Paint events are counted per watched object; a widget that has not been painted reads as 0
    // through operator[].
    std::map<QObject *, int> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        // Returning false lets each paint event go on to its widget, so counting does not stop any
        // drawing.
        return false;
    }
};

TEST_F(MainWindowTest, ATickPaintsThePictureAndTheCanvasOnce)
{
    auto w = create();
    w->show();
    QCoreApplication::processEvents();  // the window is exposed
    // A first tick and an event pass settle any pending paints before the filter is installed, so
    // the counts below come from the second tick alone.
    w->tmrTimerTimer();
    QCoreApplication::processEvents();
    PaintCounter counter;
    w->imgMain->installEventFilter(&counter);
    w->pnbMain->installEventFilter(&counter);
    w->NeedRepaint = true;
    w->tmrTimerTimer();
    // The counts are read with no event processing after the tick, so both paints happen within
    // the tmrTimerTimer call itself.
    EXPECT_EQ(counter.paints[w->imgMain], 1);
    EXPECT_EQ(counter.paints[w->pnbMain], 1);
    // Nothing to repaint, nothing painted.
    w->tmrTimerTimer();
    EXPECT_EQ(counter.paints[w->imgMain], 1);
    EXPECT_EQ(counter.paints[w->pnbMain], 1);
}

// Receives the URLs that QDesktopServices routes to it by slot name; Q_OBJECT and the moc include
// at the end of the file make the open slot callable by name.
class UrlCatcher : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl &url) { urls.push_back(url); }

public:
    std::vector<QUrl> urls;
};

TEST_F(MainWindowTest, HelpOpensOurHelpPage)
{
    auto w = create();
    UrlCatcher catcher;
    // https URLs go to the catcher instead of a browser, and the handler is removed straight away
    // so that later tests are not affected.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    w->actHelp->Execute();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 1u);
    EXPECT_EQ(catcher.urls[0].toString().toStdString(), TfrmMain::kHelpPage);
    // A help page that opens raises no dialog.
    EXPECT_TRUE(dialogs.Requests.empty());
}

TEST_F(MainWindowTest, HelpThatCannotBeOpenedShowsItsAddress)
{
    auto w = create();
    // With this recorder the open fails, so the window falls back to a warning that quotes the
    // help page's address.
    UrlRecorder noBrowser(false);
    w->actHelp->Execute();
    EXPECT_EQ(noBrowser.urls, std::vector<std::string>{TfrmMain::kHelpPage});
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].DlgType, mtWarning);
    EXPECT_NE(dialogs.Requests[0].Text.find(TfrmMain::kHelpPage), std::string::npos);
}

} // namespace

#include "main_window_test.moc"
