#include "editor/model/paint_items.h"

#include "editor/model/item.h"
#include "editor/model/paint_cells.h"
#include "editor/model/paint_colors.h"

#include <algorithm>

namespace {

// The inks of every item, made once.
const Ink kRed(CanvasColor::Red), kYellow(CanvasColor::Yellow), kSilver(CanvasColor::Silver),
    kGray(CanvasColor::Gray);

// The LEDs of a drawable item's shown cells, up to the first cell without
// one, in gray.
void drawGrayLeds(Canvas &canvas, const TItem &item, const TPaintResult &f)
{
    const TLedRect led = ledRectOf(item, f.Grid);
    const int64_t end = std::min({static_cast<int64_t>(item.W) * item.H, static_cast<int64_t>(item.Count),
                                  static_cast<int64_t>(item.LEDs) - item.Sub + 1});
    canvas.setPen(kSilver, 2, false);
    canvas.setBrush(Qt::SolidPattern, kGray);
    forVisibleCells(item, end, end, false, f, led, canvas.visible(),
                    [&](int32_t, const TEdges &, const TEdges &light, bool, bool) { canvas.rectangle(light); });
    canvas.clearBrush();
}

// The dashed grid lines across a drawable item's rectangle R, between its
// cells: each distinct line that can show, once.
void drawGridLines(Canvas &canvas, const TItem &item, const TEdges &r, const TPaintResult &f)
{
    const TCellSize cell = cellSize(item, f.ScaleX, f.ScaleY);
    const QRect &visible = canvas.visible();
    // Lines at Start + Round(i x Step) for i = 1 .. Count - 1 that fall in
    // First .. Last, each distinct one once.
    auto each = [](int64_t start, double step, int32_t count, int64_t first, int64_t last, auto draw) {
        auto at = [&](int64_t i) { return start + roundHalfEven(static_cast<int32_t>(i) * step); };
        if (!(step > 0)) {  // a canvas of no size: every line at the start
            if (count > 1 && start >= first && start <= last)
                draw(at(1));
            return;
        }
        const auto [i0, i1] = indicesMeeting(static_cast<double>(start), step, -1, 1, first, last, count);
        forDistinctPositions(at, static_cast<double>(start), step, std::max<int64_t>(1, i0), i1, first, last, draw);
    };
    // Even a line of no length marks a pixel: a margin of one keeps it.
    const int64_t width = static_cast<int64_t>(r.Right) - r.Left;
    const int64_t height = static_cast<int64_t>(r.Bottom) - r.Top;
    if (r.Right + int64_t(1) >= visible.left() && r.Left - int64_t(1) <= visible.right())
        each(r.Top, cell.H, item.H, visible.top(), visible.bottom(),
             [&](int64_t y) { canvas.thinDashedLine(r.Left, y, width, true); });
    if (r.Bottom + int64_t(1) >= visible.top() && r.Top - int64_t(1) <= visible.bottom())
        each(r.Left, cell.W, item.W, visible.left(), visible.right(),
             [&](int64_t x) { canvas.thinDashedLine(x, r.Top, height, false); });
}

}  // namespace

void drawCurrentItem(Canvas &canvas, const TItem &item, const TPaintInput &in, const TPaintResult &f)
{
    canvas.rectangle(currentItemFrame(item, f.ScaleX, f.ScaleY));
    const TLedRect led = ledRectOf(item, f.Grid);
    const int64_t end = std::min(static_cast<int64_t>(item.W) * item.H, static_cast<int64_t>(item.Count));
    const int64_t ledEnd = static_cast<int64_t>(item.LEDs) - item.Sub + 1;  // as cellHasLed
    forVisibleCells(item, end, ledEnd, true, f, led, canvas.visible(),
                    [&](int32_t k, const TEdges &frameEdges, const TEdges &ledEdges, bool frame, bool light) {
                        canvas.setPen(kYellow, 5, false);
                        if (frame)
                            canvas.rectangle(frameEdges);
                        if (light) {
                            canvas.setBrush(Qt::SolidPattern, k % 2 == 0 ? in.LedColor1 : in.LedColor2);
                            canvas.setPen(kSilver, 2, false);
                            canvas.rectangle(ledEdges);
                            canvas.clearBrush();
                        }
                        canvas.setPenWidth(3);
                    });
}

void drawOtherItem(Canvas &canvas, const TItem &item, const TEdges &r, bool selected, const TPaintResult &f)
{
    canvas.setBrush(Qt::DiagCrossPattern, selected ? kYellow : kRed);
    canvas.setPen(kRed, 3, false);
    canvas.rectangle(r);
    canvas.setPen(kSilver, 1, true);
    drawGridLines(canvas, item, r, f);
    canvas.setPenDashed(false);
    drawGrayLeds(canvas, item, f);
}
