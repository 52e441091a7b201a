#include "editor/model/paint_overlay.h"

#include "editor/model/item.h"
#include "editor/model/paint_canvas.h"
#include "editor/model/paint_cells.h"
#include "editor/model/paint_colors.h"
#include "editor/model/paint_hidden.h"
#include "editor/model/paint_items.h"
#include "editor/model/paint_names.h"
#include "editor/model/paint_warnings.h"

#include <algorithm>

#include <QPainter>

void drawOverlay(QPainter &painter, const PaintPlan &plan, const OverlayTarget &target)
{
    const TPaintInput &in = plan.In;
    const TPaintResult &f = plan.F;
    const int64_t gridH = plan.GridH;
    const TItem *const current = plan.Current;
    // The rows of Shown that can draw here, in order.
    std::vector<int32_t> allRows;
    if (!target.Rows)
        plan.forEachShown([&](int32_t i, const PaintPlan::ShownRow &) { allRows.push_back(i); });
    const std::vector<int32_t> &rows = target.Rows ? *target.Rows : allRows;

    painter.setRenderHint(QPainter::Antialiasing, false);
    // Smoothing is only for the stretched warning mark: left on, it would
    // also keep the hatch copies off the painter's fast path for images.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Canvas canvas(painter, target.Full);
    const QRect &visible = canvas.visible();

    // Overlap warnings. A warning lies within both items' reach, so the
    // rows that can draw here hold every pair that shows here, in the same
    // order as among all rows.
    if (!in.Drawing && in.Preview) {
        std::vector<TEdges> blocks, pixels;
        blocks.reserve(rows.size());
        pixels.reserve(rows.size());
        for (int32_t s : rows) {
            blocks.push_back(itemBlocks(*in.Rows[plan.Shown[s].Index].Item));
            pixels.push_back(plan.Shown[s].Rect);
        }
        drawWarnings(canvas, blocks, pixels);
    }
    // The current item, also during a drag.
    canvas.clearBrush();
    canvas.setPen(CanvasColor::Red, 3, false);
    if (current)
        drawCurrentItem(canvas, *current, in, f);

    // The other items and every shown name, row by row, so that a later
    // row's hatch covers an earlier row's name.
    if (!in.Drawing) {
        NameCache names(in.Font, target.Device, target.Canvas, canvas.exact(), canvas.view().Image != nullptr,
                        painter.testRenderHint(QPainter::TextAntialiasing));
        const BandRows band = hiddenRows(canvas, names, plan, rows);
        size_t next = band.Drawn.size();
        for (size_t k = 0; k < rows.size(); ++k) {
            if (band.Looked && k >= band.From && (next == 0 || band.Drawn[next - 1].K != k))
                continue;  // left out
            const PaintPlan::ShownRow &shown = plan.Shown[rows[k]];
            const TPaintRow &row = in.Rows[shown.Index];
            const TItem &item = *row.Item;
            const TEdges &r = shown.Rect;
            const bool drawsItem = shown.Index != in.ItemIndex && !plan.Again[rows[k]];
            if (band.Looked && k >= band.From) {
                const BandRows::Row &drawn = band.Drawn[--next];
                if (drawsItem && !drawn.ItemBox.isNull()) {
                    canvas.narrow(drawn.ItemBox);
                    drawOtherItem(canvas, item, r, row.Selected, f);
                    canvas.widen();
                }
                if (!drawn.NameBox.isNull()) {
                    canvas.narrow(drawn.NameBox);
                    drawName(canvas, drawn.Name);
                    canvas.widen();
                }
                continue;
            }
            if (target.Full && (shown.Last < visible.top() || shown.First > visible.bottom()))
                continue;
            if (drawsItem)
                drawOtherItem(canvas, item, r, row.Selected, f);
            if (in.PreviewText)
                drawName(canvas, placeName(canvas, names, item, r));
        }
    }

    // Tab-row lines: those in sight, each distinct one once, as lines
    // drawn again on the same row give the same pixels.
    canvas.setPen(CanvasColor::Lime, 3, true);
    const int32_t x0 = tabLineX(f.Grid.TabCount, f.ScaleX);
    if (x0 > 0)
        canvas.line(x0, blockToPixel(f.Grid.ScreenH, f.ScaleY), x0, in.Canvas.height());
    if (f.Grid.TabH > 0) {
        const double origin = f.Grid.ScreenH * f.ScaleY, step = f.Grid.TabH * f.ScaleY;
        const int64_t first = int64_t(visible.top()) - kMargin, last = int64_t(visible.bottom()) + kMargin;
        const auto [t0, t1] = indicesMeeting(origin, step, -1, 1, first, last, f.Grid.TabCount);
        forDistinctPositions(
            [&](int64_t t) { return roundHalfEven((f.Grid.ScreenH + static_cast<double>(t) * f.Grid.TabH) * f.ScaleY); },
            origin, step, t0, t1, first, last,
            [&](int64_t y) { canvas.line(x0, static_cast<int32_t>(y), in.Canvas.width(), static_cast<int32_t>(y)); });
    }

    // Grid dots: the distinct columns within reach of the whole target and
    // rows within reach of the sight. On a grid of more blocks than pixels
    // many share a pixel, and a dot drawn again gives the same pixels.
    const auto dot = static_cast<TDotStyle>(in.Dot);
    if (dot > TDotStyle::None) {
        const bool white = dot == TDotStyle::WhiteSmall || dot == TDotStyle::WhiteBig;
        const int32_t d = dotSize(dot, in.Canvas.height(), f.Grid.ScreenW, f.Grid.ScreenH, in.Drawing);
        canvas.setBrush(Qt::SolidPattern, white ? CanvasColor::Black : CanvasColor::White);
        canvas.setPenColor(white ? CanvasColor::White : CanvasColor::Black);
        canvas.setPenWidth(std::max(1, d / 2));
        const int64_t reach = int64_t(d) + std::max(1, d / 2) + 1;
        std::vector<int> xs, ys;
        auto within = [reach](std::vector<int> &positions, int64_t count, double scale, int64_t first, int64_t last) {
            const auto [i0, i1] = indicesMeeting(0, scale, -1, 1, first - reach, last + reach, count);
            forDistinctPositions([scale](int64_t i) { return roundHalfEven(static_cast<double>(i) * scale); }, 0,
                                 scale, i0, i1, first - reach, last + reach,
                                 [&](int64_t p) { positions.push_back(static_cast<int>(p)); });
        };
        within(xs, int64_t(f.Grid.ScreenW) + 1, f.ScaleX, canvas.full().left(), canvas.full().right());
        within(ys, gridH + 1, f.ScaleY, visible.top(), visible.bottom());
        canvas.dots(xs, ys, d);
    }

    canvas.flush();
}

void drawDragRectangle(QPainter &painter, const PaintPlan &plan)
{
    const TPaintInput &in = plan.In;
    const TPaintResult &f = plan.F;
    if (!in.Drawing)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Canvas canvas(painter);
    canvas.setBrush(Qt::DiagCrossPattern, CanvasColor::Maroon);
    canvas.setPen(CanvasColor::Red, 3, true);
    canvas.rectangle(blockToPixel(in.DragStart.x(), f.ScaleX), blockToPixel(in.DragStart.y(), f.ScaleY),
                     blockToPixel(in.DragEnd.x(), f.ScaleX), blockToPixel(in.DragEnd.y(), f.ScaleY));
    canvas.flush();
}

void drawBackdrop(QPainter &painter, const TPaintInput &in)
{
    if (!in.Backdrop || in.Backdrop->isNull())
        return;
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(QPoint(0, 0), in.Canvas), *in.Backdrop);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}
