/*
 * Paints the canvas once: checks the grid, derives pixels per block, plans the items, and draws
 * the backdrop and overlay in threaded bands or, when banding declines, on the whole painter, then
 * the rectangle being drawn and the status.
 */
#include "editor/model/paint.h"

#include "editor/model/paint_bands.h"
#include "editor/model/paint_geometry.h"
#include "editor/model/paint_overlay.h"
#include "editor/model/paint_status.h"

#include <algorithm>
#include <stdexcept>

#include <QPainter>

TPaintResult paintCanvas(QPainter &painter, const TPaintInput &in, int threads)
{
    TPaintResult f;
    if (in.Picture.width() <= 0 || in.Picture.height() <= 0)
        return f;
    f.Grid = in.Grid;
    if (!in.TabOn)
        f.Grid.TabH = 0;
    const int64_t gridH = gridHeight(f.Grid.ScreenH, f.Grid.TabH, f.Grid.TabCount);
    if (f.Grid.ScreenW < 1 || gridH < 1) {
        // The picture still shows, as it does under a canvas that fails.
        drawBackdrop(painter, in);
        throw std::runtime_error("The screen must be at least one block wide and high");
    }

    f.Painted = true;
    // An 800-pixel-wide canvas over a 20-block screen gives ScaleX 40.
    f.ScaleX = static_cast<double>(in.Canvas.width()) / f.Grid.ScreenW;
    f.ScaleY = static_cast<double>(in.Canvas.height()) / static_cast<double>(gridH);

    PaintPlan plan = startPlan(in, f, gridH);

    painter.save();
    // A false return leaves the plan's parts unworked and nothing drawn, so they are planned here
    // before drawing on the whole painter.
    if (!paintInBands(painter, plan, threads)) {
        planAllParts(plan);
        drawBackdrop(painter, in);
        drawOverlay(painter, plan,
                    {nullptr, painter.device(), QSize(painter.device()->width(), painter.device()->height())});
    }
    // Banding leaves the rectangle being drawn out, so it follows either path.
    drawDragRectangle(painter, plan);
    painter.restore();

    if (in.Drawing) {
        f.RefreshRequested = true;
    } else {
        f.HasStatus = true;
        f.Status = statusText(in.Picture, f.Grid.ScreenW, gridH);
    }
    return f;
}
