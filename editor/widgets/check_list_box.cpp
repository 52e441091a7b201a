#include "editor/widgets/check_list_box.h"

#include <algorithm>
#include <utility>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegion>

#include "editor/widgets/check_list_delegate.h"
#include "editor/widgets/check_list_model.h"
#include "editor/widgets/check_list_selection.h"
#include "platform/error_report.h"
#include "tools/qt_text.h"

namespace {

// Calls FN(first, last) for each run of consecutive rows in ROWS (ascending).
template <class F>
void forEachRun(const std::vector<int> &rows, F fn)
{
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        fn(rows[i], rows[j]);
        i = j + 1;
    }
}

}  // namespace

TCheckListBox::TCheckListBox(QWidget *parent) : QListView(parent), rows_(new TCheckListModel(this))
{
    setModel(rows_);
    QItemSelectionModel *standard = selectionModel();
    setSelectionModel(new TCheckListSelection(rows_, this));
    delete standard;
    setItemDelegate(new TCheckListDelegate(this));
    // Connected before the window's handlers: they find the rows up to date.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &deselected) {
                rows_->MarkSelection(deselected, false);
                rows_->MarkSelection(selected, true);
            });
}

TCheckListBox::~TCheckListBox() = default;

int TCheckListBox::count() const { return int(rows_->Rows.size()); }

int TCheckListBox::currentRow() const { return currentIndex().row(); }

void TCheckListBox::setCurrentRow(int row, QItemSelectionModel::SelectionFlags command)
{
    selectionModel()->setCurrentIndex(rows_->index(row), command);
}

TItem *TCheckListBox::Item(int row) const { return rows_->Has(row) ? rows_->At(row).Item : nullptr; }

const std::string &TCheckListBox::ItemText(int row) const
{
    static const std::string none;
    return rows_->Has(row) ? rows_->At(row).Text : none;
}

bool TCheckListBox::IsChecked(int row) const { return rows_->Has(row) && rows_->At(row).Checked; }

