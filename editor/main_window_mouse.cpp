/*
 * Drives the canvas with the mouse and the keyboard. A left drag draws a rectangle for the current
 * item, a right click selects the checked item under the pointer, and a middle drag pans; the Find
 * and Pan tools turn a left press into those two. Drawing, Panning, DragStart and DragEnd carry a
 * drag from press to release. DragStart holds a block position while drawing but a screen point
 * while panning. Keys are routed through PreviewKey, which tracks KeyState and maps each key to
 * one item command or nudge.
 */
#include "editor/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include "editor/model/mouse_geometry.h"
#include "editor/model/paint_geometry.h"
#include "platform/actions.h"
#include "platform/error_report.h"
#include "platform/image_list.h"
#include "platform/shortcuts.h"
#include "tools/qt_text.h"

namespace {


// The first checked row, in list order, whose item the canvas point hits
// and that satisfies WANTED; -1 when there is none.
template <class F>
int firstHitRow(const TfrmMain &w, QPoint pixel, F wanted)
{
    // Rows are tried in list order, so where items overlap the earliest row wins. Unchecked rows
    // are never hit.
    for (int row = 0; row < w.ItemCount(); ++row) {
        const TItem *item = w.Item(row);
        if (item && w.ItemChecked(row) && itemHit(*item, pixel, w.ScaleX, w.ScaleY) && wanted(*item))
            return row;
    }
    return -1;
}

int firstHitRow(const TfrmMain &w, QPoint pixel)
{
    // The test accepts every item, so this finds the first checked item under the point.
    return firstHitRow(w, pixel, [](const TItem &) { return true; });
}

// Panning uses screen points because scrolling moves the paint box under the pointer, which would
// shift widget coordinates during the drag.
QPoint eventPoint(const QMouseEvent *event) { return event->position().toPoint(); }
QPoint screenPoint(const QMouseEvent *event) { return event->globalPosition().toPoint(); }

} // namespace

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

// ---------------------------------------------------------------------------
// Mouse

void TfrmMain::pnbMainMouseDown(QMouseEvent *event)
{
    const QPoint p = eventPoint(event);
    const TShiftState shift = ShiftStateFromQt(event->modifiers());
    const Qt::MouseButton pressed = event->button();
    // An Alt+left press on a reserved item is consumed even when the save question is cancelled,
    // so it never starts a drag.
    if (pressed == Qt::LeftButton && shift.Contains(ssAlt) && OpenReservedItem(p))
        return;

    // The tool changes only the button that is handled. The drag cancel below looks at the button
    // really pressed, so a left press under the Find tool does not cancel a drag.
    Qt::MouseButton button = pressed;
    if (button == Qt::LeftButton) {
        if (actItemFind->Checked())
            button = Qt::RightButton;
        else if (actPan->Checked())
            button = Qt::MiddleButton;
    }
    // A right or middle press during a drag drops it uncommitted. The release then finds Drawing
    // false and commits nothing.
    if ((pressed == Qt::RightButton || pressed == Qt::MiddleButton) && Drawing) {
        Drawing = false;
        NeedRepaint = true;
        return;
    }

    switch (button) {
    case Qt::LeftButton: {
        pnbMain->setCursor(Qt::CrossCursor);
        Drawing = true;
        // Drawing with another type chosen in the catalogue first adds an
        // item of that type; without a current item any chosen type counts
        // as another.
        const TItem *type = CatalogueItem(cmbItems->currentIndex());
        const int row = chlMain->currentRow();
        const TItem *current = row >= 0 ? Item(row) : nullptr;
        if (type && (!current || current->Code != type->Code)) {
            // When the type is already in the list, actItemAddExecute sets Drawing false before
            // its question. In that case the repaint request it made is kept.
            actItemAdd->Execute();
            // The drag repaints the canvas itself.
            if (Drawing)
                NeedRepaint = false;
        }
        // Both ends start on the pressed block, so a press without movement gives a zero drag,
        // which dragCommits judges.
        DragStart = DragEnd = blockPosition(p, ScaleX, ScaleY);
        break;
    }
    case Qt::RightButton: {
        chlMain->setFocus();
        pnbMain->setCursor(Qt::ArrowCursor);
        const int row = firstHitRow(*this, p);
        if (row < 0)
            break;
        if (shift.Contains(ssShift) || shift.Contains(ssCtrl)) {
            chlMain->SetSelected(row, !chlMain->IsSelected(row));
        } else {
            // Whatever modifiers the keyboard holds, the row becomes the
            // only selected one, as a plain click makes it.
            chlMain->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        }
        // The editors are then loaded for the list's current row.
        chlMainClick();
        chlMain->viewport()->update();
        break;
    }
    case Qt::MiddleButton: {
        pnbMain->setCursor(Qt::SizeAllCursor);
        const QSize view = scbMain->viewport()->size();
        // If the picture fits the view both ways, Panning stays false and a middle drag only
        // changes the cursor.
        Panning = imgMain->width() > view.width() || imgMain->height() > view.height();
        DragStart = screenPoint(event);
        break;
    }
    default:
        break;
    }
}

