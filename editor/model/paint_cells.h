#pragma once

// The cells of an item and their LEDs, as numbers, and which of them draw
// in sight, and where: on a crowded skin or a grid of millions of cells,
// only those whose pixels show are visited.

#include "editor/model/paint_input.h"
#include "editor/model/paint_device.h"
#include "editor/model/paint_geometry.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <QPointF>
#include <QRect>

// The cell size of an item in pixels, unrounded: the item's width over W
// columns and its height over H rows. Only for drawable items.
struct TCellSize
{
    double W = 0;
    double H = 0;
};
inline TCellSize cellSize(const TItem &item, double scaleX, double scaleY)
{
    return {(static_cast<double>(item.X2) - item.X1) / item.W * scaleX,
            (static_cast<double>(item.Y2) - item.Y1) / item.H * scaleY};
}

// The unrounded top-left corner of cell index k of a drawable item; cells
// are counted row by row from 0.
QPointF cellCorner(const TItem &item, int32_t k, double scaleX, double scaleY);

// The frame drawn around a cell of the current item: 5 pixels in at the
// left and top, 4 at the right and bottom.
inline TEdges cellFrame(QPointF corner, TCellSize cell)
{
    return {roundHalfEven(corner.x() + 5), roundHalfEven(corner.y() + 5),
            roundHalfEven(corner.x() + cell.W - 5 + 1), roundHalfEven(corner.y() + cell.H - 5 + 1)};
}

// Whether cell k of the item carries an LED: the sub-item it shows
// (Sub + k) is one of 1 .. LEDs.
bool cellHasLed(const TItem &item, int32_t k);

// An LED rectangle in percent of a cell: centre X, Y and size W, H.
struct TLedRect
{
    int32_t X = 0;
    int32_t Y = 0;
    int32_t W = 0;
    int32_t H = 0;
};

// The item's own LED rectangle when it has one, else the global one.
inline TLedRect ledRectOf(const TItem &item, TLedRect global)
{
    if (item.ItemLED)
        return {item.LedX, item.LedY, item.LedW, item.LedH};
    return global;
}
// The same with the global rectangle of GRID.
inline TLedRect ledRectOf(const TItem &item, const TSkinGrid &grid)
{
    return ledRectOf(item, TLedRect{grid.GlobalLedX, grid.GlobalLedY, grid.GlobalLedW, grid.GlobalLedH});
}

// The LED of a cell in pixels: centred on the rectangle's centre, of its
// size, and after rounding moved up by one pixel.
inline TEdges ledPixelRect(QPointF corner, TCellSize cell, TLedRect led)
{
    const double cx = corner.x() + led.X * cell.W / 100;
    const double cy = corner.y() + led.Y * cell.H / 100;
    const double hw = led.W * cell.W / 200;
    const double hh = led.H * cell.H / 200;
    return {roundHalfEven(cx - hw), saturate32(int64_t(roundHalfEven(cy - hh)) - 1),
            roundHalfEven(cx + hw), saturate32(int64_t(roundHalfEven(cy + hh)) - 1)};
}

// The indices i of 0 .. Count - 1 whose span Origin + i x Step + [Low, High]
// can meet [First, Last], as a first and last index (none when first >
// last). Generous by one index at each end.
std::pair<int64_t, int64_t> indicesMeeting(double origin, double step, double low, double high, int64_t first,
                                           int64_t last, int64_t count);

// Visits, in order and once each, the distinct positions At(i) of the
// indices I0 .. I1 that fall in First .. Last, where At(i) never decreases
// with i and lies about Origin + i x Step. Where positions lie closer than
// a pixel, the indices between two distinct ones are stepped over, not
// visited one by one: the work is bounded by the pixels, however many the
// indices.
template <typename At, typename Visit>
void forDistinctPositions(At at, double origin, double step, int64_t i0, int64_t i1, int64_t first, int64_t last,
                          Visit visit)
{
    if (i0 > i1)
        return;
    if (!(step > 0)) {  // every position at the first
        const int64_t pos = at(i0);
        if (pos >= first && pos <= last)
            visit(pos);
        return;
    }
    for (int64_t i = i0; i <= i1;) {
        const int64_t pos = at(i);
        if (pos > last)
            break;
        if (pos >= first)
            visit(pos);
        int64_t next = i + 1;
        if (step < 1) {
            // The index of the next position, about; then exactly.
            const double guess = (static_cast<double>(pos) - origin + 0.5) / step;
            next = std::max(next, guess >= static_cast<double>(i1) ? i1 : static_cast<int64_t>(guess));
            while (next > i + 1 && at(next - 1) > pos)
                --next;
        }
        while (next <= i1 && at(next) == pos)
            ++next;
        i = next;
    }
}

