/*
 * Tests the property editors and the catalogue combo of a shown main window. `load` makes a row
 * current, and the fixture's row and entry constants name rows of its skin and entries of its
 * catalogue. The tests drive widgets the way a user would (clicks, emitted activations, key
 * presses), then check the current TItem, the enabled state of related controls, and whether
 * `Modified` and `NeedRepaint` were set. Loading a row must only show an item, never change it;
 * only user edits write back.
 */
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "editor/model/item.h"
#include "platform/actions.h"
#include "tests/editor/main_window_fixture.h"

// The property editors and the catalogue combo above the item list.
namespace {

using namespace main_window_test;

// Adds user-style input helpers to the shown-window fixture, so the window's own handlers run
// instead of only the widget state changing.
class EditorsTest : public ShownWindowTest
{
protected:
    // The user picks entry INDEX of COMBO.
    static void choose(QComboBox *combo, int index)
    {
        // In Qt, setCurrentIndex alone does not emit activated. Emitting it by hand runs the
        // window's handler just as a user's pick would.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // Sends one key press per character to the combo's line edit, so the window's search runs
    // after each keystroke as it does while typing.
    void typeIntoCatalogue(const QString &text)
    {
        QLineEdit *edit = w->cmbItems->lineEdit();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }
};

TEST_F(EditorsTest, TheEditorsStartWithTheirStoredValues)
{
    struct Spin
    {
        QSpinBox *edit;
        int min, max, value;
    };
    // Each spin's expected minimum, maximum and starting value. The tab height allows only up to
    // 499, half the 999 of the other sizes.
    const Spin spins[] = {{w->speWidth, 1, 999, 15},     {w->speHeight, 1, 999, 6},      {w->speTABHeight, 1, 499, 2},
                          {w->speLEDX, 0, 100, 80},      {w->speLEDY, 0, 100, 76},       {w->speLEDWidth, 0, 100, 10},
                          {w->speLEDHeight, 0, 100, 10}, {w->speBlockWidth, 1, 999, 10}, {w->speBlockHeight, 1, 999, 10}};
    for (const Spin &s : spins) {
        // Names the failing spin in the output, since every case shares one loop.
        SCOPED_TRACE(s.edit->objectName().toStdString());
        EXPECT_EQ(s.edit->minimum(), s.min);
        EXPECT_EQ(s.edit->maximum(), s.max);
        EXPECT_EQ(s.edit->value(), s.value);
        EXPECT_EQ(s.edit->singleStep(), 1);
    }
    EXPECT_TRUE(w->chbTAB->isChecked());
    EXPECT_EQ(w->cmbTABCount->currentText().toStdString(), "1");
    EXPECT_EQ(w->cmbDot->currentText().toStdString(), "White small dots");
    EXPECT_EQ(w->speItemLEDX->maximum(), 100);

    // Tab rows off disables their editors.
    w->chbTAB->click();
    // With the tab checkbox cleared, the tab height and tab count editors and their labels must
    // all be disabled.
    for (QWidget *control : std::initializer_list<QWidget *>{w->speTABHeight, w->lblTABHeight, w->cmbTABCount,
                                                             w->lblTABCount})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    w->chbTAB->click();
    EXPECT_TRUE(w->speTABHeight->isEnabled());
}

TEST_F(EditorsTest, AnItemWithOneSubItemDisablesTheSubItemEditors)
{
    // For a row with a single sub-item, each sub-item combo offers only "1" and is disabled, and
    // so is the Default action.
    load(rowSingle);
    for (QComboBox *combo : {w->cmbItemWidth, w->cmbItemHeight, w->cmbItemIndex, w->cmbItemCount}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        ASSERT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->itemText(0).toStdString(), "1");
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_FALSE(combo->isEnabled());
    }
    EXPECT_FALSE(w->actItemDefault->Enabled());
    EXPECT_EQ(w->cmbItems->currentIndex(), entrySingle);

