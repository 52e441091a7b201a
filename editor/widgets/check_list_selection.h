#pragma once

#include <QItemSelection>
#include <QItemSelectionModel>

#include "editor/widgets/check_list_model.h"

// The list's selection model. Qt tells a change of the selection by
// comparing its old ranges with the new ones, at a cost of the product of
// their numbers where they meet: a selection made afresh over a scattered
// one (Select All after a paste, say) has the old one cleared first, told as
// a change of its own.
class TCheckListSelection : public QItemSelectionModel
{
public:
    TCheckListSelection(TCheckListModel *rows, QObject *parent) : QItemSelectionModel(rows, parent), rows_(rows) {}

    using QItemSelectionModel::select;
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override
    {
        // Clearing selects nothing, so this does not come back here.
        if (command.testFlag(Clear) && !selection.isEmpty() && rows_->SelectedCount > kFewRows)
            clearSelection();
        QItemSelectionModel::select(selection, command);
    }

private:
    static constexpr int kFewRows = 64;
    TCheckListModel *rows_;
};
