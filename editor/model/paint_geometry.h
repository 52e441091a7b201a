#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/model/item.h"
#include "editor/model/skin_globals.h"

#include <QPointF>
#include <QPoint>


// The geometry of the canvas: the block grid, item and cell rectangles, LED
// rectangles, grid dot sizes and the fitting of item names. Pure functions,
// no painting.
//
// The picture is divided into a grid of ScreenW block columns and
// ScreenH + TabH x TabCount block rows (the grid height). A scale is pixels
// per block; block to pixel is Round(block x scale) and pixel to block is
// Round(pixel / scale), with Round taking halves to even throughout.
//
// Rectangles are given as four edges (left, top, right, bottom) in the
// drawing convention of the canvas: right and bottom are exclusive.

// Rounds to the nearest integer, halves to even (2.5 gives 2, 3.5 gives 4).
// Values beyond the 32-bit range saturate; NaN gives 0.
int32_t roundHalfEvenOutside(double value);
inline int32_t roundHalfEven(double value)
{
    // Painting rounds millions of coordinates. Within the 32-bit range,
    // adding and taking away 1.5 x 2^52 leaves the whole number that the
    // default rounding mode (halves to even) gives, as nearbyint does, in
    // two additions instead of a library call.
    if (value > -2147483647.0 && value < 2147483647.0) {
        constexpr double kShift = 6755399441055744.0;
        return static_cast<int32_t>((value + kShift) - kShift);
    }
    return roundHalfEvenOutside(value);
}

// V clamped into the 32-bit range.
inline int32_t saturate32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The grid height in blocks, computed in 64 bits.
int64_t gridHeight(int32_t screenH, int32_t tabH, int32_t tabCount);

inline int32_t blockToPixel(int32_t block, double scale)
{
    return roundHalfEven(block * scale);
}
int32_t pixelToBlock(int32_t pixel, double scale);

// A rectangle by its four edges, kept exactly as given (neither normalised
// nor clipped).
struct TEdges
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    // Differences taken in 64 bits, beyond the 32-bit range saturated.
    int32_t width() const { return saturate32(static_cast<int64_t>(Right) - Left); }
    int32_t height() const { return saturate32(static_cast<int64_t>(Bottom) - Top); }
    bool operator==(const TEdges &) const = default;
};

// A checked item is drawn only when it has cells and a rectangle of
// positive size.
inline bool isDrawable(const TItem &item)
{
    return item.W > 0 && item.H > 0 && item.X1 < item.X2 && item.Y1 < item.Y2;
}

// Whether two rectangles overlap by a positive area: rectangles that only
// share an edge or a corner do not.
inline bool overlapStrictly(const TEdges &a, const TEdges &b)
{
    return a.Left < b.Right && a.Right > b.Left && a.Top < b.Bottom && a.Bottom > b.Top;
}

// Every ordered pair (a, b), a != b, of indices of Rects that overlap by a
// positive area, ordered by a and then by b: the pairs, in the order, that
// comparing every rectangle with every other one finds. Rectangles of no
// positive area (empty or inverted) are in no pair. The rectangles are
// sorted into a grid of buckets whose lines follow their edges, so the
// work grows with their number and the pairs found, not with its square.
std::vector<std::pair<int32_t, int32_t>> overlappingPairs(const std::vector<TEdges> &rects);

// An item's rectangle in blocks.
TEdges itemBlocks(const TItem &item);

// Whether the block rectangles of A and B overlap by a positive area.
bool itemsOverlap(const TItem &a, const TItem &b);

// The item's rectangle in pixels.
inline TEdges itemPixelRect(const TItem &item, double scaleX, double scaleY)
{
    return {blockToPixel(item.X1, scaleX), blockToPixel(item.Y1, scaleY),
            blockToPixel(item.X2, scaleX), blockToPixel(item.Y2, scaleY)};
}

// The frame of the current item: its pixel rectangle moved in by one pixel
// at the left and top.
TEdges currentItemFrame(const TItem &item, double scaleX, double scaleY);

// The intersection of two pixel rectangles; an empty one is (0, 0, 0, 0).
TEdges intersection(const TEdges &a, const TEdges &b);

// The square that the warning mark is stretched into over an overlap:
// centred on it, half a quarter of its shorter side on each side.
TEdges warningSquare(const TEdges &overlap);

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

// The styles of the grid dots, in the order cmbDot lists them; the big
// ones come last.
enum class TDotStyle : int32_t
{
    None,        // "No dot"
    WhiteSmall,  // "White small dots"
    BlackSmall,  // "Black small dots"
    WhiteBig,    // "White big dots"
    BlackBig,    // "Black big dots"
};

// The half-side of a grid dot: 0 for the small styles, during a drag and
// whenever the size rule gives 0 (a single pixel), else the size rule on
// the canvas height and the screen size.
int32_t dotSize(TDotStyle dotStyle, int32_t canvasHeight, int32_t screenW, int32_t screenH, bool drawing);

// The name an item shows on the canvas: only blanks, ",", "/", digits and
// ASCII letters kept, every "Buttons" removed (any case), trimmed, and
// "#Sub" appended when Sub > 1.
std::string canvasName(const std::string &name, int32_t sub);

// The point size of the name's font for an item of the given pixel size.
int32_t nameFontSize(int32_t width, int32_t height);

// Whether a text TextWidth pixels wide fits in Available pixels: with 6
// pixels to spare.
inline bool nameFits(int32_t textWidth, int32_t available)
{
    return int64_t(textWidth) + 6 <= available;
}

// Fits a name into a width of Available pixels, measuring texts with
// TextWidth. A text that fits with 6 pixels to spare is kept; otherwise
// its first characters go until ".." followed by the rest fits, and that is
// the result. When not even ".." fits, the result is empty. Width, when
// given, receives the width of a non-empty result. Texts are taken to grow
// wider as characters are added, as they do in any font, so only a few
// widths are measured.
std::string fitName(const std::string &text, int32_t available,
                    const std::function<int32_t(const std::string &)> &textWidth,
                    int32_t *width = nullptr);

// Where a text of the given size is placed to be centred on R: it may start
// left of or above R.
QPoint namePosition(const TEdges &r, int32_t textWidth, int32_t textHeight);

// The x of the tab-row lines: past the first two blocks with three or more
// tab rows, past the first block with two, else 0.
int32_t tabLineX(int32_t tabCount, double scaleX);
