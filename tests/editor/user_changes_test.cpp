/*
 * Drives a real main window with simulated mouse clicks and key presses, and checks that only user
 * edits set the Modified flag and make closing ask to save. It also checks that list keys and
 * tool-button menus act only on the rows the user chose. SetUp writes a catalogue, a skin and a
 * picture into the fixture's folder for every test. openWindow then builds a fresh window on that
 * skin at 100 % and asserts a known starting state. The helpers turn list rows into viewport
 * points, route typed keys to a pop-up or to the focus widget, and click menu entries from a
 * timer. The timer is needed because showMenu runs the menu until it closes.
 */
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "editor/model/item.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "tests/editor/main_window_fixture.h"

// What the user changes in the real window, and only what the user chose,
// marks the skin modified; the keys and menus act on the rows the user chose.
namespace {

using namespace main_window_test;

// Written to tarvik.lst in SetUp. The Add Item case selects Value Dot by combo index 3, so
// reordering or inserting lines here breaks that case.
const char *const kCatalogue = "-: Buttons\n"
                               "12: Pads: 16, 4, 4, 0, 0, 0, 0, 16\n"
                               "31: Volume\n"
                               "45: Value Dot: 1, 1, 1\n"
                               "-: Skin\n"
                               "1: Skin Main: 1, 1, 1\n";

// A grid of 20 x 10 blocks with one tab row of 2, and three items:
//   row 0 Pads       (2, 2)-(6, 4)
//   row 1 Volume     (10, 0)-(12, 2), its own LED rectangle beyond 100 %
//   row 2 Skin Main  (14, 0)-(16, 2)
const char *const kSkin = "; Pellix Skin file\n"
                          "20 10 2 1 50 50 10 10 255 65280\n"
                          "12 16 4 4 16 2 2 6 4 1\n"
                          "31 1 1 1 1 10 0 12 2 1 150 40 10 10\n"
                          "1 1 1 1 1 14 0 16 2 1\n";

// Each test, and each case in the table test, gets its window from openWindow or create. Replacing
// w destroys the previous window through the unique_ptr.
class UserChangesTest : public MainWindowTest
{
protected:
    // The files are rewritten before every test, so a test that saves over panel.Skin leaves the
    // next test unaffected.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        writeFile(path("tarvik.lst"), kCatalogue);
        writeFile(path("panel.Skin"), kSkin);
        // The picture is 200 x 100, which is 10 pixels for each of the 20 x 10 blocks, so
        // openWindow can assert ScaleX is 10 at 100 %.
        writePicture(path("panel.jpg"), 200, 100);
    }

    // A shown, active window with panel.Skin open at 100 %: 10 pixels a
    // block each way, row 0 current.
    void openWindow()
    {
        w = create();
        w->Open(path("panel.Skin"));
        // At 10 pixels a block, canvas point (30, 30) falls in block (3, 3), inside Pads (2,
        // 2)-(6, 4). The canvas clicks below rely on this.
        w->actZoom100->Execute();
        w->show();
        w->activateWindow();
        // Keys reach focus widgets only in an active window. A failed ASSERT here returns from
        // openWindow alone, so callers must check HasFatalFailure.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QApplication::processEvents();
        // repaint paints the canvas at once, before any event is simulated against it.
        w->pnbMain->repaint();
        ASSERT_EQ(w->ScaleX, 10.0);
        ASSERT_EQ(w->ItemCount(), 3);
        ASSERT_EQ(w->chlMain->currentRow(), 0);
        // Every case's expected Modified value is measured against this clean start.
        ASSERT_FALSE(w->Modified);
    }

