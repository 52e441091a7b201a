#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "editor/main_window.h"
#include "editor/model/item.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "tests/editor/main_window_fixture.h"
#include "tools/qt_text.h"

namespace {

const char *const kCatalogue = "-: Pads\n"
                               "12: Pads: 16, 4, 4\n"
                               "31: Volume\n"
                               "40: Slider\n"
                               "-: Skin\n"
                               "1: Skin Main: 1, 1, 1\n"
                               "2: Skin Parts: 24, 4, 1\n";

// A grid of 20 x 10 blocks without tab rows, and one item of each type:
//   row 0 Pads        (2, 2)-(6, 4)
//   row 1 Volume      (10, 0)-(12, 2)
//   row 2 Skin Main   (14, 0)-(16, 2)
//   row 3 Skin Parts  (0, 6)-(8, 8), four cells in a row from sub-item 1
const char *const kSkin = "; Pellix Skin file\n"
                          "20 10 0 1 50 50 10 10 255 65280\n"
                          "12 16 4 4 16 2 2 6 4 1\n"
                          "31 1 1 1 1 10 0 12 2 1\n"
                          "1 1 1 1 1 14 0 16 2 1\n"
                          "2 24 4 1 4 0 6 8 8 1\n";

using main_window_test::writeFile;


// The window with the skin panel#1.Part open at 100%: a picture of
// 200 x 100 pixels, so 10 pixels a block each way. Dialogs are answered
// from a script.
class MouseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        writeFile(path("tarvik.lst"), kCatalogue);
        for (const char *name : {"panel#1.Part", "panel#3.Part", "panel.Skin"})
            writeFile(path(name), kSkin);
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        ASSERT_TRUE(picture.save(qs(path("panel#1.jpg")), "JPG"));

        TfrmMain::TStartup startup;
        startup.ProgramPath = path("pellix-skin-editor");
        w = std::make_unique<TfrmMain>(startup);
        w->Open(path("panel#1.Part"));
        ASSERT_EQ(w->ItemCount(), 4);
        w->actZoom100->Execute();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QCoreApplication::processEvents();
        paint();
        ASSERT_EQ(w->pnbMain->size(), QSize(200, 100));
        ASSERT_EQ(w->ScaleX, 10.0);
        ASSERT_EQ(w->ScaleY, 10.0);
        w->chlMain->setCurrentRow(0);
        selectType(12);
        w->NeedRepaint = false;
    }

    std::string path(const std::string &name) const { return dir.filePath(qs(name)).toStdString(); }

    // Paints the canvas now, which takes the grid and the scales in.
    void paint() { w->pnbMain->repaint(); }

    // Chooses the catalogue entry of CODE in the combo.
    void selectType(int32_t code)
    {
        for (int i = 0; i < w->cmbItems->count(); ++i)
            if (w->CatalogueItem(i) && w->CatalogueItem(i)->Code == code)
                w->cmbItems->setCurrentIndex(i);
    }

    void press(Qt::MouseButton button, QPoint p, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(w->pnbMain, button, mods, p);
    }
    void move(QPoint p) { QTest::mouseMove(w->pnbMain, p); }
    void release(Qt::MouseButton button, QPoint p) { QTest::mouseRelease(w->pnbMain, button, {}, p); }

    void wheel(int delta)
    {
        const QPoint p(50, 50);
        QWheelEvent e(p, w->pnbMain->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->pnbMain, &e);
        EXPECT_TRUE(e.isAccepted());
    }

    TItem &item(int row) { return *w->Item(row); }
    QRect rectOf(int row) { return QRect(QPoint(item(row).X1, item(row).Y1), QPoint(item(row).X2, item(row).Y2)); }

    QTemporaryDir dir;
    TScriptedDialogs dialogs;
    std::unique_ptr<TfrmMain> w;
};

// ---------------------------------------------------------------------------
// Drawing a rectangle