void TCheckListBox::SetChecked(int row, bool checked)
{
    rows_->setData(rows_->index(row), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

bool TCheckListBox::IsSelected(int row) const { return rows_->Has(row) && rows_->At(row).Selected; }

void TCheckListBox::SetSelected(int row, bool selected)
{
    if (rows_->Has(row))
        selectionModel()->select(rows_->index(row),
                                 selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

int TCheckListBox::SelectedCount() const { return rows_->SelectedCount; }

const std::vector<TCheckListModel::TRow> &TCheckListBox::rows() const { return rows_->Rows; }

void TCheckListBox::SetSelectedRows(const std::vector<int> &rows)
{
    // One range per run: the selection model's work grows with its ranges.
    QItemSelection selection;
    forEachRun(rows, [&](int first, int last) { selection.select(rows_->index(first), rows_->index(last)); });
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // Kept as the user's own selection, which a Shift+click extends; until
    // the next change it would be replaced by one.
    selectionModel()->select(QItemSelection(), QItemSelectionModel::Select);
}

QRect TCheckListBox::RowRect(int row) const { return rows_->Has(row) ? visualRect(rows_->index(row)) : QRect(); }

void TCheckListBox::selectAll()
{
    const SelectionMode mode = selectionMode();
    if ((mode != MultiSelection && mode != ExtendedSelection) || count() == 0) {
        QListView::selectAll();
        return;
    }
    selectionModel()->select(QItemSelection(rows_->index(0), rows_->index(count() - 1)),
                             QItemSelectionModel::ClearAndSelect);
}

QRegion TCheckListBox::visualRegionForSelection(const QItemSelection &selection) const
{
    if (count() == 0)
        return {};
    // The rows in sight: from the one at the top of the viewport to the one
    // at its bottom, or the last.
    const QModelIndex top = indexAt(QPoint(0, 0));
    const QModelIndex bottom = indexAt(QPoint(0, viewport()->height() - 1));
    const int first = top.isValid() ? top.row() : 0;
    const int last = bottom.isValid() ? bottom.row() : count() - 1;
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        const int from = std::max(range.top(), first), to = std::min(range.bottom(), last);
        if (from <= to)
            region += RowRect(from) | RowRect(to);
    }
    return region & viewport()->rect();
}

int TCheckListBox::InsertRow(int row, std::unique_ptr<TItem> item, std::string text, bool checked)
{
    row = std::clamp(row, 0, count());
    TItem *p = item.get();
    rows_->Insert(row, {p, std::move(item), std::move(text), checked});
    return row;
}

void TCheckListBox::AppendItems(std::vector<TItem> items)
{
    if (!items.empty())
        rows_->Append(std::move(items));
}

void TCheckListBox::RemoveRow(int row)
{
    if (rows_->Has(row))
        rows_->Remove(row, row);
}

void TCheckListBox::RemoveRows(const std::vector<int> &rows)
{
    if (rows.empty() || rows.front() < 0 || rows.back() >= count())
        return;
    const int current = currentRow();
    // Told before the rows go: the view would make a neighbour current.
    if (std::binary_search(rows.begin(), rows.end(), current))
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    std::vector<std::pair<int, int>> runs;
    forEachRun(rows, [&](int first, int last) { runs.emplace_back(first, last); });
    if (runs.size() == 1) {
        rows_->Remove(runs[0].first, runs[0].second);
        return;
    }
    // Rows from many places go in one pass: a removal per place would move
    // the rows below it each time. The pass is a reset, so the current row
    // and the selection of the rows that stay are set again after it.
    std::vector<char> gone(std::size_t(count()), 0);
    for (int row : rows)
        gone[std::size_t(row)] = 1;
    int newCurrent = -1;
    std::vector<int> selected;
    for (int row = 0, kept = 0; row < count(); ++row) {
        if (gone[std::size_t(row)])
            continue;
        if (row == current)
            newCurrent = kept;
        if (IsSelected(row))
            selected.push_back(kept);
        ++kept;
    }
    // Told as a change, which the reset alone makes silently.
    if (selected.empty())
        selectionModel()->clearSelection();
    rows_->RemoveScattered(gone);
    if (newCurrent >= 0)
        selectionModel()->setCurrentIndex(rows_->index(newCurrent), QItemSelectionModel::NoUpdate);
    if (!selected.empty())
        SetSelectedRows(selected);
}

void TCheckListBox::Clear()
{
    // Told as a change of selection and current row, which a reset alone
    // makes silently.
    selectionModel()->clear();
    rows_->Clear();
}

bool TCheckListBox::SortRows()
{
    std::vector<std::size_t> order(rows_->Rows.size());
    std::vector<QString> keys;
    keys.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
        keys.push_back(qs(rows_->Rows[i].Text));
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return keys[a].compare(keys[b], Qt::CaseInsensitive) < 0;
    });
    if (std::is_sorted(order.begin(), order.end()))
        return false;
    selectionModel()->clear();
    rows_->Reorder(order);
    return true;
}

QRect TCheckListBox::CheckImageRect(const QRect &row)
{
    const int side = 16;
    return QRect(14 + (ItemHeight - side) / 2, row.top() + (ItemHeight - side) / 2, side, side);
}

QRect TCheckListBox::CheckClickRect(const QRect &row)
{
    // The image and the margin around it, the row's full height.
    return QRect(14, row.top(), ItemHeight, row.height());
}

void TCheckListBox::click()
{
    if (OnClick && currentRow() >= 0)
        Guarded([this] { OnClick(); });
}

void TCheckListBox::focusInEvent(QFocusEvent *event)
{
    // The view makes its first row current when it gains the focus without
    // one (a closing menu gives the focus back): the commands would then
    // act on a row the user never chose.
    const bool none = currentRow() < 0;
    QListView::focusInEvent(event);
    if (none && currentRow() >= 0)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void TCheckListBox::keyPressEvent(QKeyEvent *event)
{
    const int before = currentRow();
    QListView::keyPressEvent(event);
    if (currentRow() != before)
        click();
}

bool TCheckListBox::takePress(QMouseEvent *event)
{
    bool taken = false;
    if (OnMouseDown)
        Guarded([&] { taken = OnMouseDown(event); });
    return taken;
}

void TCheckListBox::mousePressEvent(QMouseEvent *event)
{
    const int before = currentRow();
    pressTaken_ = takePress(event);
    if (pressTaken_)
        return;
    QListView::mousePressEvent(event);
    leftPressOnRow_ = event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid();
    rowAfterPress_ = currentRow();
    // A press that makes another row current loads it at once: a pop-up menu
    // may take the release.
    clickedOnPress_ = rowAfterPress_ != before;
    if (clickedOnPress_)
        click();
}

void TCheckListBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressTaken_)
        QListView::mouseMoveEvent(event);
}

void TCheckListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!pressTaken_) {
        QListView::mouseReleaseEvent(event);
        // A click on a row, or a drag that moved the current row.
        if ((leftPressOnRow_ && !clickedOnPress_) || currentRow() != rowAfterPress_)
            click();
    }
    pressTaken_ = false;
    leftPressOnRow_ = false;
    clickedOnPress_ = false;
    if (OnMouseUp)
        Guarded([&] { OnMouseUp(event); });
}

void TCheckListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like the first.
    pressTaken_ = takePress(event);
    if (!pressTaken_)
        QListView::mouseDoubleClickEvent(event);
}