    // The centre of the row's rectangle, in viewport coordinates, as the clicks on viewport()
    // need.
    QPoint rowCentre(int row) const { return w->chlMain->RowRect(row).center(); }

    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(w->chlMain->viewport(), Qt::LeftButton, modifiers, rowCentre(row));
    }

    // A key typed where the keyboard goes: to an open pop-up, else to the
    // control with the focus.
    static QWidget *keyTarget()
    {
        // The target is looked up again for each event, because a pop-up such as a completion list
        // can open partway through a word.
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup;
        return QApplication::focusWidget();
    }

    static void typeText(const QString &text)
    {
        // Each character is sent as a raw press and release. An upper-case character is wrapped in
        // its own Shift press and release, so the Shift release reaches whatever takes keys at
        // that moment. For example, 'V' sends Shift down, Key_V with text "V" down and up, then
        // Shift up.
        for (QChar c : text) {
            const bool upper = c.isUpper();
            const auto key = Qt::Key(c.toUpper().unicode());
            const Qt::KeyboardModifiers mods = upper ? Qt::ShiftModifier : Qt::NoModifier;
            if (upper)
                QTest::simulateEvent(keyTarget(), true, Qt::Key_Shift, Qt::NoModifier, QString(), false);
            QTest::simulateEvent(keyTarget(), true, key, mods, QString(c), false);
            QTest::simulateEvent(keyTarget(), false, key, mods, QString(c), false);
            if (upper)
                QTest::simulateEvent(keyTarget(), false, Qt::Key_Shift, Qt::ShiftModifier, QString(), false);
        }
    }

    // Opens BUTTON's drop-down menu and clicks ACTION in it.
    static void chooseFromMenu(QToolButton *button, QAction *action)
    {
        // Queued before showMenu, this click runs once the menu's own event loop is running.
        QTimer::singleShot(0, [action] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu) {
                ADD_FAILURE() << "no menu open";
                return;
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        });
        // Never wait for ever on a menu that did not open as expected.
        QTimer::singleShot(5000, [] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
        // Saved before showMenu, so the window can be re-activated and the focus compared after
        // the menu closes.
        QWidget *window = button->window();
        QWidget *focus = QApplication::focusWidget();
        button->showMenu();
        // The window becomes active again and the focus comes back to where
        // it was, as on a desktop (the offscreen platform leaves no window
        // active when a pop-up closes).
        QApplication::setActiveWindow(window);
        EXPECT_EQ(QApplication::focusWidget(), focus);
    }

    // Joins the list's item texts in row order, e.g. "Pads, Volume, Skin Main" for the opened
    // skin.
    std::string rows() const
    {
        std::string s;
        for (int row = 0; row < w->ItemCount(); ++row)
            s += (row ? ", " : "") + w->chlMain->ItemText(row);
        return s;
    }

    // Built from the item's two corners. Widths count both ends, so Pads (2, 2)-(6, 4) gives a 5 x
    // 3 rectangle. Tests only compare these or shift them.
    QRect rectOf(int row) const
    {
        const TItem &i = *w->Item(row);
        return QRect(QPoint(i.X1, i.Y1), QPoint(i.X2, i.Y2));
    }

    std::unique_ptr<TfrmMain> w;
};

// The focus is set first so the spin box takes the Up key as a user would, stepping once.
void stepUp(QSpinBox *edit)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Up);
}

