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

// The rows of the item list carry their items as pointers in this role;
// the list owns them (RemoveAll and DeleteItemRow release them).
namespace {

constexpr int kItemRole = Qt::UserRole + 1;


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
    for (const std::string &warning : read.Warnings)
        MessageDlg(warning, mtWarning, {mbOK}, 0);
    if (cmbItems->count() > 0)
        cmbItems->setCurrentIndex(0);
    for (auto &copy : CopyCatalogueItems(Catalogue)) {
        const std::string name = copy->Name;
        const bool active = copy->Active;
        AddItemRow(std::move(copy), name, active);
    }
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
    return entry ? reinterpret_cast<TItem *>(entry->data(kItemRole).value<quintptr>()) : nullptr;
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

int TfrmMain::InsertItemRow(int row, std::unique_ptr<TItem> item, const std::string &text, bool checked)
{
    auto *entry = new QListWidgetItem(qs(text));
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    entry->setSizeHint(QSize(0, 20));
    entry->setData(kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item.release())));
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
