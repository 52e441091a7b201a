/*
 * Tests the main window's item-list commands against a six-line catalogue: adding, adding all,
 * refilling rows, checking, selecting all, copying, pasting, deleting, cutting, duplicating,
 * restoring defaults and sorting. Each test starts from a new window whose program folder holds
 * that catalogue, and the clipboard is reset to "untouched". Helpers write the rows and the
 * selection as short strings, so a list state is checked with one string compare. Tests pick a
 * combo entry, set the current and selected rows, script dialog replies, run an action and then
 * check rows, selection, records and the Modified and NeedRepaint flags.
 */
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "editor/model/clipboard.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "tests/editor/main_window_fixture.h"

namespace {

// Combo entries: 0 "Pads" (separator), 1 Pads, 2 Volume, 3 "Knobs"
// (separator), 4 knobs, 5 Skin Main. The item list starts with Pads (checked,
// it has a rectangle), Volume, knobs and Skin Main, row 0 current.
const char *const kCatalogue = "-: Pads\n"
                               "5: Pads: 16, 4, 4, 2, 12, 10, 16, 16\n"
                               "7: Volume\n"
                               "-: Knobs\n"
                               "9: knobs: 4, 2, 2\n"
                               "1: Skin Main: 1, 1, 1\n";

// Indices into cmbItems as laid out in the catalogue comment above; entry 0, the first separator,
// and entry 5, Skin Main, have no constant.
constexpr int kPadsEntry = 1, kVolumeEntry = 2, kSeparatorEntry = 3, kKnobsEntry = 4;

// Goes through the application clipboard, so SetUp resets it to "untouched" and a command that
// writes nothing can be told from one that does.
void setClipboard(const std::string &text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }
std::string clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }

class ItemCommandsTest : public ::testing::Test
{
protected:
    // Each test gets its own window over kCatalogue; a test that needs another catalogue calls
    // create again.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        create(kCatalogue);
        // The two separator lines give no rows, so the four other catalogue lines give four rows.
        ASSERT_EQ(w->ItemCount(), 4);
        setClipboard("untouched");
    }

    // A new window over CATALOGUE in a program folder of its own.
    void create(const std::string &catalogue)
    {
        // The old window is destroyed before the catalogue is rewritten and a new window reads it.
        w.reset();
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the window is built; binary mode keeps the bytes as given.
        std::ofstream(dir.filePath(QStringLiteral("tarvik.lst")).toStdString(), std::ios::binary) << catalogue;
        TfrmMain::TStartup startup;
        // The program path lies in the same folder as tarvik.lst written above.
        startup.ProgramPath = dir.filePath(QStringLiteral("pellix-skin-editor")).toStdString();
        w = std::make_unique<TfrmMain>(startup);
    }

    // The rows as "text" with "*" for a check mark, separated by ", ".
    std::string rows() const
    {
        std::string s;
        // With Pads checked this gives "Pads*, Volume, knobs, Skin Main".
        for (int row = 0; row < w->ItemCount(); ++row)
            s += (row ? ", " : "") + w->chlMain->ItemText(row) + (w->ItemChecked(row) ? "*" : "");
        return s;
    }

    // The current row and the selected rows, as "current: selected ...".
    std::string selection() const
    {
        // For current row 2 with rows 0 and 3 selected this gives "2: 0 3"; with no current row
        // and nothing selected, "-1:".
        std::string s = std::to_string(w->chlMain->currentRow()) + ":";
        for (int row = 0; row < w->ItemCount(); ++row)
            if (w->chlMain->IsSelected(row))
                s += " " + std::to_string(row);
        return s;
    }

    // Sets the current row (-1 for none) and the selected rows.
    void select(int current, std::vector<int> selected = {})
    {
        // Clearing first leaves only the rows listed in SELECTED selected.
        w->chlMain->clearSelection();
        // NoUpdate makes a row current without selecting it, so the current row and the selection
        // are set apart; -1 sets an invalid index, which leaves no current row.
        if (current >= 0)
            w->chlMain->setCurrentRow(current, QItemSelectionModel::NoUpdate);
        else
            w->chlMain->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        for (int row : selected)
            w->chlMain->SetSelected(row, true);
    }

    void chooseEntry(int entry)
    {
        // With signals blocked only the combo's index changes; the window's handlers for the
        // change do not run.
        const QSignalBlocker blocker(w->cmbItems);
        w->cmbItems->setCurrentIndex(entry);
    }

    void clearFlags()
    {
        // Lowering both flags lets a later check show that the command under test raised them.
        w->Modified = false;
        w->NeedRepaint = false;
    }

    // Members are destroyed in reverse order, so the window goes before the dialog script and
    // before the folder is removed.
    QTemporaryDir dir;
    TScriptedDialogs dialogs;
    std::unique_ptr<TfrmMain> w;
};

