#include "editor/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

#include "editor/model/paint.h"
#include "platform/actions.h"
#include "platform/image_list.h"

void TfrmMain::setupPaint()
{
    pnbMain->OnPaint = [this](QPainter &painter) { pnbMainPaint(painter); };
}

void TfrmMain::pnbMainPaint(QPainter &painter)
{
    TPaintInput in;
    in.Picture = imgMain->Picture().size();
    in.Canvas = pnbMain->size();
    in.Grid = EditorGrid();
    in.TabOn = chbTAB->isChecked();
    in.Rows.reserve(std::size_t(ItemCount()));
    chlMain->ForEachRow(
        [&](TItem *item, bool checked, bool selected) { in.Rows.push_back({item, checked, selected}); });
    in.ItemIndex = chlMain->currentRow();
    in.Preview = actPreview->Checked();
    in.PreviewText = actPreviewText->Checked();
    in.LedColor1 = ColorToQColor(ControlColor(pnlLEDColor1));
    in.LedColor2 = ColorToQColor(ControlColor(pnlLEDColor2));
    in.Dot = cmbDot->currentIndex();
    in.Drawing = Drawing;
    in.DragStart = DragStart;
    in.DragEnd = DragEnd;
    in.Font = pnbMain->font();
    // The picture control lies right under the canvas and leaves its
    // picture to it: drawn band by band together with the overlay, each
    // band of pixels is visited once while it is still in the cache.
    in.Backdrop = &imgMain->Picture();

    const TPaintResult out = paintCanvas(painter, in);
    if (!out.Painted)
        return;
    Grid = out.Grid;
    ScaleX = out.ScaleX;
    ScaleY = out.ScaleY;
    if (out.HasStatus)
        pnlInfo->SetCaption(out.Status);
    if (out.RefreshRequested)
        pnbMain->update();
}