bool TfrmMain::OpenReservedItem(QPoint pixel)
{
    const int row = firstHitRow(*this, pixel, isReservedItem);
    if (row < 0)
        return false;
    // Saving and opening change the list: keep what the click is about.
    const TItem item = *Item(row);
    if (!AskSaveChanges())
        return true;
    const std::string base = skinBase(FileName);
    // With no base name, nothing is opened, but the click is still consumed.
    if (base.empty())
        return true;
    if (item.Name == kSkinMainName) {
        Open(mainSkinFile(base));
    } else {
        const int32_t k = partCellAt(item, pixel, ScaleX, ScaleY);
        if (k >= 0)
            Open(partSkinFile(base, int64_t(k) + item.Sub));
    }
    return true;
}

void TfrmMain::pnbMainMouseMove(QMouseEvent *event)
{
    const QPoint p = eventPoint(event);
    if (Drawing) {
        const QPoint block = blockPosition(p, ScaleX, ScaleY);
        // The canvas repaints at once, but only when the pointer reaches another block, not on
        // every pixel.
        if (block != DragEnd) {
            DragEnd = block;
            pnbMain->repaint();
        }
        pnlInfo->SetCaption(qs(dragStatus(DragStart, DragEnd)));
        return;
    }
    if (Panning) {
        const QPoint m = screenPoint(event);
        QScrollBar *h = scbMain->horizontalScrollBar();
        QScrollBar *v = scbMain->verticalScrollBar();
        // The view scrolls against the pointer's movement: dragging 10 pixels right lowers the
        // horizontal value by 10, so the picture follows the pointer. DragStart then moves to the
        // new point.
        h->setValue(h->value() + DragStart.x() - m.x());
        v->setValue(v->value() + DragStart.y() - m.y());
        DragStart = m;
        return;
    }
    const int row = firstHitRow(*this, p);
    if (row < 0) {
        // The tip is cleared only if one is set, so moving over empty canvas does not hide it
        // again and again.
        if (!pnbMain->toolTip().isEmpty()) {
            pnbMain->setToolTip(QString());
            QToolTip::hideText();
        }
        return;
    }
    const QString hint = qs(hoverHint(*Item(row)));
    // The tip is shown only when the hovered item's hint changes, not on every move.
    if (hint != pnbMain->toolTip()) {
        pnbMain->setToolTip(hint);
        QToolTip::showText(screenPoint(event), hint, pnbMain);
    }
}

