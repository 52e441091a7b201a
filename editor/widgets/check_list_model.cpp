/*
 * Keeps a check list's rows in a vector and tells the views of each change with Qt's begin and end
 * calls for inserts, removals and resets. Each row has a Selected flag, and SelectedCount is their
 * sum: MarkSelection follows the selection model, Remove subtracts the flags of the rows that go,
 * and every reset zeroes them because the view's selection empties with it. Items that come in a
 * batch are owned by batches_, and their rows point into those vectors until Clear.
 */
#include "editor/widgets/check_list_model.h"

#include <algorithm>

#include "tools/qt_text.h"

void TCheckListModel::MarkSelection(const QItemSelection &selection, bool selected)
{
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid())
            continue;
        // Ranges are clipped to rows 0 .. size - 1, so any part outside the list is skipped.
        const int last = std::min(range.bottom(), int(Rows.size()) - 1);
        for (int row = std::max(range.top(), 0); row <= last; ++row) {
            bool &flag = At(row).Selected;
            // Adds the new flag minus the old, so a row reported twice is counted once: true to
            // true adds 0, and true to false subtracts 1.
            SelectedCount += int(selected) - int(flag);
            flag = selected;
        }
    }
}

void TCheckListModel::Insert(int row, TRow entry)
{
    beginInsertRows(QModelIndex(), row, row);
    Rows.insert(Rows.begin() + row, std::move(entry));
    endInsertRows();
}

void TCheckListModel::Append(std::vector<TItem> items)
{
    const int first = int(Rows.size());
    // An append into an empty list is a reset. Otherwise only the new rows are announced: 3 items
    // after 5 rows become rows 5 to 7.
    const bool fresh = Rows.empty();
    if (fresh)
        beginResetModel();
    else
        beginInsertRows(QModelIndex(), first, first + int(items.size()) - 1);
    // Stored before any row takes an address. Each row points into the vector held by batches_,
    // and that vector's buffer moves with it when batches_ grows.
    batches_.push_back(std::move(items));
    std::vector<TItem> &batch = batches_.back();
    Rows.reserve(Rows.size() + batch.size());
    for (TItem &item : batch)
        Rows.push_back({&item, nullptr, item.Name, item.Active});
    if (fresh)
        endResetModel();
    else
        endInsertRows();
}

void TCheckListModel::Remove(int first, int last)
{
    beginRemoveRows(QModelIndex(), first, last);
    // The selection is counted off first, while the flags of the rows that go are still there.
    forget(Rows.begin() + first, Rows.begin() + last + 1);
    Rows.erase(Rows.begin() + first, Rows.begin() + last + 1);
    endRemoveRows();
}

void TCheckListModel::RemoveScattered(const std::vector<char> &gone)
{
    beginResetModel();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < Rows.size(); ++i)
        if (!gone[i]) {
            // Compacts in place and keeps the order: with gone set to 0,1,0,1, rows 0 and 2 become
            // rows 0 and 1.
            if (kept != i)
                Rows[kept] = std::move(Rows[i]);
            ++kept;
        }
    Rows.erase(Rows.begin() + std::ptrdiff_t(kept), Rows.end());
    unselectAll();
    endResetModel();
}

void TCheckListModel::Clear()
{
    beginResetModel();
    Rows.clear();
    // Only here are batches released, and every batch item goes with them.
    batches_.clear();
    SelectedCount = 0;
    endResetModel();
}

void TCheckListModel::Reorder(const std::vector<std::size_t> &order)
{
    std::vector<TRow> rows;
    rows.reserve(order.size());
    // Moved out by old number: the order 2,0,1 puts old row 2 first.
    for (std::size_t i : order)
        rows.push_back(std::move(Rows[i]));
    beginResetModel();
    Rows = std::move(rows);
    unselectAll();
    endResetModel();
}

int TCheckListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(Rows.size());
}

QVariant TCheckListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !Has(index.row()))
        return {};
    const TRow &row = At(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return qs(row.Text);
    case Qt::CheckStateRole:
        // Given as an int, which is the form the delegate compares with Qt::Checked.
        return int(row.Checked ? Qt::Checked : Qt::Unchecked);
    default:
        return {};
    }
}

bool TCheckListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || !Has(index.row()))
        return false;
    // Any value other than Qt::Checked clears the mark.
    At(index.row()).Checked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TCheckListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return QAbstractListModel::flags(index);
    // Every row can be selected and checked; an invalid index keeps the base flags.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}

void TCheckListModel::forget(std::vector<TRow>::iterator first, std::vector<TRow>::iterator last)
{
    for (; first != last; ++first)
        SelectedCount -= int(first->Selected);
}

void TCheckListModel::unselectAll()
{
    for (TRow &row : Rows)
        row.Selected = false;
    SelectedCount = 0;
}