TEST_F(ItemCommandsTest, AddItemInsertsACopyAfterTheCurrentRow)
{
    w->RemoveAll();
    chooseEntry(kVolumeEntry);
    w->actItemAdd->Execute();  // no current row: at row 0
    chooseEntry(kPadsEntry);
    w->actItemAdd->Execute();
    chooseEntry(kKnobsEntry);
    // Row 0 is current, so knobs goes in at row 1, ahead of Pads, and becomes the current and only
    // selected row.
    select(0);
    w->actItemAdd->Execute();
    EXPECT_EQ(rows(), "Volume, knobs, Pads");  // unchecked, even Pads with its rectangle
    EXPECT_EQ(selection(), "1: 1");
    EXPECT_EQ(*w->Item(2), *w->CatalogueItem(kPadsEntry));
    // The row holds an equal record that is a distinct object, not the catalogue's own item.
    EXPECT_NE(w->Item(2), w->CatalogueItem(kPadsEntry));
    EXPECT_TRUE(dialogs.Requests.empty());

    // A separator entry, or none, adds nothing.
    for (int entry : {kSeparatorEntry, -1}) {
        chooseEntry(entry);
        // Calls the handler directly, not through the action; the list stays at three rows.
        w->actItemAddExecute();
        EXPECT_EQ(w->ItemCount(), 3);
    }
}

TEST_F(ItemCommandsTest, AddItemShowsTheEntryTextNotWhatWasTypedToFindIt)
{
    w->RemoveAll();
    chooseEntry(kKnobsEntry);
    {
        const QSignalBlocker blocker(w->cmbItems);
        // The typed text "kno" replaces the edit text while entry 4 stays chosen; the new row
        // takes the entry's text.
        w->cmbItems->setEditText(QStringLiteral("kno"));
    }
    w->actItemAdd->Execute();
    EXPECT_EQ(rows(), "knobs");
}

TEST_F(ItemCommandsTest, AddItemOfATypeTheListHoldsAsksFirst)
{
    chooseEntry(kKnobsEntry);
    // Rows 0 and 3 are selected so that the test can see them dropped once the question is
    // answered.
    select(0, {0, 3});
    w->Drawing = true;
    dialogs.Reply(mrNo);
    w->actItemAdd->Execute();
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Text, "Item \"knobs\" is exists!\nDo you want to add it again?");
    EXPECT_EQ(dialogs.Requests[0].DlgType, mtWarning);
    EXPECT_EQ(dialogs.Requests[0].Buttons, TMsgDlgButtons({mbYes, mbNo}));
    EXPECT_FALSE(w->Drawing);  // the rectangle being drawn is dropped
    EXPECT_EQ(w->ItemCount(), 4);
    // After No, the existing knobs row is the current and only selected row, and the earlier
    // selection is gone.
    EXPECT_EQ(selection(), "2: 2");  // the existing row became current

    dialogs.Reply(mrYes);
    // After Yes the copy goes in after current row 2, at row 3.
    w->actItemAdd->Execute();
    EXPECT_EQ(rows(), "Pads*, Volume, knobs, knobs, Skin Main");
    EXPECT_EQ(selection(), "3: 3");
}

TEST_F(ItemCommandsTest, AddAllAppendsEachMissingCodeOnce)
{
    // The extra line repeats Volume's code 7; Add all appends once per code, so "Volume again"
    // never appears.
    create(std::string(kCatalogue) + "7: Volume again\n");
    w->RemoveAll();
    chooseEntry(kKnobsEntry);
    w->actItemAdd->Execute();
    select(-1);
    w->actItemAddAll->Execute();
    // knobs was already present; Pads, Volume and Skin Main follow in catalogue order.
    EXPECT_EQ(rows(), "knobs, Pads, Volume, Skin Main");
    EXPECT_EQ(selection(), "0: 0");  // no current row: the first becomes current

    // Nothing is missing now: the count and the current row stay as they were.
    select(2);
    w->actItemAddAll->Execute();
    EXPECT_EQ(w->ItemCount(), 4);
    EXPECT_EQ(w->chlMain->currentRow(), 2);
}