void TfrmMain::pnbMainMouseUp(QMouseEvent *event)
{
    const int row = chlMain->currentRow();
    // A draw commits only on the left release with a current row. A committed row also becomes
    // checked and active.
    if (row >= 0 && event->button() == Qt::LeftButton && Drawing) {
        DragEnd = blockPosition(eventPoint(event), ScaleX, ScaleY);
        if (dragCommits(DragStart, DragEnd)) {
            SetItemChecked(row, true);
            TItem &item = *Item(row);
            item.Active = true;
            // The rectangle is worked out against the screen width and the height from gridHeight.
            const TBlockRect r = dragRect(DragStart, DragEnd, ScreenW, gridHeight(ScreenH, TabH, TabCount));
            item.X1 = r.X1;
            item.X2 = r.X2;
            item.Y1 = r.Y1;
            item.Y2 = r.Y2;
            Modified = true;
        }
    }
    // Any drag that ends, committed or not, asks for a repaint.
    if (Drawing)
        NeedRepaint = true;
    Drawing = false;
    Panning = false;
    // The cursor goes back to the chosen tool's cursor.
    if (actItemFind->Checked())
        pnbMain->setCursor(Qt::ArrowCursor);
    else if (actPan->Checked())
        pnbMain->setCursor(Qt::SizeAllCursor);
    else
        pnbMain->setCursor(Qt::CrossCursor);
}

void TfrmMain::pnbMainMouseWheel(QWheelEvent *event)
{
    // The wheel event is accepted so that it does not reach the scroll area and scroll the view.
    event->accept();
    const std::pair<TZoomMode, TAction *> zooms[] = {
        {TZoomMode::Fit, actFit},         {TZoomMode::FitWidth, actFitWidth}, {TZoomMode::FitHeight, actFitHeight},
        {TZoomMode::Zoom100, actZoom100}, {TZoomMode::Zoom200, actZoom200},   {TZoomMode::Zoom300, actZoom300},
    };
    // With no zoom action checked, wheelZoom is given None.
    TZoomMode current = TZoomMode::None;
    for (const auto &[mode, action] : zooms)
        if (action->Checked()) {
            current = mode;
            break;
        }
    const TZoomMode next = wheelZoom(current, event->angleDelta().y());
    if (next == current)
        return;
    // scbMainResize reads the mode from the checked action, so checking the action is enough to
    // apply it.
    for (const auto &[mode, action] : zooms)
        if (mode == next)
            action->SetChecked(true);
    scbMainResize();
}

// ---------------------------------------------------------------------------
// Mouse tools

void TfrmMain::actItemRectExecute() { pnbMain->setCursor(Qt::CrossCursor); }
void TfrmMain::actItemFindExecute() { pnbMain->setCursor(Qt::ArrowCursor); }
void TfrmMain::actPanExecute() { pnbMain->setCursor(Qt::SizeAllCursor); }

// ---------------------------------------------------------------------------
// Move and resize

void TfrmMain::NudgeItems(TNudge nudge)
{
    // The nudge acts on the current row and every selected row; row counts the callbacks so each
    // can be matched against the current row's index.
    const int current = chlMain->currentRow();
    int row = 0;
    chlMain->ForEachRow([&](TItem *item, bool, bool selected) {
        if (row++ == current || selected)
            nudgeItem(*item, nudge);
    });
    // Modified is set even when no row was nudged.
    Modified = true;
    NeedRepaint = true;
}

// Returns nullptr for a value that none of the cases match.
TAction *TfrmMain::NudgeAction(TNudge nudge) const
{
    switch (nudge) {
    case TNudge::MoveLeft:
        return actMoveLeft;
    case TNudge::MoveRight:
        return actMoveRight;
    case TNudge::MoveUp:
        return actMoveUp;
    case TNudge::MoveDown:
        return actMoveDown;
    case TNudge::ResizeLeft:
        return actResizeLeft;
    case TNudge::ResizeRight:
        return actResizeRight;
    case TNudge::ResizeUp:
        return actResizeUp;
    case TNudge::ResizeDown:
        return actResizeDown;
    }
    return nullptr;
}

