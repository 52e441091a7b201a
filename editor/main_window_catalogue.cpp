#include "editor/main_window.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

#include "editor/model/catalogue_writer.h"
#include "platform/actions.h"
#include "platform/image_list.h"
#include "platform/dialogs.h"
#include "tools/ui/messages.h"
#include "tools/qt_text.h"

namespace {

// A row of the item list and its item, which the list owns (RemoveAll and
// DeleteItemRow release it). The pointer is a member rather than a data
// role: quicker to set and to reach, with thousands of rows.
class TItemRow : public QListWidgetItem
{
public:
    TItemRow(const QString &text, TItem *item) : QListWidgetItem(text, nullptr, UserType), item_(item) {}
    TItem *Item() const { return item_; }

private:
    TItem *item_;
};

} // namespace

void TfrmMain::setupCatalogue()
{
    actCreateList->OnExecute = [this] { actCreateListExecute(); };
}

void TfrmMain::ReadCatalogueFile()
{
    TStringList lines;
    lines.LoadFromFile(CatalogueFileName());
    TCatalogueRead read = ReadCatalogue(lines);
    Catalogue = std::move(read.Catalogue);
    {
        const QSignalBlocker blocker(cmbItems);
        cmbItems->clear();
        for (const TCatalogueEntry &entry : Catalogue.Entries)
            cmbItems->addItem(qs(entry.Text), QVariant::fromValue(reinterpret_cast<quintptr>(entry.Item.get())));
    }
    for (const std::string &message : CatalogueMessages(read, CatalogueFileName()))
        MessageDlg(message, mtWarning, {mbOK}, 0);
    if (cmbItems->count() > 0)
        cmbItems->setCurrentIndex(0);
    AppendItemRows(CopyCatalogueItems(Catalogue));
}

TItem *TfrmMain::CatalogueItem(int index) const
{
    if (index < 0 || index >= cmbItems->count())
        return nullptr;
    return reinterpret_cast<TItem *>(cmbItems->itemData(index).value<quintptr>());
}

int TfrmMain::ItemCount() const { return chlMain->count(); }

TItem *TfrmMain::Item(int row) const
{
    const QListWidgetItem *entry = chlMain->item(row);
    return entry && entry->type() == QListWidgetItem::UserType ? static_cast<const TItemRow *>(entry)->Item()
                                                               : nullptr;
}

bool TfrmMain::ItemChecked(int row) const
{
    const QListWidgetItem *entry = chlMain->item(row);
    return entry && entry->checkState() == Qt::Checked;
}

void TfrmMain::SetItemChecked(int row, bool checked)
{
    if (QListWidgetItem *entry = chlMain->item(row))
        entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

int TfrmMain::AddItemRow(std::unique_ptr<TItem> item, const std::string &text, bool checked)
{
    return InsertItemRow(chlMain->count(), std::move(item), text, checked);
}

void TfrmMain::AppendItemRows(std::vector<TItem> items)
{
    // Into an empty list the rows go in one batch: the list tells its view
    // nothing row by row, and the view starts afresh once at the end, as
    // after a model reset. A list with rows gets them one by one, which
    // keeps its selection.
    const bool batch = chlMain->count() == 0;
    {
        const QSignalBlocker blocker(batch ? chlMain->model() : nullptr);
        for (TItem &item : items) {
            const std::string name = item.Name;
            const bool active = item.Active;
            AddItemRow(std::make_unique<TItem>(std::move(item)), name, active);
        }
    }
    if (batch)
        chlMain->reset();
}

int TfrmMain::InsertItemRow(int row, std::unique_ptr<TItem> item, const std::string &text, bool checked)
{
    auto *entry = new TItemRow(qs(text), item.release());
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // The row height comes from the list's delegate.
    chlMain->insertItem(row, entry);
    return chlMain->row(entry);
}

void TfrmMain::DeleteItemRow(int row)
{
    delete Item(row);
    delete chlMain->takeItem(row);
}

void TfrmMain::RemoveAll()
{
    for (int row = 0; row < chlMain->count(); ++row)
        delete Item(row);
    chlMain->clear();
}

void TfrmMain::actCreateListExecute()
{
    ClearCatalogueActive(Catalogue);
    std::vector<const TItem *> items;
    for (int row = 0; row < ItemCount(); ++row)
        items.push_back(Item(row));
    CatalogueFileLines(Catalogue, items).SaveToFile(CatalogueFileName2());
}