TEST_F(ItemCommandsTest, RefillingTheListKeepsNoStaleRowsAndItemsKeepTheirPlace)
{
    auto named = [](const std::string &name, bool active) {
        TItem item;
        item.Name = name;
        item.Active = active;
        return item;
    };
    // Clearing forgets the current row and the selection, and says so.
    select(2, {0, 3});
    clearFlags();
    w->RemoveAll();
    EXPECT_EQ(w->ItemCount(), 0);
    EXPECT_EQ(selection(), "-1:");
    EXPECT_TRUE(w->NeedRepaint);

    // A batch into the empty list starts afresh; one into a list with rows
    // keeps the current row, the selection and every item where it is.
    w->AppendItemRows({named("a", true), named("b", false), named("c", true)});
    EXPECT_EQ(rows(), "a*, b, c*");
    EXPECT_EQ(selection(), "-1:");
    select(1, {0});
    // Kept so that later checks show the record is the same object, not a copy.
    const TItem *b = w->Item(1);
    w->AppendItemRows({named("d", false)});
    EXPECT_EQ(rows(), "a*, b, c*, d");
    EXPECT_EQ(selection(), "1: 0");
    EXPECT_EQ(w->Item(1), b);

    // Rows removed from a batch or inserted singly move the others, not
    // their items.
    w->DeleteItemRow(0);
    // Removing row 0 moves the current row from 1 to 0 and drops row 0's selection.
    EXPECT_EQ(selection(), "0:");
    // Inserting at row 0 moves the current row back to 1, and b's record stays at row 1.
    w->InsertItemRow(0, std::make_unique<TItem>(named("e", true)), "e", true);
    EXPECT_EQ(rows(), "e*, b, c*, d");
    EXPECT_EQ(w->Item(1), b);
    EXPECT_EQ(selection(), "1:");

    // Past the last row there is nothing.
    EXPECT_EQ(w->Item(4), nullptr);
    // Queries past the last row give null, false, empty text and an empty rectangle.
    EXPECT_FALSE(w->ItemChecked(4));
    EXPECT_TRUE(w->chlMain->ItemText(4).empty());
    EXPECT_TRUE(w->chlMain->RowRect(4).isEmpty());
}

TEST_F(ItemCommandsTest, CheckAndUncheckActOnTheSelectedAndTheCurrentRows)
{
    // The current row 1 and the selected rows 2 and 3 are checked; row 0 already was.
    select(1, {2, 3});
    clearFlags();
    w->actItemCheck->Execute();
    EXPECT_EQ(rows(), "Pads*, Volume*, knobs*, Skin Main*");
    // Volume has no rectangle in the catalogue, yet it is made active all the same.
    EXPECT_TRUE(w->Item(1)->Active);  // also without a placed rectangle
    EXPECT_TRUE(w->Modified);
    EXPECT_TRUE(w->NeedRepaint);

    // With no current row only the selected rows 0 and 2 are unchecked.
    select(-1, {0, 2});
    w->actItemUncheck->Execute();
    EXPECT_EQ(rows(), "Pads, Volume*, knobs, Skin Main*");
    EXPECT_FALSE(w->Item(0)->Active);
    EXPECT_TRUE(w->Item(1)->Active);

    // With nothing to act on the flags are raised all the same.
    select(-1);
    // No current row and no selection, yet Modified and NeedRepaint are raised.
    clearFlags();
    w->actItemUncheck->Execute();
    EXPECT_EQ(rows(), "Pads, Volume*, knobs, Skin Main*");
    EXPECT_TRUE(w->Modified);
    EXPECT_TRUE(w->NeedRepaint);
}