void TfrmMain::actMoveLeftExecute() { NudgeItems(TNudge::MoveLeft); }
void TfrmMain::actMoveRightExecute() { NudgeItems(TNudge::MoveRight); }
void TfrmMain::actMoveUpExecute() { NudgeItems(TNudge::MoveUp); }
void TfrmMain::actMoveDownExecute() { NudgeItems(TNudge::MoveDown); }
void TfrmMain::actResizeLeftExecute() { NudgeItems(TNudge::ResizeLeft); }
void TfrmMain::actResizeRightExecute() { NudgeItems(TNudge::ResizeRight); }
void TfrmMain::actResizeUpExecute() { NudgeItems(TNudge::ResizeUp); }
void TfrmMain::actResizeDownExecute() { NudgeItems(TNudge::ResizeDown); }

// ---------------------------------------------------------------------------
// Keys

void TfrmMain::FormKeyDown(uint16_t &Key)
{
    // KeyState is updated before keyAction, so the key going down counts as held.
    KeyState = keyStateDown(KeyState, Key);
    // The list's focus is passed along because the verdict can depend on it.
    const TKeyAction a = keyAction(KeyState, Key, chlMain->hasFocus());
    TAction *command = nullptr;
    switch (a.Command) {
    case TKeyCommand::None:
        return;
    case TKeyCommand::Nudge:
        command = NudgeAction(a.Nudge);
        break;
    case TKeyCommand::ItemDelete:
        command = actItemDelete;
        break;
    case TKeyCommand::ItemCopy:
        command = actItemCopy;
        break;
    case TKeyCommand::ItemPasteAdd:
        command = actItemPasteAdd;
        break;
    case TKeyCommand::ItemCut:
        command = actItemCut;
        break;
    }
    // The key is settled before the command runs, so that a failing command
    // does not let the key run it a second time as a shortcut.
    Key = a.Key;
    command->Execute();
}

void TfrmMain::FormKeyUp(uint16_t &Key)
{
    KeyState = keyStateUp(KeyState, Key);
}

bool TfrmMain::PreviewKey(QKeyEvent *event)
{
    // A key with no mapping is left to Qt as it is.
    uint16_t key = VirtualKeyFromEvent(event);
    if (key == VK_UNKNOWN)
        return false;
    // Before a key handler runs, the modifiers held as the event says: a
    // release that another control or a pop-up took must not leave one held
    // here. The handlers then add a modifier going down and take off one
    // going up.
    auto held = [&] { KeyState = uint8_t(ShiftStateFromQt(event->modifiers()).Bits()); };
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // A key press is offered here before any shortcut may take it: the
        // key handler runs now, and its verdict holds for the key press that
        // follows unless a shortcut takes the key.
        held();
        Guarded([&] { FormKeyDown(key); });
        // The verdict is kept so that the KeyPress that follows can use it without running the
        // handler again.
        previewedPress_ = {true, event->key(), event->modifiers(), key};
        // A key the handler zeroed, or one marked kKeyNoShortcut, is accepted here, so no shortcut
        // can take it.
        if (key == 0 || key == kKeyNoShortcut) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        // A press that matches the previewed key and modifiers reuses the verdict, so a key such
        // as Ctrl+C runs its command once, not twice.
        if (previewedPress_.Pending && previewedPress_.QtKey == event->key() &&
            previewedPress_.Modifiers == event->modifiers()) {
            key = previewedPress_.Result;
        } else {
            held();
            Guarded([&] { FormKeyDown(key); });
        }
        // The record is cleared so that a stale verdict cannot match a later press.
        previewedPress_.Pending = false;
        // The event is consumed only when the handler zeroed the key.
        return key == 0;
    case QEvent::KeyRelease:
        previewedPress_.Pending = false;
        // The held modifiers are reset from the event before the release is taken off KeyState.
        held();
        Guarded([&] { FormKeyUp(key); });
        return key == 0;
    default:
        return false;
    }
}
