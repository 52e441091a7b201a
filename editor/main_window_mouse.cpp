#include "editor/main_window.h"

#include "platform/actions.h"
#include "platform/image_list.h"

void TfrmMain::setupMouse()
{
    pnbMain->OnMouseDown = [this](QMouseEvent *e) { pnbMainMouseDown(e); };
    pnbMain->OnMouseMove = [this](QMouseEvent *e) { pnbMainMouseMove(e); };
    pnbMain->OnMouseUp = [this](QMouseEvent *e) { pnbMainMouseUp(e); };
    pnbMain->OnMouseWheel = [this](QWheelEvent *e) { pnbMainMouseWheel(e); };
    actItemRect->OnExecute = [this] { actItemRectExecute(); };
    actItemFind->OnExecute = [this] { actItemFindExecute(); };
    actPan->OnExecute = [this] { actPanExecute(); };
    actMoveLeft->OnExecute = [this] { actMoveLeftExecute(); };
    actMoveRight->OnExecute = [this] { actMoveRightExecute(); };
    actMoveUp->OnExecute = [this] { actMoveUpExecute(); };
    actMoveDown->OnExecute = [this] { actMoveDownExecute(); };
    actResizeLeft->OnExecute = [this] { actResizeLeftExecute(); };
    actResizeRight->OnExecute = [this] { actResizeRightExecute(); };
    actResizeUp->OnExecute = [this] { actResizeUpExecute(); };
    actResizeDown->OnExecute = [this] { actResizeDownExecute(); };
}

void TfrmMain::pnbMainMouseDown(QMouseEvent *) {}
void TfrmMain::pnbMainMouseMove(QMouseEvent *) {}
void TfrmMain::pnbMainMouseUp(QMouseEvent *) {}
void TfrmMain::pnbMainMouseWheel(QWheelEvent *) {}
void TfrmMain::FormKeyDown(uint16_t &) {}
void TfrmMain::FormKeyUp(uint16_t &) {}
void TfrmMain::actItemRectExecute() { pnbMain->setCursor(Qt::CrossCursor); }
void TfrmMain::actItemFindExecute() { pnbMain->setCursor(Qt::ArrowCursor); }
void TfrmMain::actPanExecute() { pnbMain->setCursor(Qt::SizeAllCursor); }
void TfrmMain::actMoveLeftExecute() {}
void TfrmMain::actMoveRightExecute() {}
void TfrmMain::actMoveUpExecute() {}
void TfrmMain::actMoveDownExecute() {}
void TfrmMain::actResizeLeftExecute() {}
void TfrmMain::actResizeRightExecute() {}
void TfrmMain::actResizeUpExecute() {}
void TfrmMain::actResizeDownExecute() {}
