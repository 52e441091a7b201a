/*
 * Loads the item catalogue into the main window and writes it back out. ReadCatalogueFile fills
 * cmbItems with catalogue entries, each carrying the raw address of its item, then appends copies
 * of the items to the chlMain list. The row helpers wrap chlMain, and actCreateListExecute writes
 * the catalogue together with the current rows to a second file name.
 */
#include "editor/main_window.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "editor/model/catalogue_writer.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "platform/image_list.h"
#include "tools/qt_text.h"
#include "window_tools/messages.h"

void TfrmMain::setupCatalogue()
{
    // This needs createActions to have run first, since actCreateList must already point at an
    // action.
    actCreateList->OnExecute = [this] { actCreateListExecute(); };
}

void TfrmMain::ReadCatalogueFile()
{
    TStringList lines;
    lines.LoadFromFile(CatalogueFileName());
    TCatalogueRead read = ReadCatalogue(lines);
    Catalogue = std::move(read.Catalogue);
    {
        // Signals are blocked while the combo box is cleared and refilled, and unblocked when the
        // scope ends.
        const QSignalBlocker blocker(cmbItems);
        cmbItems->clear();
        for (const TCatalogueEntry &entry : Catalogue.Entries)
            cmbItems->addItem(qs(entry.Text), QVariant::fromValue(reinterpret_cast<quintptr>(entry.Item.get())));
    }
    // Warnings are shown one per message, after the combo box is filled.
    for (const std::string &message : CatalogueMessages(read, CatalogueFileName()))
        MessageDlg(message, mtWarning, {mbOK}, 0);
    if (cmbItems->count() > 0)
        cmbItems->setCurrentIndex(0);
    AppendItemRows(CopyCatalogueItems(Catalogue));
}

TItem *TfrmMain::CatalogueItem(int index) const
{
    // An index such as -1 or count() returns null instead of reading the item data.
    if (index < 0 || index >= cmbItems->count())
        return nullptr;
    return reinterpret_cast<TItem *>(cmbItems->itemData(index).value<quintptr>());
}

int TfrmMain::ItemCount() const { return chlMain->count(); }

TItem *TfrmMain::Item(int row) const { return chlMain->Item(row); }

bool TfrmMain::ItemChecked(int row) const { return chlMain->IsChecked(row); }

void TfrmMain::SetItemChecked(int row, bool checked) { chlMain->SetChecked(row, checked); }

int TfrmMain::AddItemRow(std::unique_ptr<TItem> item, const std::string &text, bool checked)
{
    return InsertItemRow(chlMain->count(), std::move(item), text, checked);
}

void TfrmMain::AppendItemRows(std::vector<TItem> items) { chlMain->AppendItems(std::move(items)); }

int TfrmMain::InsertItemRow(int row, std::unique_ptr<TItem> item, const std::string &text, bool checked)
{
    return chlMain->InsertRow(row, std::move(item), text, checked);
}

void TfrmMain::DeleteItemRow(int row) { chlMain->RemoveRow(row); }

void TfrmMain::RemoveAll() { chlMain->Clear(); }

void TfrmMain::actCreateListExecute()
{
    // Active flags are cleared before the catalogue lines are built from the current rows.
    ClearCatalogueActive(Catalogue);
    std::vector<const TItem *> items;
    for (int row = 0; row < ItemCount(); ++row)
        items.push_back(Item(row));
    CatalogueFileLines(Catalogue, items).SaveToFile(CatalogueFileName2());
}