TEST_F(ItemCommandsTest, SelectAllTogglesAndKeepsTheCurrentRow)
{
    select(1);
    clearFlags();
    w->actSelectAll->Execute();
    EXPECT_EQ(selection(), "1: 0 1 2 3");
    EXPECT_TRUE(w->NeedRepaint);
    w->actSelectAll->Execute();  // everything selected: only the current row stays
    EXPECT_EQ(selection(), "1: 1");

    // A partial selection with no current row is first completed and then fully cleared.
    select(-1, {2});
    w->actSelectAll->Execute();
    EXPECT_EQ(selection(), "-1: 0 1 2 3");
    w->actSelectAll->Execute();
    EXPECT_EQ(selection(), "-1:");

    w->RemoveAll();
    clearFlags();
    w->actSelectAll->Execute();
    EXPECT_EQ(selection(), "-1:");
    EXPECT_TRUE(w->NeedRepaint);
    // On an empty list NeedRepaint is raised but Modified is not.
    EXPECT_FALSE(w->Modified);
}

TEST_F(ItemCommandsTest, CopyPutsTheAffectedRowsOnTheClipboard)
{
    // Current row 2 and selected row 0 are copied in row order, 0 before 2.
    select(2, {0});
    w->actItemCopy->Execute();
    EXPECT_EQ(clipboard(), ClipboardText({w->Item(0), w->Item(2)}));
    // The text starts with the "Quandrel Tarvik: " marker, and entries of the form "name (values)"
    // are joined by " ,".
    EXPECT_EQ(clipboard().rfind("Quandrel Tarvik: Pads (-1 5 16 4 4 16 4 4 2 12 10 16 1 0 0 0 10 10 16) ,knobs (", 0),
              0u);

    select(-1);
    setClipboard("untouched");
    w->actItemCopy->Execute();
    // With no affected row the clipboard keeps its text.
    EXPECT_EQ(clipboard(), "untouched");
}

TEST_F(ItemCommandsTest, PasteAddAppendsTheEntriesFromTheLastToTheFirst)
{
    // Volume is made checked, active and given X2 3, so the paste can be seen to carry them.
    w->SetItemChecked(1, true);
    w->Item(1)->Active = true;
    w->Item(1)->X2 = 3;
    select(0, {0, 1});
    w->actItemCopy->Execute();
    // This change comes after the copy, so the pasted Pads is still active.
    w->Item(0)->Active = false;  // the clipboard still says Pads is active
    clearFlags();
    // The two entries go at the end, last first: Volume at row 4, Pads at row 5. Both are selected
    // and current row 0 stays.
    w->actItemPasteAdd->Execute();
    EXPECT_EQ(rows(), "Pads*, Volume*, knobs, Skin Main, Volume*, Pads*");
    EXPECT_EQ(selection(), "0: 4 5");
    EXPECT_EQ(w->Item(4)->X2, 3);
    EXPECT_TRUE(w->Item(5)->Active);
    TItem pads = *w->Item(0);
    pads.Active = true;
    EXPECT_EQ(*w->Item(5), pads);
    EXPECT_TRUE(w->Modified);
    EXPECT_TRUE(w->NeedRepaint);

    // A new record takes zero and false where the entry gives no value; the
    // check mark is set unless the first value says otherwise.
    setClipboard("Quandrel Tarvik: Odd (x 42) ,Off (0 43 2)");
    w->actItemPasteAdd->Execute();
    // Last first again: Off at row 6, unchecked by its first value 0; Odd at row 7, checked
    // because "x" is not such a value. Odd has only code 42 and its name set, and Off's third
    // value 2 becomes Max.
    EXPECT_EQ(rows(), "Pads*, Volume*, knobs, Skin Main, Volume*, Pads*, Off, Odd*");
    TItem odd;
    odd.Name = "Odd";
    odd.Code = 42;
    EXPECT_EQ(*w->Item(7), odd);
    EXPECT_EQ(w->Item(6)->Max, 2);
}