    // The slider row's Max of 4 gives the count combo four entries and re-enables the editors.
    load(rowSlider);
    EXPECT_TRUE(w->cmbItemCount->isEnabled());
    EXPECT_EQ(w->cmbItemCount->count(), 4);
    EXPECT_TRUE(w->actItemDefault->Enabled());
}

TEST_F(EditorsTest, TheSubItemCombosShapeTheCurrentItem)
{
    load(rowSlider);  // Max 4, 1 x 2
    const TItem before = *w->Item(rowSlider);
    w->NeedRepaint = false;
    // Index 2 means W 3. The counts track W×H capped at Max 4: 3×2=6 gives 4, 1×2 gives 2 and 1×4
    // gives 4.
    choose(w->cmbItemWidth, 2);
    EXPECT_EQ(w->Item(rowSlider)->W, 3);
    EXPECT_EQ(w->Item(rowSlider)->Count, 4);
    EXPECT_EQ(w->cmbItemCount->currentText().toStdString(), "4");
    EXPECT_TRUE(w->NeedRepaint);
    choose(w->cmbItemWidth, 0);
    EXPECT_EQ(w->Item(rowSlider)->Count, 2);
    EXPECT_EQ(w->cmbItemCount->currentText().toStdString(), "2");
    choose(w->cmbItemHeight, 3);
    EXPECT_EQ(w->Item(rowSlider)->H, 4);
    EXPECT_EQ(w->Item(rowSlider)->Count, 4);
    choose(w->cmbItemIndex, 1);
    EXPECT_EQ(w->Item(rowSlider)->Sub, 2);
    choose(w->cmbItemCount, 0);
    EXPECT_EQ(w->Item(rowSlider)->Count, 1);
    EXPECT_TRUE(w->Modified);
    EXPECT_NE(*w->Item(rowSlider), before);

    // Loading never changes an item, not even one whose values lie beyond Max.
    TItem *p = w->Item(rowSlider);
    // Count 9 is above Max and W 0 is below 1, so neither has a combo entry. Loading must leave
    // both combos at -1 rather than clamp the item.
    p->Count = 9;
    p->W = 0;
    const TItem odd = *p;
    w->Modified = false;
    load(rowSlider);
    EXPECT_EQ(*p, odd);
    EXPECT_FALSE(w->Modified);
    EXPECT_EQ(w->cmbItemCount->currentIndex(), -1);
    EXPECT_EQ(w->cmbItemWidth->currentIndex(), -1);
    // Sub stays 2 from the earlier choice, so the index combo shows entry 1.
    EXPECT_EQ(w->cmbItemIndex->currentIndex(), 1);

    // Without a current row the combos write nothing.
    const TItem kept = *p;
    // Without a current row there is no item to write, so picking a width must leave the item
    // untouched.
    w->chlMain->setCurrentRow(-1);
    choose(w->cmbItemWidth, 1);
    EXPECT_EQ(*p, kept);
}

TEST_F(EditorsTest, ChoosingItemCopiesTheShownItemLedValues)
{
    TItem *earlier = w->Item(rowVolumeSlider);
    earlier->ItemLED = true;
    earlier->LedX = 30;
    earlier->LedY = 40;
    earlier->LedW = 10;
    earlier->LedH = 10;
    load(rowVolumeSlider);
    EXPECT_TRUE(w->rdbItemLED->isChecked());
    EXPECT_EQ(w->speItemLEDX->value(), 30);
    EXPECT_TRUE(w->speItemLEDX->isEnabled());
    EXPECT_FALSE(w->speLEDX->isEnabled());
    EXPECT_FALSE(w->lblLED5->isEnabled());

    TItem *p = w->Item(rowSlider);
    ASSERT_FALSE(p->ItemLED);
    const TItem before = *p;
    load(rowSlider);
    // Loading a row without its own LED does not reload the item LED spins. They still show 30,
    // 40, 10, 10 from the Volume Slider row.
    EXPECT_EQ(*p, before);  // the spin edits keep the earlier item's values
    EXPECT_TRUE(w->rdbLED->isChecked());
    EXPECT_EQ(w->speItemLEDY->value(), 40);
    EXPECT_FALSE(w->speItemLEDX->isEnabled());
    EXPECT_FALSE(w->lblItemLED3->isEnabled());
    EXPECT_TRUE(w->speLEDX->isEnabled());

    // Switching to item LED copies the values the spins show into the item, so the row takes the
    // earlier row's numbers.
    w->rdbItemLED->click();
    EXPECT_TRUE(p->ItemLED);
    EXPECT_EQ((std::vector<int>{p->LedX, p->LedY, p->LedW, p->LedH}), (std::vector<int>{30, 40, 10, 10}));
    EXPECT_TRUE(w->speItemLEDX->isEnabled());
    EXPECT_TRUE(w->lblItemLED5->isEnabled());
    // The item editors write at once; Global keeps the values but drops the flag.
    w->speItemLEDWidth->setValue(25);
    EXPECT_EQ(p->LedW, 25);
    w->rdbLED->click();
    EXPECT_FALSE(p->ItemLED);
    EXPECT_EQ(p->LedW, 25);
    EXPECT_TRUE(w->Modified);
}

TEST_F(EditorsTest, AnItemWithoutLedsEnablesOnlyTheGlobalEditorsAndOnlyWithPreview)
{
    load(rowDark);
    auto enabled = [&](std::initializer_list<QWidget *> controls) {
        std::string s;
        for (QWidget *c : controls)
            s += c->isEnabled() ? '1' : '0';
        return s;
    };
    auto all = [&] {
        return enabled({w->rdbLED, w->rdbItemLED, w->speLEDX, w->speLEDY, w->speLEDWidth, w->speLEDHeight,
                        w->speItemLEDX, w->speItemLEDY, w->speItemLEDWidth, w->speItemLEDHeight, w->lblLED1,
                        w->lblItemLED1});
    };
    EXPECT_EQ(all(), "000000000000");
    w->actPreview->Execute();
    EXPECT_TRUE(w->actPreview->Checked());
    // In control order: the global radio, all four global spins and the global label are enabled.
    // The item radio, the item spins and the item label stay disabled.
    EXPECT_EQ(all(), "101111000010");
    w->actPreview->Execute();
    EXPECT_FALSE(w->actPreview->Checked());
    EXPECT_EQ(all(), "000000000000");
}

TEST_F(EditorsTest, TypingSearchesTheCatalogueFirstByBeginningThenAnywhere)
{
    w->chlMain->setFocus();
    load(rowVolumeSlider);
    ASSERT_EQ(w->cmbItems->currentIndex(), entryVolumeSlider);
    QLineEdit *edit = w->cmbItems->lineEdit();

    // The whole text is selected first, so the typing replaces it instead of appending to it.
    edit->selectAll();
    typeIntoCatalogue(QStringLiteral("sli"));
    EXPECT_EQ(w->cmbItems->currentIndex(), entrySlider);
    // The search only moves the current index. The edit keeps the typed text, with the cursor
    // after it and no completion selected.
    EXPECT_EQ(w->cmbItems->currentText().toStdString(), "sli");
    EXPECT_EQ(edit->cursorPosition(), 3);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_TRUE(w->actItemAdd->Enabled());

    edit->selectAll();
    // Upper case finds the same entry, so the match ignores case.
    typeIntoCatalogue(QStringLiteral("SLI"));
    EXPECT_EQ(w->cmbItems->currentIndex(), entrySlider);
    EXPECT_EQ(w->cmbItems->currentText().toStdString(), "SLI");

    // No entry begins with the text: the typing leaves none selected, and the
    // first that contains it is chosen.
    edit->selectAll();
    // No entry begins with "lid", so the first entry containing it, Volume Slider, is chosen.
    typeIntoCatalogue(QStringLiteral("lid"));
    EXPECT_EQ(w->cmbItems->currentIndex(), entryVolumeSlider);
    EXPECT_EQ(w->cmbItems->currentText().toStdString(), "lid");

    // With no entry selected, also a text some entry begins with.
    w->cmbItems->setCurrentIndex(-1);
    // Calling cmbItemsChange directly with no current entry trims the leading spaces to "sli". It
    // picks the first entry containing the text, Volume Slider, ahead of Slider, which begins with
    // it.
    w->cmbItems->setEditText(QStringLiteral("  sli"));
    w->cmbItemsChange();
    EXPECT_EQ(w->cmbItems->currentIndex(), entryVolumeSlider);
    EXPECT_EQ(w->cmbItems->currentText().toStdString(), "sli");

    // Nothing found: the selection stays as the typing left it, and Add
    // follows it.
    edit->selectAll();
    typeIntoCatalogue(QStringLiteral("xyz"));
    EXPECT_EQ(w->cmbItems->currentIndex(), -1);
    EXPECT_EQ(w->cmbItems->currentText().toStdString(), "xyz");
    // With no entry found, Add is disabled, and the search alone never marks the document
    // modified.
    EXPECT_FALSE(w->actItemAdd->Enabled());
    EXPECT_FALSE(w->Modified);
}

TEST_F(EditorsTest, ChoosingAnEntryKeepsItAndASeparatorDisablesAdd)
{
    // Add is disabled for the Leds and Buttons entries and enabled for Dark.
    choose(w->cmbItems, entryLeds);
    EXPECT_EQ(w->cmbItems->currentIndex(), entryLeds);
    EXPECT_FALSE(w->actItemAdd->Enabled());
    // The chosen entry stays, although its text begins an earlier one.
    choose(w->cmbItems, entryDark);
    EXPECT_EQ(w->cmbItems->currentIndex(), entryDark);
    EXPECT_TRUE(w->actItemAdd->Enabled());
    choose(w->cmbItems, entryButtons);
    EXPECT_FALSE(w->actItemAdd->Enabled());
    // Loading an item brings the combo, and Add with it, in step.
    load(rowDark);
    EXPECT_EQ(w->cmbItems->currentIndex(), entryDark);
    EXPECT_TRUE(w->actItemAdd->Enabled());

    // Closing the list up shows the chosen entry's text and goes to the list.
    w->cmbItems->lineEdit()->selectAll();
    typeIntoCatalogue(QStringLiteral("sing"));
    // Closing the list up replaces the typed "sing" with the full text of the entry the search
    // chose.
    w->cmbItemsCloseUp();
    EXPECT_EQ(w->cmbItems->currentText().toStdString(), "Single");
}

} // namespace