TEST_F(MouseTest, DrawingCommitsTheClampedRectangleAndRaisesModified)
{
    // A grid of 10 x 8 blocks: 20 x 12.5 pixels a block.
    w->speWidth->setValue(10);
    w->speHeight->setValue(8);
    paint();
    ASSERT_EQ(w->ScaleY, 12.5);
    w->SetItemChecked(1, false);
    item(1).Active = false;
    w->chlMain->setCurrentRow(1);
    selectType(31);
    const TItem before = item(1);
    w->Modified = false;

    press(Qt::LeftButton, {80, 38});  // block (4, 3)
    EXPECT_TRUE(w->Drawing);
    EXPECT_EQ(w->DragStart, QPoint(4, 3));
    move({240, -25});  // block (12, -2), outside the canvas
    EXPECT_EQ(w->DragEnd, QPoint(12, -2));
    EXPECT_EQ(w->pnlInfo->Caption().toStdString(), "  (4, 3)-(12, -2) = 8 x 5   Right-click to Cancel");
    EXPECT_FALSE(w->Modified);
    release(Qt::LeftButton, {240, -25});

    EXPECT_EQ(rectOf(1), QRect(QPoint(4, 0), QPoint(10, 3)));
    EXPECT_TRUE(w->ItemChecked(1));
    EXPECT_TRUE(item(1).Active);
    EXPECT_TRUE(w->Modified);
    EXPECT_TRUE(w->NeedRepaint);
    EXPECT_FALSE(w->Drawing);
    // Nothing but the rectangle, the flag and the check mark changes.
    TItem expected = before;
    expected.Active = true;
    expected.X1 = 4;
    expected.Y1 = 0;
    expected.X2 = 10;
    expected.Y2 = 3;
    EXPECT_EQ(item(1), expected);
    EXPECT_EQ(w->pnbMain->cursor().shape(), Qt::CrossCursor);
}

TEST_F(MouseTest, ADragWithinOneColumnOrRowCommitsNothing)
{
    const QRect before = rectOf(0);
    press(Qt::LeftButton, {50, 50});
    release(Qt::LeftButton, {50, 90});  // block (5, 5) to (5, 9)
    press(Qt::LeftButton, {50, 50});
    release(Qt::LeftButton, {110, 50});
    EXPECT_EQ(rectOf(0), before);
    EXPECT_FALSE(w->Modified);
    EXPECT_FALSE(w->Drawing);
}

TEST_F(MouseTest, ARightOrMiddlePressCancelsTheDrag)
{
    for (Qt::MouseButton cancel : {Qt::RightButton, Qt::MiddleButton}) {
        const QRect before = rectOf(0);
        press(Qt::LeftButton, {10, 10});
        move({90, 90});
        w->NeedRepaint = false;
        press(cancel, {90, 90});
        EXPECT_FALSE(w->Drawing);
        EXPECT_TRUE(w->NeedRepaint);
        EXPECT_EQ(w->chlMain->currentRow(), 0);  // the cancelling press selects nothing
        release(Qt::LeftButton, {90, 90});
        EXPECT_EQ(rectOf(0), before);
        EXPECT_FALSE(w->Modified);
    }
}

TEST_F(MouseTest, DrawingWithAnotherTypeChosenRunsAddItemFirst)
{
    int adds = 0;
    bool asks = false;  // the type is already in the list: Add Item asks and drops the drag
    w->actItemAdd->OnExecute = [&] {
        ++adds;
        if (asks)
            w->Drawing = false;
        w->NeedRepaint = true;
    };

    // The current item's own type: nothing is added, the drag redraws it.
    press(Qt::LeftButton, {1, 1});
    release(Qt::LeftButton, {30, 30});
    EXPECT_EQ(adds, 0);
    EXPECT_EQ(rectOf(0), QRect(QPoint(0, 0), QPoint(3, 3)));

    // Another type: Add Item runs, and the drag goes on for its row.
    selectType(1);
    press(Qt::LeftButton, {1, 1});
    EXPECT_EQ(adds, 1);
    EXPECT_TRUE(w->Drawing);
    EXPECT_FALSE(w->NeedRepaint);
    release(Qt::LeftButton, {20, 20});
    EXPECT_EQ(rectOf(0), QRect(QPoint(0, 0), QPoint(2, 2)));

    // Add Item asked and dropped the drag: the press draws nothing.
    w->Modified = false;
    asks = true;
    press(Qt::LeftButton, {1, 1});
    EXPECT_EQ(adds, 2);
    EXPECT_FALSE(w->Drawing);
    EXPECT_TRUE(w->NeedRepaint);
    move({90, 90});
    release(Qt::LeftButton, {90, 90});
    EXPECT_EQ(rectOf(0), QRect(QPoint(0, 0), QPoint(2, 2)));
    EXPECT_FALSE(w->Modified);

    // Through the command object: a disabled Add Item does nothing.
    w->actItemAdd->SetEnabled(false);
    press(Qt::LeftButton, {1, 1});
    release(Qt::LeftButton, {1, 1});
    EXPECT_EQ(adds, 2);
}