// How far before and after a cell's corner, along one axis, its frame and
// an LED of the given centre and extent (percent of the cell) draw.
std::pair<double, double> cellReach(double size, int32_t centre, int32_t extent);

// The rows of the target in which a drawable item, drawn as one of the
// other items, can draw: its outline, grid lines and name lie on its
// rectangle R, its LEDs within reach of its cells. Bands skip the items of
// other bands by this instead of working each one out to find nothing in
// sight. Anything not a number keeps the item everywhere.
std::pair<double, double> rowReach(const TItem &item, const TEdges &r, const TPaintResult &f);

// A cell that forVisibleCells() visits among cells narrower than a pixel:
// its index, and whether it draws its frame and its LED.
struct DrawnCell
{
    int32_t K;
    bool Frame, Led;
};

// Of the cells in the columns C0 .. C1 and rows R0 .. R1 of an item whose
// cells are narrower or lower than a pixel, those whose frame or LED no
// later cell draws on the very same pixels of Visible, in cell order.
std::vector<DrawnCell> cellsDrawnAlone(const TItem &item, int64_t end, int64_t ledEnd, bool frames,
                                       const TPaintResult &f, const TLedRect &led, const QRect &visible,
                                       int64_t c0, int64_t c1, int64_t r0, int64_t r1);

// Visits, in cell order, what the cells of index 0 .. End - 1 of a drawable
// item draw in Visible: Visit(k, frame edges, LED edges, frame, led) for
// cell k, with whether to draw its frame and its LED; cells below
// LedEnd carry an LED. Cells whose frame or LED later cells draw on the very
// same pixels are left out, so the work is bounded by the pixels in sight,
// not by the number of cells. A cell draws within 5 pixels of its frame and
// its LED.
template <typename Visit>
void forVisibleCells(const TItem &item, int64_t end, int64_t ledEnd, bool frames, const TPaintResult &f,
                     const TLedRect &led, const QRect &visible, Visit visit)
{
    if (end <= 0)
        return;
    const TCellSize cell = cellSize(item, f.ScaleX, f.ScaleY);
    const auto [lowX, highX] = cellReach(cell.W, led.X, led.W);
    const auto [lowY, highY] = cellReach(cell.H, led.Y, led.H);
    const int64_t lastRow = std::min<int64_t>(item.H - 1, (end - 1) / item.W);
    const auto [c0, c1] = indicesMeeting(item.X1 * f.ScaleX, cell.W, lowX, highX, visible.left(),
                                         visible.right(), item.W);
    const auto [r0, r1] = indicesMeeting(item.Y1 * f.ScaleY, cell.H, lowY, highY, visible.top(),
                                         visible.bottom(), lastRow + 1);
    if (c0 > c1 || r0 > r1)
        return;
    // Cells a pixel or more apart, as on any skin the editors make: every
    // cell in sight, in order, when there are no more of them than pixels.
    if (cell.W >= 1 && cell.H >= 1 &&
        (c1 - c0 + 1) * (r1 - r0 + 1) <= static_cast<int64_t>(visible.width()) * visible.height()) {
        const double left = item.X1 * f.ScaleX, top = item.Y1 * f.ScaleY;  // as cellCorner()
        for (int64_t r = r0; r <= r1; ++r)
            for (int64_t c = c0; c <= c1; ++c) {
                const int64_t k = r * item.W + c;
                if (k >= end)
                    return;
                const QPointF corner(left + static_cast<int32_t>(c) * cell.W, top + static_cast<int32_t>(r) * cell.H);
                const TEdges light = ledPixelRect(corner, cell, led);
                // An LED of no width or height draws nothing.
                const bool lit = k < ledEnd && light.Left != light.Right && light.Top != light.Bottom;
                if (frames || lit)
                    visit(static_cast<int32_t>(k), cellFrame(corner, cell), light, frames, lit);
            }
        return;
    }
    for (const DrawnCell &drawn : cellsDrawnAlone(item, end, ledEnd, frames, f, led, visible, c0, c1, r0, r1)) {
        const QPointF corner = cellCorner(item, drawn.K, f.ScaleX, f.ScaleY);
        visit(drawn.K, cellFrame(corner, cell), ledPixelRect(corner, cell, led), drawn.Frame, drawn.Led);
    }
}
