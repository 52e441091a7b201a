#include "editor/main_window.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QItemSelectionModel>

#include "editor/model/clipboard.h"
#include "platform/actions.h"
#include "window_tools/messages.h"

namespace {

// The rows an item command acts on: every selected row and the current row,
// in list order.
std::vector<int> affectedRows(const TCheckListBox *list)
{
    std::vector<int> rows;
    const int current = list->currentRow();
    for (int row = 0; row < list->count(); ++row)
        if (row == current || list->IsSelected(row))
            rows.push_back(row);
    return rows;
}

// Makes ROW the list's current row, selected alone; -1 leaves no current row
// and the selection as it is.
void selectCurrentRow(TCheckListBox *list, int row)
{
    if (row >= 0)
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    else
        list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

// Clears the selection and leaves no current row.
void clearSelection(TCheckListBox *list)
{
    list->clearSelection();
    selectCurrentRow(list, -1);
}

// Check and Uncheck: the check mark and the Active flag of every affected
// row follow CHECKED; the skin counts as changed even when no row was.
void checkAffectedRows(TfrmMain &form, bool checked)
{
    for (int row : affectedRows(form.chlMain)) {
        form.SetItemChecked(row, checked);
        form.Item(row)->Active = checked;
    }
    form.Modified = true;
    form.NeedRepaint = true;
}

} // namespace

void TfrmMain::setupItemCommands()
{
    actItemAdd->OnExecute = [this] { actItemAddExecute(); };
    actItemAddAll->OnExecute = [this] { actItemAddAllExecute(); };
    actItemDefault->OnExecute = [this] { actItemDefaultExecute(); };
    actItemCheck->OnExecute = [this] { actItemCheckExecute(); };
    actItemUncheck->OnExecute = [this] { actItemUncheckExecute(); };
    actSelectAll->OnExecute = [this] { actSelectAllExecute(); };
    actItemCopy->OnExecute = [this] { actItemCopyExecute(); };
    actItemPasteUpdate->OnExecute = [this] { actItemPasteUpdateExecute(); };
    actItemPasteAdd->OnExecute = [this] { actItemPasteAddExecute(); };
    actItemCut->OnExecute = [this] { actItemCutExecute(); };
    actItemDelete->OnExecute = [this] { actItemDeleteExecute(); };
    actItemSort->OnExecute = [this] { actItemSortExecute(); };
    actItemDuplicate->OnExecute = [this] { actItemDuplicateExecute(); };
}

void TfrmMain::actItemAddExecute()
{
    const int entry = cmbItems->currentIndex();
    const TItem *type = CatalogueItem(entry);
    if (!type)
        return;
    for (int row = 0; row < ItemCount(); ++row) {
        if (Item(row)->Code != type->Code)
            continue;
        Drawing = false;
        const std::string question =
            "Item \"" + type->Name + "\" is exists!\nDo you want to add it again?";
        if (MessageDlg(question, mtWarning, {mbYes, mbNo}, 0) != mrYes) {
            selectCurrentRow(chlMain, row);
            chlMainClick();
            return;
        }
        break;
    }
    // The row shows the entry's own text: the combo's edit text may still
    // hold what the user typed to find the entry.
    const int row = InsertItemRow(chlMain->currentRow() + 1, std::make_unique<TItem>(*type),
                                  cmbItems->itemText(entry).toStdString(), false);
    Modified = true;
    selectCurrentRow(chlMain, row);
    chlMainClick();
}

void TfrmMain::actItemAddAllExecute()
{
    for (const TItem *type : Catalogue.Items()) {
        bool present = false;
        for (int row = 0; row < ItemCount() && !present; ++row)
            present = Item(row)->Code == type->Code;
        if (!present) {
            AddItemRow(std::make_unique<TItem>(*type), type->Name, false);
            Modified = true;
        }
    }
    if (chlMain->currentRow() < 0 && ItemCount() > 0) {
        selectCurrentRow(chlMain, 0);
        chlMainClick();
    }
}

void TfrmMain::actItemDefaultExecute()
{
    changeCurrentItem([this](TItem &item) {
        item.W = item.DefW;
        item.H = item.DefH;
        item.Count = DefaultCount(item.Max, item.DefW, item.DefH);
        item.Sub = 1;
        // The sub-item handlers follow the user's choice only, so these
        // leave the item alone.
        cmbItemWidth->setCurrentIndex(item.W - 1);
        cmbItemHeight->setCurrentIndex(item.H - 1);
        cmbItemIndex->setCurrentIndex(0);
        cmbItemCount->setCurrentIndex(item.Count - 1);
    });
}

void TfrmMain::actItemCheckExecute() { checkAffectedRows(*this, true); }
void TfrmMain::actItemUncheckExecute() { checkAffectedRows(*this, false); }

void TfrmMain::actSelectAllExecute()
{
    const int current = chlMain->currentRow();
    if (chlMain->SelectedCount() == ItemCount()) {
        clearSelection(chlMain);
        selectCurrentRow(chlMain, std::min(current, ItemCount() - 1));
    } else {
        chlMain->selectAll();
        if (current >= 0)
            chlMain->setCurrentRow(current, QItemSelectionModel::Select);
        chlMain->viewport()->update();
    }
    NeedRepaint = true;
}

void TfrmMain::actItemCopyExecute()
{
    std::vector<const TItem *> items;
    for (int row : affectedRows(chlMain))
        items.push_back(Item(row));
    if (items.empty())
        return;
    const std::string text = ClipboardText(items);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void TfrmMain::actItemPasteUpdateExecute() { ItemPaste(true); }
void TfrmMain::actItemPasteAddExecute() { ItemPaste(false); }

void TfrmMain::ItemPaste(bool Update)
{
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    const auto entries = ReadClipboardText(std::string_view(text.constData(), std::size_t(text.size())));
    if (!entries)
        return;
    chlMain->clearSelection();
    const int oldCount = ItemCount();
    // Update mode: the rows of each code in list order, and how many of
    // them the paste has updated; it takes the first one it has not.
    std::unordered_map<int32_t, std::pair<std::vector<int>, std::size_t>> rowsOfCode;
    for (int row = 0; Update && row < oldCount; ++row)
        rowsOfCode[Item(row)->Code].first.push_back(row);
    std::vector<int> updated;
    std::vector<TItem> added;
    std::vector<bool> addedMarks;
    for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry) {
        const int32_t code = entry->Code();
        if (code <= 0)
            continue;
        int target = -1;
        if (const auto found = rowsOfCode.find(code); found != rowsOfCode.end()) {
            auto &[rows, taken] = found->second;
            if (taken < rows.size())
                target = rows[taken++];
        }
        if (target >= 0) {
            SetItemChecked(target, entry->Mark());
            entry->ApplyTo(*Item(target));
            updated.push_back(target);
        } else {
            // Its row shows the entry's name, which the item takes.
            entry->ApplyTo(added.emplace_back());
            addedMarks.push_back(entry->Mark());
        }
        Modified = true;
    }
    // The new rows go in at once, and the selection changes once: row by
    // row, each would cost as much as the rows before it.
    AppendItemRows(std::move(added));
    std::sort(updated.begin(), updated.end());
    for (int row = oldCount; row < ItemCount(); ++row) {
        if (ItemChecked(row) != addedMarks[std::size_t(row - oldCount)])
            SetItemChecked(row, addedMarks[std::size_t(row - oldCount)]);
        updated.push_back(row);
    }
    chlMain->SetSelectedRows(updated);
    chlMainClick();
    NeedRepaint = true;
    if (const std::string warning = ClipboardWarning(*entries); !warning.empty())
        MessageDlg(warning, mtWarning, {mbOK}, 0);
}

void TfrmMain::actItemCutExecute()
{
    actItemCopy->Execute();
    actItemDelete->Execute();
}

void TfrmMain::actItemDeleteExecute()
{
    const int current = chlMain->currentRow();
    const std::vector<int> rows = affectedRows(chlMain);
    chlMain->RemoveRows(rows);
    if (!rows.empty())
        Modified = true;
    selectCurrentRow(chlMain, std::min(current, ItemCount() - 1));
    chlMainClick();
}

void TfrmMain::actItemSortExecute()
{
    clearSelection(chlMain);
    // The file lists the items in the rows' order.
    if (chlMain->SortRows())
        Modified = true;
    selectCurrentRow(chlMain, -1);
}

void TfrmMain::actItemDuplicateExecute()
{
    actItemCopy->Execute();
    actItemPasteAdd->Execute();
}