TEST_F(MouseTest, DrawingANewTypeAddsItsRowAndGivesItTheRectangle)
{
    selectType(40);
    press(Qt::LeftButton, {21, 21});
    ASSERT_EQ(w->ItemCount(), 5);
    EXPECT_EQ(w->chlMain->currentRow(), 1);  // inserted after the current row
    EXPECT_EQ(item(1).Code, 40);
    EXPECT_TRUE(w->Drawing);
    release(Qt::LeftButton, {61, 41});
    EXPECT_EQ(rectOf(1), QRect(QPoint(2, 2), QPoint(6, 4)));
    EXPECT_TRUE(w->ItemChecked(1));
    EXPECT_TRUE(item(1).Active);
    EXPECT_TRUE(w->Modified);
    EXPECT_TRUE(dialogs.Requests.empty());
}

TEST_F(MouseTest, DrawingATypeAlreadyListedAsksAndDrawsNothing)
{
    for (TModalResult answer : {mrNo, mrYes}) {
        w->Modified = false;
        w->chlMain->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        selectType(1);  // Skin Main, row 2
        const int count = w->ItemCount();
        dialogs.Reply(answer);
        press(Qt::LeftButton, {21, 21});
        EXPECT_FALSE(w->Drawing);
        ASSERT_FALSE(dialogs.Requests.empty());
        EXPECT_EQ(dialogs.Requests.back().Text, "Item \"Skin Main\" is exists!\nDo you want to add it again?");
        EXPECT_EQ(w->ItemCount(), answer == mrYes ? count + 1 : count);
        EXPECT_EQ(w->chlMain->currentRow(), answer == mrYes ? 1 : 2);
        const QRect before = rectOf(w->chlMain->currentRow());
        move({91, 91});
        release(Qt::LeftButton, {91, 91});
        EXPECT_EQ(rectOf(w->chlMain->currentRow()), before);
        // Only the added row is a change.
        EXPECT_EQ(w->Modified, answer == mrYes);
    }
}

TEST_F(MouseTest, WithoutACurrentRowAReleaseCommitsNothing)
{
    w->actItemAdd->SetEnabled(false);
    w->chlMain->setCurrentRow(-1);
    ASSERT_EQ(w->chlMain->currentRow(), -1);
    const QRect before = rectOf(0);
    press(Qt::LeftButton, {1, 1});
    release(Qt::LeftButton, {90, 90});
    EXPECT_EQ(rectOf(0), before);
    EXPECT_FALSE(w->Modified);
    EXPECT_FALSE(w->Drawing);
}

// ---------------------------------------------------------------------------
// Selecting