TEST_F(ItemCommandsTest, PastedMaxAboveTheBoundIsClampedWithOneWarning)
{
    setClipboard("Quandrel Tarvik: Big (-1 5 2147483647 2 2 4 2 2 0 0 4 2 1 0 0 0 10 10 0) ,"
                 "Bigger (-1 9 5000000 2 2 4 2 2 0 0 4 2 1 0 0 0 10 10 0)");
    w->actItemPasteAdd->Execute();
    // Four rows plus the two pasted ones make six.
    ASSERT_EQ(w->ItemCount(), 6);
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].DlgType, mtWarning);
    EXPECT_EQ(dialogs.Requests[0].Text,
              "The pasted text gives 2 items more than the 4096 sub-items an item may have; each gets 4096 "
              "sub-items:\nentry 1, Big: 2147483647 sub-items\nentry 2, Bigger: 5000000 sub-items");
    // Each clamped row, once clicked, fills cmbItemIndex with kMaxSubItems entries.
    for (int row : {4, 5}) {
        EXPECT_EQ(w->Item(row)->Max, kMaxSubItems);
        select(row);
        w->chlMainClick();
        EXPECT_EQ(w->cmbItemIndex->count(), kMaxSubItems);
    }
}

TEST_F(ItemCommandsTest, PasteUpdateFillsExistingRowsOnceEach)
{
    // Two rows of code 9 swap their values; code 7 updates Volume in place
    // (its row text stays); code 77 is new and is appended.
    w->Item(1)->X1 = 1;
    // Distinct X1 values 1 and 2, and later 4, let the test trace which entry filled which row.
    w->Item(2)->X1 = 2;
    chooseEntry(kKnobsEntry);
    // Answers the "add it again" question asked for the second knobs.
    dialogs.Reply(mrYes);
    select(3);
    w->actItemAdd->Execute();  // a second knobs at row 4
    w->Item(4)->X1 = 4;
    // Copies the knobs rows 2 and 4, which have X1 2 and 4.
    select(2, {4});
    w->actItemCopy->Execute();
    TItem volume = *w->Item(1);
    volume.Name = "Loudness";
    volume.X1 = 11;
    volume.Count = 0;
    TItem fresh;
    fresh.Code = 77;
    fresh.Name = "Fresh";
    // The clipboard now holds the two knobs entries, Volume's code under the name Loudness, and
    // the new code 77.
    setClipboard(clipboard() + " ," + ClipboardEntry(volume) + " ," + ClipboardEntry(fresh));
    clearFlags();
    // The rows that were filled, 1, 2 and 4, and the appended row 5 are selected, and current row
    // 2 stays; knobs entries fill rows 2 and 4 with each other's X1, and Volume keeps its row
    // text.
    w->actItemPasteUpdate->Execute();
    EXPECT_EQ(rows(), "Pads*, Volume, knobs, Skin Main, knobs, Fresh");
    EXPECT_EQ(selection(), "2: 1 2 4 5");
    EXPECT_EQ(w->Item(2)->X1, 4);
    EXPECT_EQ(w->Item(4)->X1, 2);
    EXPECT_EQ(*w->Item(1), volume);
    EXPECT_EQ(*w->Item(5), fresh);
    EXPECT_TRUE(w->Modified);
}

TEST_F(ItemCommandsTest, PasteOfForeignOrEmptyTextChangesNothingOrOnlyTheSelection)
{
    const std::string entry = " (-1 5 16 4 4 16 4 4 2 12 10 16 1 0 0 0 10 10 16)";
    // A lower-case marker, no marker or an empty clipboard: neither paste changes rows, selection
    // or flags.
    for (const std::string &text : {"quandrel tarvik: Pads" + entry, "Pads" + entry, std::string()}) {
        SCOPED_TRACE(text);
        setClipboard(text);
        select(1, {2});
        clearFlags();
        w->actItemPasteAdd->Execute();
        w->actItemPasteUpdate->Execute();
        EXPECT_EQ(w->ItemCount(), 4);
        EXPECT_EQ(selection(), "1: 2");
        EXPECT_FALSE(w->Modified);
        EXPECT_FALSE(w->NeedRepaint);
    }
    // The marker with entries of no positive code only deselects.
    for (const char *text : {"Quandrel Tarvik: A (-1 0) ,B (-1 -5) ,C", "Quandrel Tarvik:", "Quandrel Tarvik"}) {
        SCOPED_TRACE(text);
        setClipboard(text);
        select(1, {2});
        clearFlags();
        // The marker with no usable entry clears the selection and asks for a repaint, but marks
        // nothing modified.
        w->actItemPasteUpdate->Execute();
        EXPECT_EQ(w->ItemCount(), 4);
        EXPECT_EQ(selection(), "1:");
        EXPECT_FALSE(w->Modified);
        EXPECT_TRUE(w->NeedRepaint);
    }
}

