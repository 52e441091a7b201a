#include "editor/main_window.h"

#include <QListWidget>

#include "platform/actions.h"
#include "platform/image_list.h"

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

void TfrmMain::actItemAddExecute() {}

void TfrmMain::actItemAddAllExecute()
{
    for (const TItem *type : Catalogue.Items()) {
        bool present = false;
        for (int row = 0; row < ItemCount() && !present; ++row)
            present = Item(row)->Code == type->Code;
        if (!present)
            AddItemRow(std::make_unique<TItem>(*type), type->Name, false);
    }
    if (chlMain->currentRow() < 0 && ItemCount() > 0) {
        chlMain->setCurrentRow(0);
        chlMainClick();
    }
}

void TfrmMain::actItemDefaultExecute() {}
void TfrmMain::actItemCheckExecute() {}
void TfrmMain::actItemUncheckExecute() {}
void TfrmMain::actSelectAllExecute() {}
void TfrmMain::actItemCopyExecute() {}
void TfrmMain::actItemPasteUpdateExecute() { ItemPaste(true); }
void TfrmMain::actItemPasteAddExecute() { ItemPaste(false); }
void TfrmMain::actItemCutExecute() {}
void TfrmMain::actItemDeleteExecute() {}
void TfrmMain::actItemSortExecute() {}
void TfrmMain::actItemDuplicateExecute() {}
void TfrmMain::ItemPaste(bool) {}