TEST_F(MouseTest, TheRightButtonSelectsTheFirstCheckedItemHit)
{
    press(Qt::RightButton, {150, 10});  // Skin Main
    EXPECT_EQ(w->chlMain->currentRow(), 2);
    EXPECT_TRUE(w->chlMain->hasFocus());
    EXPECT_EQ(w->pnbMain->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(w->Drawing);
    release(Qt::RightButton, {150, 10});
    EXPECT_EQ(w->pnbMain->cursor().shape(), Qt::CrossCursor);

    // Only checked rows are hit; among them the first in list order.
    w->SetItemChecked(1, false);
    auto twin = std::make_unique<TItem>(item(1));
    twin->Name = "Twin";
    const int twinRow = w->AddItemRow(std::move(twin), "Twin", true);
    w->AddItemRow(std::make_unique<TItem>(item(1)), "Third", true);
    QTest::mouseClick(w->pnbMain, Qt::RightButton, {}, {110, 10});
    EXPECT_EQ(w->chlMain->currentRow(), twinRow);

    // A press on no item changes nothing.
    QTest::mouseClick(w->pnbMain, Qt::RightButton, {}, {190, 90});
    EXPECT_EQ(w->chlMain->currentRow(), twinRow);
}

TEST_F(MouseTest, ShiftOrCtrlWithTheRightButtonInvertsTheSelection)
{
    for (Qt::KeyboardModifier mod : {Qt::ShiftModifier, Qt::ControlModifier}) {
        w->chlMain->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        ASSERT_FALSE(w->chlMain->IsSelected(2));
        QTest::mouseClick(w->pnbMain, Qt::RightButton, mod, {150, 10});
        EXPECT_TRUE(w->chlMain->IsSelected(2));
        EXPECT_EQ(w->chlMain->currentRow(), 0);
        QTest::mouseClick(w->pnbMain, Qt::RightButton, mod, {150, 10});
        EXPECT_FALSE(w->chlMain->IsSelected(2));
        EXPECT_EQ(w->chlMain->currentRow(), 0);
    }
    // The second press of a double click comes as a double click: it
    // inverts once more, as any press does.
    QTest::mouseClick(w->pnbMain, Qt::RightButton, Qt::ShiftModifier, {150, 10});
    QTest::mouseDClick(w->pnbMain, Qt::RightButton, Qt::ShiftModifier, {150, 10});
    EXPECT_FALSE(w->chlMain->IsSelected(2));
}

TEST_F(MouseTest, WithTheSelectToolTheLeftButtonSelects)
{
    w->actItemFind->Execute();
    EXPECT_EQ(w->pnbMain->cursor().shape(), Qt::ArrowCursor);
    press(Qt::LeftButton, {150, 10});
    EXPECT_FALSE(w->Drawing);
    EXPECT_EQ(w->chlMain->currentRow(), 2);
    release(Qt::LeftButton, {150, 10});
    press(Qt::LeftButton, {30, 30}, Qt::ShiftModifier);  // Pads
    EXPECT_EQ(w->chlMain->currentRow(), 2);
    EXPECT_TRUE(w->chlMain->IsSelected(0));
    release(Qt::LeftButton, {30, 30});
    EXPECT_EQ(w->pnbMain->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(w->Modified);
}

// ---------------------------------------------------------------------------
// Scrolling

TEST_F(MouseTest, TheMiddleButtonAndTheScrollToolDragThePicture)
{
    QImage big(2000, 1000, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    w->imgMain->SetPicture(big);
    w->scbMainResize();
    QScrollBar *h = w->scbMain->horizontalScrollBar();
    QScrollBar *v = w->scbMain->verticalScrollBar();
    ASSERT_GT(h->maximum(), 100);
    ASSERT_GT(v->maximum(), 100);

    for (bool tool : {false, true}) {
        if (tool)
            w->actPan->Execute();
        h->setValue(100);
        v->setValue(100);
        const QPoint start = w->pnbMain->mapToGlobal(QPoint(400, 400));
        press(tool ? Qt::LeftButton : Qt::MiddleButton, {400, 400});
        EXPECT_TRUE(w->Panning);
        EXPECT_EQ(w->DragStart, start);
        EXPECT_EQ(w->pnbMain->cursor().shape(), Qt::SizeAllCursor);
        move({350, 370});  // the picture follows the mouse
        EXPECT_EQ(h->value(), 150);
        EXPECT_EQ(v->value(), 130);
        release(tool ? Qt::LeftButton : Qt::MiddleButton, {350, 370});
        EXPECT_FALSE(w->Panning);
        EXPECT_EQ(w->pnbMain->cursor().shape(), tool ? Qt::SizeAllCursor : Qt::CrossCursor);
    }
    EXPECT_FALSE(w->Modified);
}

TEST_F(MouseTest, AMiddlePressOnAPictureThatFitsDoesNotScroll)
{
    press(Qt::MiddleButton, {100, 50});
    EXPECT_FALSE(w->Panning);
    move({10, 10});
    EXPECT_EQ(w->scbMain->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(w->scbMain->verticalScrollBar()->value(), 0);
    release(Qt::MiddleButton, {10, 10});
}

// ---------------------------------------------------------------------------
// Alt+click on the reserved items

TEST_F(MouseTest, AltClickOpensTheMainSkinOrTheClickedPart)
{
    press(Qt::LeftButton, {50, 70}, Qt::AltModifier);  // the third cell of Skin Parts
    EXPECT_EQ(w->FileName, path("panel#3.Part"));
    EXPECT_FALSE(w->Drawing);
    release(Qt::LeftButton, {50, 70});

    press(Qt::LeftButton, {150, 10}, Qt::AltModifier);  // Skin Main
    EXPECT_EQ(w->FileName, path("panel.Skin"));
    release(Qt::LeftButton, {150, 10});

    // From sub-item 5 on, the third cell is part 7; a part that does not
    // exist opens nothing.
    w->Open(path("panel#1.Part"));
    item(3).Sub = 5;
    press(Qt::LeftButton, {50, 70}, Qt::AltModifier);
    EXPECT_EQ(w->FileName, path("panel#1.Part"));
    writeFile(path("panel#7.Part"), kSkin);
    press(Qt::LeftButton, {50, 70}, Qt::AltModifier);
    EXPECT_EQ(w->FileName, path("panel#7.Part"));

    // Cells overlap by a pixel: x 40 still hits the second cell.
    w->Open(path("panel#1.Part"));
    writeFile(path("panel#2.Part"), kSkin);
    press(Qt::LeftButton, {40, 70}, Qt::AltModifier);
    EXPECT_EQ(w->FileName, path("panel#2.Part"));
    EXPECT_TRUE(dialogs.Requests.empty());
}

// A main skin that is a FIFO is named in a message, not opened (and never
// waited on).
TEST_F(MouseTest, AltClickOnASkinThatIsNotAFileShowsWhatItIs)
{
    ASSERT_EQ(::unlink(path("panel.Skin").c_str()), 0);
    ASSERT_EQ(::mkfifo(path("panel.Skin").c_str(), 0600), 0);
    ::alarm(60);  // a hang fails instead of blocking
    press(Qt::LeftButton, {150, 10}, Qt::AltModifier);
    ::alarm(0);
    release(Qt::LeftButton, {150, 10});
    EXPECT_EQ(w->FileName, path("panel#1.Part"));
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Text,
              "\"" + path("panel.Skin") + "\" is not a skin or part file: it is not a regular file.");
}

TEST_F(MouseTest, AltClickElsewhereIsAPlainLeftPress)
{
    press(Qt::LeftButton, {30, 30}, Qt::AltModifier);  // Pads
    EXPECT_TRUE(w->Drawing);
    release(Qt::LeftButton, {90, 90});
    EXPECT_EQ(rectOf(0), QRect(QPoint(3, 3), QPoint(9, 9)));
    EXPECT_EQ(w->FileName, path("panel#1.Part"));

    // An unchecked reserved item is not hit.
    w->SetItemChecked(2, false);
    press(Qt::LeftButton, {150, 10}, Qt::AltModifier);
    EXPECT_TRUE(w->Drawing);
    release(Qt::LeftButton, {150, 10});
    EXPECT_EQ(w->FileName, path("panel#1.Part"));
}

TEST_F(MouseTest, AltClickAsksTheSaveQuestionFirst)
{
    // Cancel opens nothing.
    w->Modified = true;
    dialogs.Reply(mrCancel);
    press(Qt::LeftButton, {150, 10}, Qt::AltModifier);
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Text, "The skin has been changed.\nDo you want to Save it?");
    EXPECT_EQ(dialogs.Requests[0].DlgType, mtConfirmation);
    EXPECT_EQ(w->FileName, path("panel#1.Part"));
    EXPECT_TRUE(w->Modified);
    EXPECT_FALSE(w->Drawing);
    release(Qt::LeftButton, {150, 10});

    // No opens without saving.
    item(0).X1 = 1;
    dialogs.Reply(mrNo);
    press(Qt::LeftButton, {150, 10}, Qt::AltModifier);
    EXPECT_EQ(w->FileName, path("panel.Skin"));
    EXPECT_FALSE(w->Modified);
    std::ifstream unchanged(path("panel#1.Part"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(unchanged), {}), kSkin);

    // Yes saves, then opens.
    w->Open(path("panel#1.Part"));
    item(0).X1 = 1;
    w->Modified = true;
    dialogs.Reply(mrYes);
    press(Qt::LeftButton, {150, 10}, Qt::AltModifier);
    EXPECT_EQ(w->FileName, path("panel.Skin"));
    std::ifstream saved(path("panel#1.Part"));
    const std::string text(std::istreambuf_iterator<char>(saved), {});
    EXPECT_NE(text.find("\n12 16 4 4 16 1 2 6 4 1"), std::string::npos) << text;
    EXPECT_EQ(dialogs.Unanswered, 0);
}

TEST_F(MouseTest, AltClickInAnUnnamedDocumentOpensNothing)
{
    w->FileName.clear();
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    writeFile(path(".Skin"), kSkin);
    press(Qt::LeftButton, {150, 10}, Qt::AltModifier);
    QDir::setCurrent(cwd);
    EXPECT_EQ(w->FileName, "");
    EXPECT_FALSE(w->Drawing);
}

// ---------------------------------------------------------------------------
// Hover hint and wheel

TEST_F(MouseTest, HoveringShowsTheItemNameAsHint)
{
    move({150, 10});
    EXPECT_EQ(w->pnbMain->toolTip().toStdString(), "Skin Main\nAlt + Click: Open Skin Part");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), w->pnbMain->toolTip());

    // Moving within the same item does not show the hint again.
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    move({155, 15});
    EXPECT_FALSE(QToolTip::isVisible());

    move({30, 30});
    EXPECT_EQ(w->pnbMain->toolTip().toStdString(), "Pads");
    EXPECT_TRUE(QToolTip::isVisible());
    move({190, 90});
    EXPECT_TRUE(w->pnbMain->toolTip().isEmpty());
}

