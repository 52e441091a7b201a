/*
 * Tests of the LED commands on the shown window. Storing copies the global or item LED editors, or
 * the two colour panels, into the window's Stored fields, and the store steps checked here leave
 * Modified false. Restoring writes those fields back into the editors, the panels or the current
 * item, and sets Modified and NeedRepaint. The colour panels ask the scripted dialogs for a
 * colour, starting from the panel's own, and a cancelled request leaves both the panel and the
 * flag as they were.
 */
#include <string>

#include <QSpinBox>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "editor/model/item.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "tests/editor/main_window_fixture.h"

// The LED commands: storing and restoring positions and colours, the colour
// panels, and the preview's Show Name.
namespace {

using namespace main_window_test;

using LedTest = ShownWindowTest;

TEST_F(LedTest, RestoringColoursBringsBackTheStoredPairAndMarksTheSkinModified)
{
    ASSERT_EQ(ControlColor(w->pnlLEDColor1), clRed);
    ASSERT_EQ(ControlColor(w->pnlLEDColor2), clLime);
    w->actLEDStoreColor->Execute();
    // The stored pair is copied from the panels as they stand, the red and lime a fresh window
    // starts with.
    EXPECT_EQ(w->StoredColor1, clRed);
    EXPECT_EQ(w->StoredColor2, clLime);
    EXPECT_FALSE(w->Modified);

    const std::string skin = path("Other.Skin");
    writeFile(skin, "; Pellix Skin file\n32 20 0 1 50 50 10 10 16711680 65535\n7 4 1 2 4 0 0 8 4 1\n");
    // Opening a skin replaces the panel colours with its own, so the restore below has something
    // to undo.
    w->Open(skin);
    EXPECT_EQ(ControlColor(w->pnlLEDColor1), clBlue);
    w->NeedRepaint = false;
    // The pair stored before the Open comes back, so the stored fields outlive loading another
    // document.
    w->actLEDRestoreColor->Execute();
    EXPECT_EQ(ControlColor(w->pnlLEDColor1), clRed);
    EXPECT_EQ(ControlColor(w->pnlLEDColor2), clLime);
    EXPECT_TRUE(w->Modified);
    EXPECT_TRUE(w->NeedRepaint);
}

TEST_F(LedTest, RestoringPositionsAlwaysMarksTheSkinModified)
{
    w->speLEDX->setValue(33);
    // Modified is cleared after the X editor is set, so the store that follows is seen to leave
    // the flag alone.
    w->Modified = false;
    w->actLEDStoreGlobal->Execute();
    EXPECT_EQ(w->StoredGlobalLed.X, 33);
    EXPECT_EQ(w->StoredGlobalLed.Y, 76);
    EXPECT_FALSE(w->Modified);
    // The restore sets Modified even though the values equal those the editors already hold.
    w->actLEDRestoreGlobal->Execute();
    EXPECT_TRUE(w->Modified);
    EXPECT_EQ(w->speLEDX->value(), 33);

    // The item rectangle goes into the current item, its flag left alone.
    w->Modified = false;
    // Set directly rather than through a store, so only the restore path is under test.
    w->StoredItemLed = {20, 76, 15, 10};
    load(rowSlider);
    TItem *p = w->Item(rowSlider);
    ASSERT_FALSE(p->ItemLED);
    const TItem before = *p;
    w->actLEDRestoreItem->Execute();
    EXPECT_TRUE(w->Modified);
    EXPECT_FALSE(p->ItemLED);
    EXPECT_EQ(p->LedX, 20);
    EXPECT_EQ(p->LedW, 15);
    EXPECT_EQ(p->LedY, before.LedY);  // unchanged editors write nothing
    EXPECT_EQ(p->LedH, before.LedH);

    w->speItemLEDY->setValue(50);
    // Storing reads the item editors: the new Y of 50 is taken, while X keeps the 20 that the
    // restore put there.
    w->actLEDStoreItem->Execute();
    EXPECT_EQ(w->StoredItemLed.Y, 50);
    EXPECT_EQ(w->StoredItemLed.X, 20);
}

TEST_F(LedTest, TheColourDialogStartsFromThePanelAndACancelChangesNothing)
{
    // The next colour request is answered with Cancel; the handler is called with the second panel
    // as its sender, so the request starts from that panel's lime.
    dialogs.Cancel();
    w->pnlLEDColor1Click(w->pnlLEDColor2);
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Kind, dkColor);
    EXPECT_EQ(dialogs.Requests[0].Color, clLime);
    EXPECT_EQ(ControlColor(w->pnlLEDColor2), clLime);
    EXPECT_FALSE(w->Modified);

    // A click on a panel, answered with a colour.
    dialogs.ChooseColor(clNavy);
    w->NeedRepaint = false;
    // A real mouse click on the first panel reaches the same handler, and this time the dialog is
    // seeded with the panel's red.
    click(w->pnlLEDColor1);
    ASSERT_EQ(dialogs.Requests.size(), 2u);
    EXPECT_EQ(dialogs.Requests[1].Color, clRed);
    EXPECT_EQ(ControlColor(w->pnlLEDColor1), clNavy);
    EXPECT_TRUE(w->Modified);
    EXPECT_TRUE(w->NeedRepaint);
    EXPECT_EQ(w->dlgColor->CustomColors.size(), 20u);
    EXPECT_EQ(w->dlgColor->CustomColors.back(), clMedGray);
}

// Show Name changes only the preview: the action toggles and asks for a repaint, while Modified
// stays false.
TEST_F(LedTest, ShowNameOnlyAsksForARepaint)
{
    EXPECT_TRUE(w->actPreviewText->Checked());
    w->NeedRepaint = false;
    w->actPreviewText->Execute();
    EXPECT_FALSE(w->actPreviewText->Checked());
    EXPECT_TRUE(w->NeedRepaint);
    EXPECT_FALSE(w->Modified);
}

} // namespace