TEST_F(ItemCommandsTest, DeleteRemovesTheAffectedRowsAndKeepsTheCurrentPlace)
{
    select(1, {3});
    w->actItemDelete->Execute();
    EXPECT_EQ(rows(), "Pads*, knobs");
    // Deleting rows 1 and 3 leaves two rows; row 1, now knobs, is current and selected.
    EXPECT_EQ(selection(), "1: 1");  // row 1 again, now the last row

    select(-1);
    // Nothing affected: nothing is deleted.
    w->actItemDelete->Execute();
    EXPECT_EQ(rows(), "Pads*, knobs");
    EXPECT_EQ(selection(), "-1:");

    // No current row, both rows selected: the list empties.
    select(-1, {0, 1});
    w->actItemDelete->Execute();
    EXPECT_EQ(rows(), "");
    EXPECT_EQ(selection(), "-1:");
}

TEST_F(ItemCommandsTest, CutCopiesThenDeletes)
{
    select(0, {2});
    // Built before the cut removes the rows it names.
    const std::string expected = ClipboardText({w->Item(0), w->Item(2)});
    w->actItemCut->Execute();
    EXPECT_EQ(clipboard(), expected);
    EXPECT_EQ(rows(), "Volume, Skin Main");
    // Row 0, now Volume, is current and selected.
    EXPECT_EQ(selection(), "0: 0");
}

TEST_F(ItemCommandsTest, DuplicateAppendsCopiesOfTheAffectedRows)
{
    select(2, {1});
    clearFlags();
    // Duplicate copies the affected rows to the clipboard, then appends them last first, as Paste
    // add does: knobs at row 4, Volume at row 5, both selected.
    w->actItemDuplicate->Execute();
    EXPECT_EQ(rows(), "Pads*, Volume, knobs, Skin Main, knobs, Volume");
    EXPECT_EQ(selection(), "2: 4 5");
    EXPECT_EQ(*w->Item(4), *w->Item(2));
    EXPECT_EQ(clipboard(), ClipboardText({w->Item(1), w->Item(2)}));
    EXPECT_TRUE(w->Modified);

    // Nothing to copy: what the clipboard held is pasted again.
    select(-1);
    // The clipboard still holds the two entries from before, so they are appended again.
    w->actItemDuplicate->Execute();
    EXPECT_EQ(rows(), "Pads*, Volume, knobs, Skin Main, knobs, Volume, knobs, Volume");
}

TEST_F(ItemCommandsTest, RestoreDefaultsResetsTheShapeAndShowsIt)
{
    // Each combo gets entries "1" to "4" at index 3, so the reset can be seen.
    for (QComboBox *combo : {w->cmbItemWidth, w->cmbItemHeight, w->cmbItemIndex, w->cmbItemCount}) {
        combo->clear();
        combo->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
        combo->setCurrentIndex(3);
    }
    TItem &knobs = *w->Item(2);
    knobs.W = 1;
    knobs.H = 4;
    knobs.Count = 3;
    knobs.Sub = 2;
    knobs.DefH = 1;
    select(2);
    clearFlags();
    w->actItemDefaultExecute();
    EXPECT_EQ(knobs.W, 2);
    EXPECT_EQ(knobs.H, 1);
    EXPECT_EQ(knobs.Count, 2);
    EXPECT_EQ(knobs.Sub, 1);
    EXPECT_EQ(w->cmbItemWidth->currentIndex(), 1);
    EXPECT_EQ(w->cmbItemHeight->currentIndex(), 0);
    EXPECT_EQ(w->cmbItemIndex->currentIndex(), 0);
    // In each combo the index is the value minus one: W 2 gives index 1, H 1 gives index 0, Sub 1
    // gives index 0, Count 2 gives index 1.
    EXPECT_EQ(w->cmbItemCount->currentIndex(), 1);
    EXPECT_TRUE(w->NeedRepaint);
    EXPECT_TRUE(w->Modified);

    // Count is capped by Max; without a current row nothing happens.
    knobs.DefH = 3;
    w->actItemDefaultExecute();
    EXPECT_EQ(knobs.Count, 4);
    select(-1);
    knobs.W = 9;
    // No current row: W stays 9.
    w->actItemDefaultExecute();
    EXPECT_EQ(knobs.W, 9);
}