TEST_F(MouseTest, TheWheelStepsThroughTheZoomCommands)
{
    struct Step
    {
        TAction *from;
        int delta;
        TAction *to;
    };
    const Step steps[] = {
        {w->actFitHeight, 120, w->actZoom100}, {w->actFitWidth, -120, w->actFitWidth},
        {w->actZoom300, 120, w->actZoom300},   {w->actZoom100, 120, w->actZoom200},
        {w->actZoom200, 120, w->actZoom300},   {w->actZoom300, -120, w->actZoom200},
        {w->actZoom200, -120, w->actZoom100},  {w->actZoom100, -120, w->actFit},
        {w->actFit, 120, w->actZoom100},       {w->actZoom100, 0, w->actZoom100},
    };
    for (const Step &s : steps) {
        s.from->Execute();
        wheel(s.delta);
        EXPECT_TRUE(s.to->Checked()) << s.from->objectName().toStdString() << " " << s.delta;
    }
    // The picture is laid out for the zoom the wheel chose.
    w->actZoom100->Execute();
    wheel(120);
    EXPECT_EQ(w->pnbMain->size(), QSize(400, 200));
    EXPECT_EQ(w->imgMain->geometry(), w->pnbMain->geometry());
}

// ---------------------------------------------------------------------------
// Move and resize

