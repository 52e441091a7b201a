#include "editor/model/paint_cells.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// The cells of one axis (columns or rows) of an item that draw the same
// pixels in sight: where cells are narrower than the pixels, many columns
// put their frames and LEDs on the same pixels. As the first and last index
// of each run, in order.
std::vector<std::pair<int64_t, int64_t>> sameColumnRuns(int64_t first, int64_t last, double origin, double step,
                                                        double other, const TCellSize &cell, const TLedRect &led,
                                                        bool horizontal, int32_t low, int32_t high)
{
    std::vector<std::pair<int64_t, int64_t>> runs;
    // The edges along the axis of the cell frame and the LED, as the cell
    // corner gives them, moved to just outside the sight where they lie
    // beyond it: the pixels drawn in sight are the same.
    auto edges = [&](int64_t i) {
        const double along = origin + static_cast<int32_t>(i) * step;
        const QPointF corner = horizontal ? QPointF(along, other) : QPointF(other, along);
        const TEdges frame = cellFrame(corner, cell), light = ledPixelRect(corner, cell, led);
        auto clamp = [&](int32_t v) { return std::clamp(v, low, high); };
        return horizontal ? std::array{clamp(frame.Left), clamp(frame.Right), clamp(light.Left), clamp(light.Right)}
                          : std::array{clamp(frame.Top), clamp(frame.Bottom), clamp(light.Top), clamp(light.Bottom)};
    };
    // Every edge grows with the index, so a run ends where the edges first
    // differ: found by doubling steps, then halving them.
    for (int64_t i = first; i <= last;) {
        const auto key = edges(i);
        int64_t end = i, step = 1;
        while (end + step <= last && edges(end + step) == key) {
            end += step;
            step *= 2;
        }
        for (; step > 0; step /= 2)
            if (end + step <= last && edges(end + step) == key)
                end += step;
        runs.emplace_back(i, end);
        i = end + 1;
    }
    return runs;
}

// The largest cell index below Limit in the block of rows R0 .. R1 and
// columns C0 .. C1 of an item W columns wide; -1 when there is none.
int64_t lastCellBelow(int64_t limit, int64_t r0, int64_t r1, int64_t c0, int64_t c1, int64_t w)
{
    if (limit <= r0 * w + c0)
        return -1;
    const int64_t row = std::min(r1, (limit - 1 - c0) / w);
    return std::min(row * w + c1, limit - 1);
}

}  // namespace

QPointF cellCorner(const TItem &item, int32_t k, double scaleX, double scaleY)
{
    const TCellSize cell = cellSize(item, scaleX, scaleY);
    const int32_t r = k / item.W;
    const int32_t c = k % item.W;
    return {item.X1 * scaleX + c * cell.W, item.Y1 * scaleY + r * cell.H};
}

bool cellHasLed(const TItem &item, int32_t k)
{
    return static_cast<int64_t>(item.Sub) + k <= item.LEDs;
}

std::pair<int64_t, int64_t> indicesMeeting(double origin, double step, double low, double high, int64_t first,
                                           int64_t last, int64_t count)
{
    if (count <= 0)
        return {0, -1};
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(origin))
        return {0, count - 1};
    const double from = std::floor((static_cast<double>(first) - high - origin) / step) - 1;
    const double to = std::ceil((static_cast<double>(last) - low - origin) / step) + 1;
    if (!(from <= to) || to < 0 || from > static_cast<double>(count - 1))
        return {0, -1};
    return {from <= 0 ? 0 : static_cast<int64_t>(from),
            to >= static_cast<double>(count - 1) ? count - 1 : static_cast<int64_t>(to)};
}

std::pair<double, double> cellReach(double size, int32_t centre, int32_t extent)
{
    const double c = centre * size / 100, h = std::abs(extent * size / 200);
    return std::pair{std::min({5.0, size - 4, c - h}) - 5, std::max({5.0, size - 4, c + h}) + 5};
}

std::pair<double, double> rowReach(const TItem &item, const TEdges &r, const TPaintResult &f)
{
    const TCellSize cell = cellSize(item, f.ScaleX, f.ScaleY);
    const TLedRect led = ledRectOf(item, f.Grid);
    const auto [low, high] = cellReach(cell.H, led.Y, led.H);
    const double top = item.Y1 * f.ScaleY;
    // The widest pen's reach and a pixel more for the rounding of the
    // edges worked out here unrounded; in floating point, as edges may lie
    // at the ends of the 32-bit range.
    const double margin = kPenReach + 1;
    const double first = std::min(r.Top - margin, top + low - margin);
    const double last = std::max(r.Bottom + margin, top + (item.H - 1) * cell.H + high + margin);
    if (std::isnan(first) || std::isnan(last))
        return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    return {first, last};
}

std::vector<DrawnCell> cellsDrawnAlone(const TItem &item, int64_t end, int64_t ledEnd, bool frames,
                                       const TPaintResult &f, const TLedRect &led, const QRect &visible,
                                       int64_t c0, int64_t c1, int64_t r0, int64_t r1)
{
    const TCellSize cell = cellSize(item, f.ScaleX, f.ScaleY);
    const auto columns = sameColumnRuns(c0, c1, item.X1 * f.ScaleX, cell.W, item.Y1 * f.ScaleY, cell, led, true,
                                        visible.left() - kMargin, visible.right() + kMargin);
    const auto rows = sameColumnRuns(r0, r1, item.Y1 * f.ScaleY, cell.H, item.X1 * f.ScaleX, cell, led, false,
                                     visible.top() - kMargin, visible.bottom() + kMargin);
    // Of each block of cells that draw alike, the last frame and the last
    // LED cover all the others.
    struct Shown
    {
        int64_t K;
        bool Led;
    };
    std::vector<Shown> shown;
    for (const auto &[ra, rb] : rows)
        for (const auto &[ca, cb] : columns) {
            const int64_t frame = frames ? lastCellBelow(end, ra, rb, ca, cb, item.W) : -1;
            const int64_t light = lastCellBelow(std::min(end, ledEnd), ra, rb, ca, cb, item.W);
            if (frame >= 0)
                shown.push_back({frame, false});
            if (light >= 0)
                shown.push_back({light, true});
        }
    std::sort(shown.begin(), shown.end(),
              [](const Shown &a, const Shown &b) { return a.K != b.K ? a.K < b.K : a.Led < b.Led; });
    std::vector<DrawnCell> drawn;
    for (size_t i = 0; i < shown.size(); ++i) {
        const int64_t k = shown[i].K;
        const bool frame = !shown[i].Led, light = shown[i].Led || (i + 1 < shown.size() && shown[i + 1].K == k);
        if (frame && light)
            ++i;
        drawn.push_back({static_cast<int32_t>(k), frame, light});
    }
    return drawn;
}
