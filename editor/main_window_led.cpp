/*
 * Keeps one stored copy each of the global LED rectangle, the item LED rectangle and the two LED
 * colours, held in form fields. Storing only copies the editors' values into those fields.
 * Restoring writes the fields back into the editors, marks the skin modified and asks for a
 * repaint. Clicking a colour panel opens the colour dialog, starting from that panel's present
 * colour.
 */
#include "editor/main_window.h"

#include <QSpinBox>

#include "platform/actions.h"
#include "platform/dialogs.h"
#include "platform/image_list.h"

namespace {

// The four editors are read in X, Y, W, H order.
TLedRect valuesOf(const QSpinBox *x, const QSpinBox *y, const QSpinBox *w, const QSpinBox *h)
{
    return {x->value(), y->value(), w->value(), h->value()};
}

// Sets the four editors one after the other, X first; each whose value
// changes runs its change handler.
void setValues(QSpinBox *x, QSpinBox *y, QSpinBox *w, QSpinBox *h, const TLedRect &led)
{
    // QSpinBox clamps each value to its own range, so a restored value outside that range comes
    // back changed.
    x->setValue(led.X);
    y->setValue(led.Y);
    w->setValue(led.W);
    h->setValue(led.H);
}

} // namespace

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

void TfrmMain::pnlLEDColor1Click(QWidget *Sender)
{
    dlgColor->Color = ControlColor(Sender);
    // A cancelled dialog changes neither the panel nor the Modified flag.
    if (!dlgColor->Execute())
        return;
    SetControlColor(Sender, dlgColor->Color);
    Modified = true;
    NeedRepaint = true;
}

// Storing touches only form fields, so it neither marks the skin modified nor repaints.
void TfrmMain::actLEDStoreGlobalExecute()
{
    StoredGlobalLed = valuesOf(speLEDX, speLEDY, speLEDWidth, speLEDHeight);
}

void TfrmMain::actLEDStoreItemExecute()
{
    StoredItemLed = valuesOf(speItemLEDX, speItemLEDY, speItemLEDWidth, speItemLEDHeight);
}

void TfrmMain::actLEDStoreColorExecute()
{
    StoredColor1 = ControlColor(pnlLEDColor1);
    StoredColor2 = ControlColor(pnlLEDColor2);
}

void TfrmMain::actLEDRestoreGlobalExecute()
{
    setValues(speLEDX, speLEDY, speLEDWidth, speLEDHeight, StoredGlobalLed);
    // Modified is set even when the stored values equal those already shown.
    Modified = true;
    NeedRepaint = true;
}

void TfrmMain::actLEDRestoreItemExecute()
{
    // The item editors' change handlers write each value back into the current item, as they do
    // when chlMainClick loads them.
    setValues(speItemLEDX, speItemLEDY, speItemLEDWidth, speItemLEDHeight, StoredItemLed);
    Modified = true;
    NeedRepaint = true;
}

void TfrmMain::actLEDRestoreColorExecute()
{
    SetControlColor(pnlLEDColor1, StoredColor1);
    SetControlColor(pnlLEDColor2, StoredColor2);
    Modified = true;
    NeedRepaint = true;
}

void TfrmMain::actPreviewExecute()
{
    NeedRepaint = true;
    // This also reruns the LED option handler that chlMainClick calls after setting the radio
    // buttons.
    rdbItemLEDClick();
}

void TfrmMain::actPreviewTextExecute() { NeedRepaint = true; }
