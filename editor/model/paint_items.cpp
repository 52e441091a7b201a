#include "editor/model/paint_items.h"

#include "editor/model/item.h"
#include "editor/model/paint_cells.h"
#include "editor/model/paint_colors.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The inks of every item, made once.
const Ink kRed(CanvasColor::Red), kYellow(CanvasColor::Yellow), kSilver(CanvasColor::Silver),
    kGray(CanvasColor::Gray);

// Visit(LED edges) for the LEDs of a drawable item's shown cells, up to the
// first cell without one.
template <typename Visit>
void forGrayLeds(const TItem &item, const TPaintResult &f, const QRect &visible, Visit visit)
{
    const TLedRect led = ledRectOf(item, f.Grid);
    const int64_t end = std::min({static_cast<int64_t>(item.W) * item.H, static_cast<int64_t>(item.Count),
                                  static_cast<int64_t>(item.LEDs) - item.Sub + 1});
    forVisibleCells(item, end, end, false, f, led, visible,
                    [&](int32_t, const TEdges &, const TEdges &light, bool, bool) { visit(light); });
}

// The LEDs of a drawable item's shown cells, in gray.
void drawGrayLeds(Canvas &canvas, const TItem &item, const TPaintResult &f)
{
    canvas.setPen(kSilver, kLedPen, false);
    canvas.setBrush(Qt::SolidPattern, kGray);
    forGrayLeds(item, f, canvas.visible(), [&](const TEdges &light) { canvas.rectangle(light); });
    canvas.clearBrush();
}

// Line(x, y, length, horizontal) for the dashed grid lines across a
// drawable item's rectangle R, between its cells: each distinct line that
// can show in Visible, once.
template <typename Line>
void forGridLines(const TItem &item, const TEdges &r, const TPaintResult &f, const QRect &visible, Line line)
{
    const TCellSize cell = cellSize(item, f.ScaleX, f.ScaleY);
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
             [&](int64_t y) { line(r.Left, y, width, true); });
    if (r.Bottom + int64_t(1) >= visible.top() && r.Top - int64_t(1) <= visible.bottom())
        each(r.Left, cell.W, item.W, visible.left(), visible.right(),
             [&](int64_t x) { line(x, r.Top, height, false); });
}

void drawGridLines(Canvas &canvas, const TItem &item, const TEdges &r, const TPaintResult &f)
{
    forGridLines(item, r, f, canvas.visible(), [&](int64_t x, int64_t y, int64_t length, bool horizontal) {
        canvas.thinDashedLine(x, y, length, horizontal);
    });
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
                            canvas.setPen(kSilver, kLedPen, false);
                            canvas.rectangle(ledEdges);
                            canvas.clearBrush();
                        }
                        canvas.setPenWidth(3);
                    });
}

void drawOtherItem(Canvas &canvas, const TItem &item, const TEdges &r, bool selected, const TPaintResult &f)
{
    canvas.setBrush(Qt::DiagCrossPattern, selected ? kYellow : kRed);
    canvas.setPen(kRed, kItemPen, false);
    canvas.rectangle(r);
    useGridLinePen(canvas);
    drawGridLines(canvas, item, r, f);
    canvas.setPenDashed(false);
    drawGrayLeds(canvas, item, f);
}

void useGridLinePen(Canvas &canvas)
{
    canvas.setPen(kSilver, 1, true);
}

void forItemMarks(const TItem &item, const TEdges &r, const TPaintResult &f, const QRect &visible,
                  CallbackRef<void(const GridLine &)> line, CallbackRef<void(const QRect &, bool)> led)
{
    forGridLines(item, r, f, visible, [&](int64_t x, int64_t y, int64_t length, bool horizontal) {
        line({x, y, length, horizontal});
    });
    auto clamped = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    forGrayLeds(item, f, visible, [&](const TEdges &light) {
        const int64_t l = std::min(light.Left, light.Right), r = std::max(light.Left, light.Right);
        const int64_t t = std::min(light.Top, light.Bottom), b = std::max(light.Top, light.Bottom);
        if (l == r || t == b)
            return;
        // The fill lies inside the frame, which reaches a pixel beyond it.
        led(QRect(QPoint(clamped(l - 1), clamped(t - 1)), QPoint(clamped(r), clamped(b))), false);
        led(QRect(QPoint(clamped(l), clamped(t)), QPoint(clamped(r - 1), clamped(b - 1))), true);
    });
}

bool ledsWithin(const TItem &item, const TEdges &r, const TPaintResult &f)
{
    // Every cell's LED is centred alike in its cell: those of the first and
    // the last column and row bound them all. An LED's edges are rounded
    // and moved up a pixel, and its frame covers the pixels from its left
    // and top edges to its right and bottom ones, as ledPixelRect() and
    // Canvas::rectangle() have it.
    const TCellSize cell = cellSize(item, f.ScaleX, f.ScaleY);
    const TLedRect led = ledRectOf(item, f.Grid);
    const double cx = item.X1 * f.ScaleX + led.X * cell.W / 100, cy = item.Y1 * f.ScaleY + led.Y * cell.H / 100;
    const double hw = std::abs(led.W * cell.W / 200), hh = std::abs(led.H * cell.H / 200);
    constexpr double kSlack = 0.01;  // for the sums done in another order
    const double left = cx - hw - 0.5 - kSlack, right = cx + (item.W - 1) * cell.W + hw + 0.5 + kSlack;
    const double top = cy - hh - 1.5 - kSlack, bottom = cy + (item.H - 1) * cell.H + hh - 0.5 + kSlack;
    // Not so when any of them is not a number.
    return left >= double(r.Left) - 1 && right <= r.Right && top >= double(r.Top) - 1 && bottom <= r.Bottom;
}
