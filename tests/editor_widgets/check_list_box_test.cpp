/*
 * Drives a TCheckListBox set up as the main window sets it up, through clicks, keys, drags and
 * direct calls, and checks that its own per-row selection agrees with the selection model. A
 * fixture shows a fresh 200-row list for each test. selected() walks every row, compares
 * IsSelected with the model and SelectedCount with its own tally, and prints the selection as
 * runs, so each expectation is a short string. The removal test also checks that the surviving
 * item objects, their text, check marks and the current row are kept. The repaint test compares
 * the list's selection region with QListView's row-by-row region clipped to the viewport.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QItemSelectionModel>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/widgets/check_list_box.h"

// The item list keeps each row's selection with the row, in step with the
// selection model that the view and the user work through, however the
// selection changes; its batch changes keep every row's state.
namespace {

// Row count for every list here; expectations such as "0-199" and the removal cases' shifted rows
// are worked out from it.
constexpr int kRows = 200;

// Row i is named "r<i>" with Code i and Active only on even rows; the removal test expects
// IsChecked to follow that even/odd pattern after rows are removed.
std::vector<TItem> items(int count)
{
    std::vector<TItem> list(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        list[std::size_t(i)].Name = "r" + std::to_string(i);
        list[std::size_t(i)].Code = i;
        list[std::size_t(i)].Active = i % 2 == 0;
    }
    return list;
}

// Rows 0, 3, 6 and so on below count; for 200 that is 0 to 198, 67 rows, none of them next to
// another.
std::vector<int> everyThirdRow(int count)
{
    std::vector<int> rows;
    for (int row = 0; row < count; row += 3)
        rows.push_back(row);
    return rows;
}

// Set up as the main window sets it up, with kRows rows, and shown.
void showAsTheWindowDoes(TCheckListBox &list)
{
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.setUniformItemSizes(true);
    list.resize(300, 400);
    list.AppendItems(items(kRows));
    list.show();
    // Lets the show and layout finish so that RowRect gives real positions before any test clicks
    // on a row.
    QApplication::processEvents();
}

class CheckListBoxTest : public ::testing::Test
{
protected:
    // Every CheckListBoxTest starts from a shown list of kRows rows with no row selected.
    void SetUp() override { showAsTheWindowDoes(list); }

    // The selected rows as runs ("2-5 8"), checking on the way that the
    // list's own record agrees with the selection model row by row and in
    // its count.
    std::string selected()
    {
        // Example: rows 2, 3, 4, 5 and 8 selected give "2", skip 3 and 4 as inner rows of the run,
        // add "-5" where the run ends, then " 8"; a run of one row prints only its number.
        std::string s;
        int count = 0;
        for (int row = 0; row < list.count(); ++row) {
            const bool own = list.IsSelected(row);
            // Checked on every row, selected or not, so a row that only one side thinks selected
            // fails here with its row number.
            EXPECT_EQ(own, list.selectionModel()->isSelected(list.model()->index(row, 0))) << "row " << row;
            if (!own)
                continue;
            ++count;
            // A row inside a run adds nothing; only the last row of a run, the one whose next row
            // is unselected or missing, adds "-last".
            if (row > 0 && list.IsSelected(row - 1)) {
                if (row + 1 == list.count() || !list.IsSelected(row + 1))
                    s += "-" + std::to_string(row);
                continue;
            }
            s += (s.empty() ? "" : " ") + std::to_string(row);
        }
        // The list's own count must equal the rows found one by one.
        EXPECT_EQ(list.SelectedCount(), count);
        return s;
    }

    // Clicks aim at the middle of the list's own row rectangle, in viewport coordinates.
    QPoint centre(int row) const { return list.RowRect(row).center(); }
    void click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        // Mouse events go to the viewport, where the view takes them, not to the list widget.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, centre(row));
    }
    // Key events go to the list itself, where the view handles focus keys.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&list, key, modifiers); }

    TCheckListBox list;
};

// The steps share one list and run in order, each starting from the selection and current row the
// step before left, so reordering them changes the expected strings.
TEST_F(CheckListBoxTest, EveryWayOfSelectingKeepsTheRowsInStep)
{
    struct Step
    {
        const char *what;
        std::function<void()> act;
        std::string want;
    };
    // Built the same way selected() prints it: "0 3 6 ... 198", one number per row since no two of
    // these rows touch.
    std::string everyThird;
    for (int row : everyThirdRow(kRows))
        everyThird += (everyThird.empty() ? "" : " ") + std::to_string(row);
    // Each Step names what it does, runs it, and gives the runs expected afterwards.
    const Step steps[] = {
        {"click", [&] { click(2); }, "2"},
        {"shift+click", [&] { click(5, Qt::ShiftModifier); }, "2-5"},
        {"ctrl+click", [&] { click(8, Qt::ControlModifier); }, "2-5 8"},
        {"ctrl+click a selected row", [&] { click(3, Qt::ControlModifier); }, "2 4-5 8"},
        {"click, shift+down twice",
         [&] {
             // A plain click replaces the earlier selection and moves the current row to 10; each
             // shift+down then extends the range from 10, so 10-12, and shift+up below shrinks it
             // back to 10-11.
             click(10);
             key(Qt::Key_Down, Qt::ShiftModifier);
             key(Qt::Key_Down, Qt::ShiftModifier);
         },
         "10-12"},
        {"shift+up back", [&] { key(Qt::Key_Up, Qt::ShiftModifier); }, "10-11"},
        {"drag",
         [&] {
             // Press on row 4 and move through 6 to 7 before release; the expected "4-7" replaces
             // the 10-11 left by the step before.
             QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centre(4));
             QTest::mouseMove(list.viewport(), centre(6));
             QTest::mouseMove(list.viewport(), centre(7));
             QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centre(7));
         },
         "4-7"},
        {"select all", [&] { list.selectAll(); }, "0-199"},
        {"scattered rows", [&] { list.SetSelectedRows(everyThirdRow(kRows)); }, everyThird},
        {"click over them", [&] { click(4); }, "4"},
        {"shift+click after rows set",
         [&] {
             // Rows set by SetSelectedRows stay selected, and shift+click is expected to add 4-6,
             // from row 4 clicked in the step before, rather than clear them.
             list.SetSelectedRows({0, 10, 12});
             click(6, Qt::ShiftModifier);
         },
         "0 4-6 10 12"},
        {"select all over scattered rows",
         [&] {
             // selectAll must cover rows that SetSelectedRows marked just before, leaving no row
             // counted twice.
             list.SetSelectedRows(everyThirdRow(kRows));
             list.selectAll();
         },
         "0-199"},
        {"a row inserted within", [&] { list.InsertRow(1, std::make_unique<TItem>(), "new", false); }, "0 2-200"},
        {"a row removed", [&] { list.RemoveRow(0); }, "1-199"},
        {"rows removed here and there", [&] { list.RemoveRows({0, 5, 6, 150}); }, "0-195"},
        {"shift+click after ctrl+clicks",
         [&] {
             // Row 3, ctrl+clicked last, is where the shift range starts: 3-6 joins the ctrl-kept
             // row 1.
             click(1);
             click(3, Qt::ControlModifier);
             click(6, Qt::ShiftModifier);
         },
         "1 3-6"},
        {"clear", [&] { list.clearSelection(); }, ""},
        {"sorted",
         [&] {
             // After a sort the expectation is that no row is left selected.
             list.selectAll();
             ASSERT_TRUE(list.SortRows());
         },
         ""},
        {"emptied",
         [&] {
             // Clear leaves no rows, so selected() prints nothing and SelectedCount must be 0.
             list.selectAll();
             list.Clear();
         },
         ""},
    };
    // SCOPED_TRACE puts the step's name on any failure inside it, including the checks in
    // selected().
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(selected(), step.want);
    }
}

// Each case refills the list, sets a current row and a selection, removes rows given as indices
// before removal, and checks that every other row keeps its item, text, check mark and selection,
// shifted up by the removed rows above it.
TEST_F(CheckListBoxTest, RemovingRowsKeepsTheOthersAsTheyWere)
{
    struct Case
    {
        const char *what;
        std::vector<int> gone;
        int current;
        std::vector<int> selected;
        int wantCurrent;        // after the removal
        std::string wantSelected;
    };
    // Second case traced: rows 0 and 4 go below 7, so the current row becomes 5 and selected 5, 6,
    // 7 become 3-5; 100 loses 0, 4 and 9 above it and becomes 97. When the current row itself is
    // removed, -1 is expected.
    const Case cases[] = {
        {"one run below the current row", {6, 7, 8}, 3, {2, 7, 9, 10}, 3, "2 6-7"},
        {"rows from many places", {0, 4, 9, 150}, 7, {5, 6, 7, 100}, 5, "3-5 97"},
        {"the current row among them", {1, 3}, 3, {2, 4}, -1, "1-2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clear and refill so each case starts from the same 200 rows whatever the previous case
        // left.
        list.Clear();
        list.AppendItems(items(kRows));
        // NoUpdate moves only the current row, so the selection is set by SetSelectedRows alone.
        list.setCurrentRow(c.current, QItemSelectionModel::NoUpdate);
        list.SetSelectedRows(c.selected);
        // Pointers and original row numbers of the rows that stay, in order, so after the removal
        // row r must hold kept[r] and the name and check mark of keptRows[r].
        std::vector<TItem *> kept;
        std::vector<int> keptRows;
        for (int row = 0; row < kRows; ++row)
            if (std::find(c.gone.begin(), c.gone.end(), row) == c.gone.end()) {
                kept.push_back(list.Item(row));
                keptRows.push_back(row);
            }

        list.RemoveRows(c.gone);
        ASSERT_EQ(list.count(), int(kept.size()));
        for (int row = 0; row < list.count(); ++row) {
            const int was = keptRows[std::size_t(row)];
            // Same object, not a copy: removal must not rebuild the items that stay.
            ASSERT_EQ(list.Item(row), kept[std::size_t(row)]);
            EXPECT_EQ(list.ItemText(row), "r" + std::to_string(was));
            EXPECT_EQ(list.IsChecked(row), was % 2 == 0);
        }
        EXPECT_EQ(list.currentRow(), c.wantCurrent);
        EXPECT_EQ(selected(), c.wantSelected);
    }
}

// A change of selection repaints the rows of it in sight: the very area
// that the list view's own rule, a rectangle per row, gives within the
// viewport, at the top of the list and scrolled down.
TEST(CheckListBoxRepaint, AChangeOfSelectionRepaintsItsRowsInSight)
{
    // Subclass that exposes the protected selection-region method and offers, for comparison,
    // QListView's own region clipped to the viewport.
    struct List : TCheckListBox
    {
        using TCheckListBox::visualRegionForSelection;
        QRegion perRow(const QItemSelection &selection) const
        {
            return QListView::visualRegionForSelection(selection) & viewport()->rect();
        }
    } list;
    showAsTheWindowDoes(list);
    // Builds one selection from inclusive first-last runs of rows.
    auto rows = [&](std::initializer_list<std::pair<int, int>> runs) {
        QItemSelection selection;
        for (const auto &[first, last] : runs)
            selection.select(list.model()->index(first, 0), list.model()->index(last, 0));
        return selection;
    };
    // Once with row 0 at the top and once with row 120 at the top, so some runs lie above, below
    // or across the visible rows.
    for (const int scrolledTo : {0, 120}) {
        list.scrollTo(list.model()->index(scrolledTo, 0), QAbstractItemView::PositionAtTop);
        // Lets the scroll take effect before any region is measured.
        QApplication::processEvents();
        // Runs that are short, long, broken by gaps such as 119-120 and 122-124, the whole list,
        // and scattered rows at both ends.
        for (const QItemSelection &selection :
             {rows({{2, 5}}), rows({{15, 150}}), rows({{100, 118}, {121, 121}, {125, 199}}), rows({{0, 199}}),
              rows({{3, 3}, {7, 9}, {190, 199}})}) {
            const QRegion ours = list.visualRegionForSelection(selection);
            EXPECT_EQ(ours, list.perRow(selection)) << "scrolled to " << scrolledTo;
        }
    }
}

}  // namespace