TEST_F(MouseTest, MoveAndResizeChangeTheSelectedAndTheCurrentRows)
{
    w->chlMain->setCurrentRow(0);
    w->SetItemChecked(1, false);
    w->chlMain->SetSelected(1, true);
    const QRect pads = rectOf(0), volume = rectOf(1), main = rectOf(2);

    w->actMoveLeft->Execute();
    EXPECT_EQ(rectOf(0), pads.translated(-1, 0));
    EXPECT_EQ(rectOf(1), volume.translated(-1, 0));  // unchecked rows move too
    EXPECT_EQ(rectOf(2), main);
    EXPECT_TRUE(w->Modified);
    EXPECT_TRUE(w->NeedRepaint);

    w->actResizeDown->Execute();
    EXPECT_EQ(rectOf(0).bottom(), pads.bottom() + 1);

    // Nothing is clamped: Volume starts at x 9 now and goes on past the left edge.
    for (int i = 0; i < 10; ++i)
        w->actMoveLeft->Execute();
    EXPECT_EQ(item(1).X1, -1);
}

TEST_F(MouseTest, MoveAndResizeRaiseModifiedAlsoWithoutRows)
{
    w->chlMain->clearSelection();
    w->chlMain->setCurrentRow(-1);
    w->chlMain->clearSelection();
    const QRect pads = rectOf(0);
    w->actResizeRight->Execute();
    EXPECT_TRUE(w->Modified);
    EXPECT_TRUE(w->NeedRepaint);
    EXPECT_EQ(rectOf(0), pads);
}