// Each case opens a fresh window, performs one action, then expects Modified and whether closing
// asks to save both to equal changes.
TEST_F(UserChangesTest, EveryChangeMarksTheSkinAndClosingAsksLoadsDoNot)
{
    struct Case
    {
        const char *name;
        std::function<void()> run;
        bool changes;
    };
    const Case cases[] = {
        // The property editors, as the user works them.
        {"screen width", [&] { stepUp(w->speWidth); }, true},
        {"screen height", [&] { stepUp(w->speHeight); }, true},
        {"tab-row box", [&] { w->chbTAB->click(); }, true},
        {"tab height", [&] { stepUp(w->speTABHeight); }, true},
        {"tab count", [&] { w->cmbTABCount->setFocus(); QTest::keyClick(w->cmbTABCount, Qt::Key_Down); }, true},
        {"block panel",
         [&] {
             // Opens the block panel, sets a width and confirms it with Ok.
             w->lblScreenClick();
             w->speBlockWidth->setValue(5);
             w->btnBlockOk->click();
         },
         true},
        {"sub-item width", [&] { w->cmbItemWidth->setFocus(); QTest::keyClick(w->cmbItemWidth, Qt::Key_Down); }, true},
        {"sub-item height", [&] { w->cmbItemHeight->setFocus(); QTest::keyClick(w->cmbItemHeight, Qt::Key_Up); }, true},
        {"first sub-item", [&] { w->cmbItemIndex->setFocus(); QTest::keyClick(w->cmbItemIndex, Qt::Key_Down); }, true},
        {"sub-item count", [&] { w->cmbItemCount->setFocus(); QTest::keyClick(w->cmbItemCount, Qt::Key_Up); }, true},
        {"own LED rectangle", [&] { w->rdbItemLED->click(); }, true},
        {"own LED x",
         [&] {
             w->rdbItemLED->click();
             // Clicking the radio button alone already marks the skin, so the flag is cleared to
             // let only the spin step count.
             w->Modified = false;
             stepUp(w->speItemLEDX);
         },
         true},
        {"global LED x", [&] { stepUp(w->speLEDX); }, true},
        {"LED colour",
         [&] {
             // The dialog stub is primed with a colour before the click opens the colour chooser.
             dialogs.ChooseColor(0x123456);
             QTest::mouseClick(w->pnlLEDColor1, Qt::LeftButton, {}, QPoint(5, 5));
         },
         true},
        {"restore LED colours", [&] { w->actLEDRestoreColor->trigger(); }, true},
        {"check mark", [&] { clickRow(1); QTest::mouseClick(w->chlMain->viewport(), Qt::LeftButton, {},
                                                            TCheckListBox::CheckImageRect(w->chlMain->RowRect(1)).center()); },
         true},
        {"space on the current row", [&] { clickRow(1); QTest::keyClick(w->chlMain, Qt::Key_Space); }, true},
        // The canvas, the keys and the list's tool buttons.
        {"drawing",
         [&] {
             // A drag from block (3, 3) to block (9, 8) at 10 pixels a block.
             QTest::mousePress(w->pnbMain, Qt::LeftButton, {}, {30, 30});
             QTest::mouseMove(w->pnbMain, {90, 80});
             QTest::mouseRelease(w->pnbMain, Qt::LeftButton, {}, {90, 80});
         },
         true},
        {"Ctrl+Right", [&] { w->setFocus(); QTest::keyClick(w.get(), Qt::Key_Right, Qt::ControlModifier); }, true},
        {"Ctrl+Shift+Down",
         [&] { clickRow(2); QTest::keyClick(w->chlMain, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier); },
         true},
        {"Delete button", [&] { w->ToolButton20->click(); }, true},
        {"Add Item button",
         [&] {
             // setCurrentIndex does not emit activated, so the signal is emitted by hand as a
             // user's choice would.
             w->cmbItems->setCurrentIndex(3);  // Value Dot
             emit w->cmbItems->activated(3);
             w->ToolButton19->click();
         },
         true},
        // Loads and views.
        {"clicking rows", [&] { clickRow(1); clickRow(2); clickRow(0); }, false},
        {"opening again", [&] { w->Open(path("panel.Skin")); }, false},
        {"new from a picture",
         [&] {
             // Forced true so New asks about saving. The reply No discards the changes, then the
             // picture is chosen, and the new document must come out unmodified.
             w->Modified = true;
             dialogs.Reply(mrNo).Choose(path("panel.jpg"));
             w->actNew->trigger();
         },
         false},
        {"selecting all", [&] { w->actSelectAll->trigger(); }, false},
        {"copying", [&] { w->actItemCopy->trigger(); }, false},
        {"choosing a type", [&] { w->cmbItems->setFocus(); typeText(QStringLiteral("Vol")); }, false},
        {"dots, preview and names",
         [&] {
             w->cmbDot->setCurrentIndex(3);
             w->actPreview->trigger();
             w->actPreviewText->trigger();
         },
         false},
        {"zoom", [&] { w->actFit->trigger(); }, false},
        {"storing LED values", [&] { w->actLEDStoreGlobal->trigger(); w->actLEDStoreColor->trigger(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openWindow();
        // Stops the test rather than running a case against a window whose set-up failed.
        if (HasFatalFailure())
            return;
        c.run();
        EXPECT_EQ(w->Modified, c.changes);
        EXPECT_EQ(closingAsks(*w, dialogs), c.changes);
    }
}

TEST_F(UserChangesTest, LoadingAnItemWithValuesTheEditorsCannotShowIsNoChange)
{
    openWindow();
    // Making Volume current loads its values into the editors. Its stored LED value lies outside
    // the spin edit's range.
    clickRow(1);
    // The spin edit shows at most 100 and writes that back into the item.
    EXPECT_EQ(w->speItemLEDX->value(), 100);
    EXPECT_FALSE(w->Modified);
}

// After a command chosen from ToolButton19's menu, the list keeps the focus but has no current
// row. Later menu commands then act on no row.
TEST_F(UserChangesTest, MenusClosingGiveTheListNoCurrentRow)
{
    openWindow();
    // Text that is not item data, so pasting it through Duplicate adds nothing.
    QApplication::clipboard()->setText(QStringLiteral("nothing to paste"));
    clickRow(1);
    ASSERT_EQ(QApplication::focusWidget(), w->chlMain);
    chooseFromMenu(w->ToolButton19, w->actItemSort);
    // The sort puts the rows in name order, moving Volume last.
    EXPECT_EQ(rows(), "Pads, Skin Main, Volume");
    EXPECT_EQ(w->chlMain->currentRow(), -1);
    EXPECT_EQ(QApplication::focusWidget(), w->chlMain);

    // No row is chosen: Delete changes nothing, Duplicate pastes the clipboard.
    w->Modified = false;
    chooseFromMenu(w->ToolButton19, w->actItemDelete);
    EXPECT_EQ(rows(), "Pads, Skin Main, Volume");
    chooseFromMenu(w->ToolButton19, w->actItemDuplicate);
    EXPECT_EQ(rows(), "Pads, Skin Main, Volume");
    EXPECT_EQ(w->chlMain->currentRow(), -1);
    EXPECT_FALSE(w->Modified);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "nothing to paste");
}

// Typing "Value Dot" presses and releases Shift around each capital, and a release may be taken by
// the catalogue pop-up. After that, Ctrl+Right must still move the item one block rather than
// resize it, and KeyState must end at 0.
TEST_F(UserChangesTest, AShiftReleaseTakenByTheCataloguePopUpLeavesCtrlRightAMove)
{
    openWindow();
    w->cmbItems->setFocus();
    w->cmbItems->lineEdit()->clear();
    typeText(QStringLiteral("Value Dot"));
    // Return goes to whatever takes keys, which closes the completion pop-up.
    QTest::simulateEvent(keyTarget(), true, Qt::Key_Return, Qt::NoModifier, QString(), false);
    QTest::simulateEvent(keyTarget(), false, Qt::Key_Return, Qt::NoModifier, QString(), false);
    EXPECT_EQ(w->cmbItems->currentText().toStdString(), "Value Dot");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    clickRow(1);
    const QRect volume = rectOf(1);
    // Volume (10, 0)-(12, 2) becomes (11, 0)-(13, 2).
    QTest::keyClick(keyTarget(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(rectOf(1), volume.translated(1, 0));
    EXPECT_EQ(w->KeyState, 0);
}

TEST_F(UserChangesTest, CtrlDownWithTheFocusInTheListMovesTheChosenItemOnly)
{
    openWindow();
    // The rectangles are taken before any click, so each later comparison shows exactly which item
    // moved.
    const QRect pads = rectOf(0), volume = rectOf(1), main = rectOf(2);
    clickRow(1);
    // A right click on Pads chooses it and gives the list the focus.
    QTest::mouseClick(w->pnbMain, Qt::RightButton, {}, {30, 30});
    ASSERT_EQ(w->chlMain->currentRow(), 0);
    ASSERT_EQ(QApplication::focusWidget(), w->chlMain);
    // Three steps move Pads from (2, 2)-(6, 4) to (2, 5)-(6, 7). Volume, clicked earlier, stays
    // put.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(keyTarget(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(rectOf(0), pads.translated(0, 3));
    EXPECT_EQ(rectOf(1), volume);
    EXPECT_EQ(rectOf(2), main);
    EXPECT_EQ(w->chlMain->currentRow(), 0);
}

TEST_F(UserChangesTest, SelectionChangesInTheListRepaintTheCanvas)
{
    openWindow();
    w->NeedRepaint = false;
    // A Ctrl click toggles row 2's selection, and the change must set NeedRepaint.
    clickRow(2, Qt::ControlModifier);
    EXPECT_TRUE(w->chlMain->IsSelected(2));
    EXPECT_TRUE(w->NeedRepaint);

    // Unselected, the current row stays; below the last row it goes.
    clickRow(0, Qt::ControlModifier);
    ASSERT_FALSE(w->chlMain->IsSelected(0));
    clickRow(2, Qt::ControlModifier);
    ASSERT_EQ(w->chlMain->SelectedCount(), 0);
    w->NeedRepaint = false;
    // A click near the viewport's bottom edge lies below all three rows.
    QTest::mouseClick(w->chlMain->viewport(), Qt::LeftButton, {}, QPoint(100, w->chlMain->viewport()->height() - 2));
    EXPECT_EQ(w->chlMain->currentRow(), -1);
    EXPECT_TRUE(w->NeedRepaint);
    // A direct timer tick does the due repaint and clears the flag.
    w->tmrTimerTimer();
    EXPECT_FALSE(w->NeedRepaint);
}

// The item's X2 sits at the int maximum. A move right and then a resize right must not overflow it
// or drop the item.
TEST_F(UserChangesTest, MovingAnItemAtTheEndOfTheRangeKeepsItInTheFile)
{
    writeFile(path("panel.Skin"), "; Pellix Skin file\n"
                                  "20 10 2 1 50 50 10 10 255 65280\n"
                                  "12 16 4 4 16 5 2 2147483647 4 1\n");
    w = create();
    w->Open(path("panel.Skin"));
    ASSERT_EQ(w->ItemCount(), 1);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // The window takes the keys itself, with the single item as the current one.
    w->setFocus();
    QTest::keyClick(w.get(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(w.get(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    w->actSave->trigger();
    // The saved line must show X1 moved from 5 to 6 with X2 still at the maximum.
    EXPECT_EQ(readFile(path("panel.Skin")), "; Pellix Skin file\n"
                                            "20 10 2 1 50 50 10 10 255 65280\n"
                                            "12 16 4 4 16 6 2 2147483647 4 1\n");
    w->Open(path("panel.Skin"));
    ASSERT_EQ(w->ItemCount(), 1);
    // Reopening must find the item still active.
    EXPECT_TRUE(w->Item(0)->Active);
}

}  // namespace