TEST_F(ItemCommandsTest, SortOrdersByTextIgnoringCaseAndKeepsMarksAndRecords)
{
    // Held to show that the record moves with its row.
    const TItem *volume = w->Item(1);
    w->SetItemChecked(1, true);
    select(1, {0, 2});
    clearFlags();
    w->actItemSort->Execute();
    // Case is ignored, so "knobs" sorts before "Pads"; the check marks move with their rows.
    EXPECT_EQ(rows(), "knobs, Pads*, Skin Main, Volume*");
    EXPECT_EQ(w->Item(3), volume);
    EXPECT_EQ(w->Item(0)->Code, 9);
    // Sorting leaves no current row and no selection.
    EXPECT_EQ(selection(), "-1:");
    EXPECT_TRUE(w->Modified);
    // The canvas no longer shows the rows selected before.
    EXPECT_TRUE(w->NeedRepaint);

    // Later rows go where their command puts them.
    chooseEntry(kPadsEntry);
    dialogs.Reply(mrYes);
    select(0);
    // Pads already exists, so Yes lets it in; the new Pads goes after current row 0, unchecked and
    // with no re-sort.
    w->actItemAdd->Execute();
    EXPECT_EQ(rows(), "knobs, Pads, Pads*, Skin Main, Volume*");
}

TEST_F(ItemCommandsTest, EveryCommandThatChangesTheListMarksTheSkinModified)
{
    // raises says whether the command must set Modified; prepare runs after the selection is set
    // and before Modified is.
    struct Command { const char *name; std::function<void()> run; bool raises; std::function<void()> prepare = {}; };
    const Command commands[] = {
        {"add", [&] { chooseEntry(kVolumeEntry); dialogs.Reply(mrYes); w->actItemAdd->Execute(); }, true},
        {"add refused", [&] { chooseEntry(kVolumeEntry); dialogs.Reply(mrNo); w->actItemAdd->Execute(); }, false},
        {"add all", [&] { w->actItemAddAll->Execute(); }, true, [&] { w->DeleteItemRow(0); }},
        {"add all, nothing missing", [&] { w->actItemAddAll->Execute(); }, false},
        {"select all", [&] { w->actSelectAll->Execute(); }, false},
        {"copy", [&] { w->actItemCopy->Execute(); }, false},
        {"cut", [&] { w->actItemCut->Execute(); }, true},
        {"delete", [&] { w->actItemDelete->Execute(); }, true},
        {"delete, no rows", [&] { select(-1); w->actItemDelete->Execute(); }, false},
        {"sort", [&] { w->actItemSort->Execute(); }, true},
        {"sort, in order", [&] { w->actItemSort->Execute(); }, false, [&] { w->actItemSort->Execute(); }},
        {"restore defaults", [&] { w->Item(2)->W = 1; w->actItemDefaultExecute(); }, true},
        {"restore defaults, as they are", [&] { w->actItemDefaultExecute(); }, false},
        {"check", [&] { w->actItemCheck->Execute(); }, true},
        {"uncheck", [&] { w->actItemUncheck->Execute(); }, true},
        {"paste add", [&] { w->actItemPasteAdd->Execute(); }, true},
        {"paste update", [&] { w->actItemPasteUpdate->Execute(); }, true},
        {"duplicate", [&] { w->actItemDuplicate->Execute(); }, true},
    };
    for (const Command &c : commands) {
        SCOPED_TRACE(c.name);
        // Each command runs once with Modified true, which it must never clear, and once with
        // false, which it must raise only when raises is true; the false run comes last, so the
        // window left for closingAsks is modified only if the command raised the flag.
        for (bool before : {true, false}) {
            create(kCatalogue);
            // One entry with code 9, the knobs code, gives both paste commands something to add or
            // update.
            setClipboard("Quandrel Tarvik: X (-1 9)");
            // Current row 2 and selected row 3 give every command rows to act on.
            select(2, {3});
            if (c.prepare)
                c.prepare();
            w->Modified = before;
            c.run();
            EXPECT_EQ(w->Modified, before || c.raises);
        }
        // Closing then asks before a change is lost, and only then.
        EXPECT_EQ(main_window_test::closingAsks(*w, dialogs), c.raises);
    }
}

} // namespace
