#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QItemSelectionModel>
#include <QListView>
#include <QRect>
#include <QRegion>

#include "editor/model/item.h"
#include "editor/widgets/check_list_model.h"

class QMouseEvent;
class QPainter;

// The item list: rows with a check mark and a multiple selection, drawn by
// the window (OnDrawItem), ItemHeight pixels high each. A left click on a
// row's check image toggles its check mark, as Space does for the current
// row. OnClick runs when the user makes a row current, or clicks one, with
// the mouse or the keys; OnMouseDown sees a press first and may take it
// over, the list's own behaviour then being skipped for it. OnClickCheck
// runs when the user has toggled a check mark. The list never makes a row
// current on its own: gaining the focus leaves it without one.
// The rows live in a model of the list's own, which owns their items, so a
// list of any length is filled or cleared in one step. An item keeps its
// address while it is in the list, whatever rows come, go or are sorted.
// Rows are counted from 0; a row outside the list has no item, no text and
// no check mark. Each row also knows whether it is selected, so asking costs
// nothing however the selection was made; the program changes the selection
// of many rows in one step (SetSelectedRows, selectAll, clearSelection).
class TCheckListBox : public QListView
{
public:
    explicit TCheckListBox(QWidget *parent = nullptr);
    ~TCheckListBox() override;
    static constexpr int ItemHeight = 20;
    // Where the check image of the row at ROW (its rectangle) lies.
    static QRect CheckImageRect(const QRect &row);
    // Where a click toggles the check mark of that row.
    static QRect CheckClickRect(const QRect &row);

    int count() const;
    // -1 when there is no current row.
    int currentRow() const;
    // Makes ROW current (-1: none), changing the selection by COMMAND; by
    // default the row joins the selection in place of the former current one.
    void setCurrentRow(int row, QItemSelectionModel::SelectionFlags command = QItemSelectionModel::SelectCurrent);
    TItem *Item(int row) const;
    const std::string &ItemText(int row) const;
    bool IsChecked(int row) const;
    void SetChecked(int row, bool checked);
    bool IsSelected(int row) const;
    void SetSelected(int row, bool selected);
    int SelectedCount() const;
    // Every row's item, check mark and selection, in order, as
    // Visit(item, checked, selected): what a paint asks of every row, in one
    // pass.
    template <typename Visit>
    void ForEachRow(Visit visit) const
    {
        for (const auto &row : rows())
            visit(row.Item, row.Checked, row.Selected);
    }
    // Selects exactly ROWS (ascending) in one change; the current row stays.
    void SetSelectedRows(const std::vector<int> &rows);
    // Selects every row in one range: no row of this list is ever hidden,
    // so none is asked about one by one.
    void selectAll() override;
    // The row's rectangle in the viewport; empty outside the list.
    QRect RowRect(int row) const;

    // Inserts a row for ITEM before ROW (at the end when ROW is past it);
    // returns the row it became.
    int InsertRow(int row, std::unique_ptr<TItem> item, std::string text, bool checked);
    // Appends one row per item, showing its Name and checked when Active:
    // into an empty list as a fresh start (no current row, nothing
    // selected), into a list with rows keeping its selection.
    void AppendItems(std::vector<TItem> items);
    // Removes a row; its item is released at once, or with the clearing of
    // the list when it came in a batch of AppendItems.
    void RemoveRow(int row);
    // Removes ROWS (ascending, all in the list) as RemoveRow does, in one
    // pass however scattered they are. The rows that stay keep their
    // selection; the current row stays current, and when it went there is
    // none.
    void RemoveRows(const std::vector<int> &rows);
    // Removes every row: no current row and nothing selected remain.
    void Clear();
    // Orders the rows by their text, letter case aside, keeping the order
    // of equal texts; the list is left without a current row or a
    // selection. Returns whether the order changed.
    bool SortRows();

    std::function<void(QPainter &, int, const QRect &, bool)> OnDrawItem;
    std::function<bool(QMouseEvent *)> OnMouseDown;
    std::function<void(QMouseEvent *)> OnMouseUp;
    std::function<void()> OnClick;
    std::function<void()> OnClickCheck;

protected:
    // The rows of SELECTION in sight, run by run: what a change of it
    // repaints, found without a question per row however many it holds.
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool takePress(QMouseEvent *event);
    void click();

    const std::vector<TCheckListModel::TRow> &rows() const;

    TCheckListModel *rows_;
    bool pressTaken_ = false;
    bool leftPressOnRow_ = false;
    bool clickedOnPress_ = false;
    int rowAfterPress_ = -1;
};
