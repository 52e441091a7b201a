#include "editor/main_window.h"

#include "platform/actions.h"
#include "platform/image_list.h"

void TfrmMain::setupPackage()
{
    actProjectZuzez->OnExecute = [this] { actProjectZuzezExecute(); };
}

void TfrmMain::actProjectZuzezExecute() {}
