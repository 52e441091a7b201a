#include "editor/main_window.h"

#include "platform/actions.h"
#include "platform/image_list.h"

void TfrmMain::setupLed()
{
    actLEDStoreGlobal->OnExecute = [this] { actLEDStoreGlobalExecute(); };
    actLEDStoreItem->OnExecute = [this] { actLEDStoreItemExecute(); };
    actLEDStoreColor->OnExecute = [this] { actLEDStoreColorExecute(); };
    actLEDRestoreGlobal->OnExecute = [this] { actLEDRestoreGlobalExecute(); };
    actLEDRestoreItem->OnExecute = [this] { actLEDRestoreItemExecute(); };
    actLEDRestoreColor->OnExecute = [this] { actLEDRestoreColorExecute(); };
    actPreview->OnExecute = [this] { actPreviewExecute(); };
    actPreviewText->OnExecute = [this] { actPreviewTextExecute(); };
}

void TfrmMain::pnlLEDColor1Click(QWidget *) {}
void TfrmMain::actLEDStoreGlobalExecute() {}
void TfrmMain::actLEDStoreItemExecute() {}
void TfrmMain::actLEDStoreColorExecute() {}
void TfrmMain::actLEDRestoreGlobalExecute() {}
void TfrmMain::actLEDRestoreItemExecute() {}
void TfrmMain::actLEDRestoreColorExecute() {}
void TfrmMain::actPreviewExecute() { NeedRepaint = true; }
void TfrmMain::actPreviewTextExecute() { NeedRepaint = true; }