// ---------------------------------------------------------------------------
// Keys

class MouseKeysTest : public MouseTest
{
protected:
    // The window itself has the focus: no control handles the arrows.
    QWidget *focusWindow()
    {
        if (QWidget *f = QApplication::focusWidget())
            f->clearFocus();
        w->setFocus();
        return w.get();
    }
    QWidget *focusList()
    {
        w->chlMain->setFocus();
        return w->chlMain;
    }
};

TEST_F(MouseKeysTest, CtrlArrowsMoveAndCtrlShiftArrowsResizeOnce)
{
    QWidget *target = focusWindow();
    const QRect pads = rectOf(0);
    QTest::keyClick(target, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(rectOf(0), pads.translated(-1, 0));
    QTest::keyClick(target, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(item(0).Y2, pads.bottom() + 1);
    EXPECT_EQ(item(0).Y1, pads.top());
    EXPECT_EQ(w->KeyState, 0);
    // Command (the Super key here) with Shift.
    QTest::keyClick(target, Qt::Key_Down, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_EQ(item(0).Y2, pads.bottom() + 2);
    QTest::keyClick(target, Qt::Key_Right, Qt::MetaModifier);
    EXPECT_EQ(item(0).X1, pads.left());
    EXPECT_EQ(w->KeyState, 0);
}

TEST_F(MouseKeysTest, AModifierReleasedOutsideTheWindowIsNotHeld)
{
    QWidget *target = focusWindow();
    const QRect pads = rectOf(0);
    // Shift went up while another program had the keyboard: Ctrl+Left is a
    // move, run once (its shortcut does not run as well), not a resize.
    QTest::keyPress(target, Qt::Key_Shift);
    EXPECT_EQ(w->KeyState, 1);
    QTest::keyClick(target, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(rectOf(0), pads.translated(-1, 0));
    EXPECT_EQ(w->KeyState, 0);
}

TEST_F(MouseKeysTest, OtherModifierSetsRunNothing)
{
    QWidget *target = focusWindow();
    const QRect pads = rectOf(0);
    QTest::keyClick(target, Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(target, Qt::Key_Left, Qt::ControlModifier | Qt::MetaModifier);
    QTest::keyClick(target, Qt::Key_Left);
    EXPECT_EQ(rectOf(0), pads);
    EXPECT_FALSE(w->Modified);
}

TEST_F(MouseKeysTest, AMissedCommandReleaseLeavesTheArrowsAndDeleteAlone)
{
    int deletes = 0;
    w->actItemDelete->OnExecute = [&] { ++deletes; };
    QWidget *target = focusWindow();
    const QRect pads = rectOf(0);
    // Command went down here and came up while another program had the keyboard.
    QTest::keyPress(target, Qt::Key_Meta);
    EXPECT_EQ(w->KeyState, 0x80);
    QTest::keyClick(target, Qt::Key_Left);
    EXPECT_EQ(rectOf(0), pads);
    QTest::keyClick(focusList(), Qt::Key_Delete);
    EXPECT_EQ(deletes, 0);
    EXPECT_EQ(w->KeyState, 0);
}

TEST_F(MouseKeysTest, CtrlWithDeleteCVXRunsTheListCommandsOnlyInTheList)
{
    std::string ran;
    w->actItemDelete->OnExecute = [&] { ran += "D"; };
    w->actItemCopy->OnExecute = [&] { ran += "C"; };
    w->actItemPasteAdd->OnExecute = [&] { ran += "V"; };
    w->actItemCut->OnExecute = [&] { ran += "X"; };
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QWidget *list = focusList();
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Backspace})
        QTest::keyClick(list, key, Qt::ControlModifier);
    EXPECT_EQ(ran, "DCVX");
    // The keys end there: the list does not copy its row text as well.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "before");

    // In a spin edit the keys go to the control.
    ran.clear();
    w->speWidth->setFocus();
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_C, Qt::Key_V, Qt::Key_X})
        QTest::keyClick(w->speWidth, key, Qt::ControlModifier);
    EXPECT_EQ(ran, "");

    // A disabled command does nothing.
    w->actItemCopy->SetEnabled(false);
    QTest::keyClick(focusList(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ran, "");
}

} // namespace
