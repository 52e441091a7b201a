#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QItemSelection>

#include "editor/model/item.h"

// The rows of a TCheckListBox: text, check mark, selection and item per
// row. Items come one by one (each owned by its row) or as a whole batch,
// kept as the vector it came in, so that a batch of any size costs no
// allocation per item; a batch item whose row is removed stays allocated
// until the list is cleared. The selection model stays the view's authority
// on the selection; each row carries a copy of its own state, kept in step
// with every change the selection model tells, so that the editor asks
// about a row at no cost whatever shape the selection has.
class TCheckListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    struct TRow
    {
        TItem *Item = nullptr;
        std::unique_ptr<TItem> Own;  // null for an item of a batch
        std::string Text;
        bool Checked = false;
        bool Selected = false;
    };

    std::vector<TRow> Rows;
    int SelectedCount = 0;

    bool Has(int row) const { return row >= 0 && row < int(Rows.size()); }
    TRow &At(int row) { return Rows[std::size_t(row)]; }
    const TRow &At(int row) const { return Rows[std::size_t(row)]; }

    // Follows a change the selection model tells: the rows of SELECTION
    // become selected (or not).
    void MarkSelection(const QItemSelection &selection, bool selected);
    void Insert(int row, TRow entry);
    // Appends a row per item; into an empty list in one reset, which leaves
    // the view without a current row or a selection.
    void Append(std::vector<TItem> items);
    // Removes the rows FIRST .. LAST.
    void Remove(int first, int last);
    // Removes the rows whose flag in GONE is set, in one pass and one reset,
    // which leaves the view without a current row or a selection.
    void RemoveScattered(const std::vector<char> &gone);
    void Clear();
    // Puts the rows in ORDER (old row numbers) in one reset, which leaves
    // nothing selected.
    void Reorder(const std::vector<std::size_t> &order);

    // The view asks for an index per row when it lays the rows out: no
    // virtual calls on the way.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override
    {
        return column == 0 && !parent.isValid() && Has(row) ? createIndex(row, 0) : QModelIndex();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // Rows about to go: the selection model may not tell that they were
    // selected.
    void forget(std::vector<TRow>::iterator first, std::vector<TRow>::iterator last);
    // A reset empties the selection model without telling.
    void unselectAll();

    std::vector<std::vector<TItem>> batches_;
};
