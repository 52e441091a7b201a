#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "editor/model/item.h"


// The geometry of the canvas: the block grid, item rectangles and their
// overlaps, grid dot sizes and the tab-row lines. Pure functions, no
// painting. The cells and LEDs of an item are in paint_cells.h, the names'
// text, size and place in paint_name_fit.h.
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

// Which of a set of rectangles overlap one of them by a positive area.
// Rectangles of no positive area (empty or inverted) overlap none. The
// rectangles are sorted into a grid of buckets whose lines follow their
// edges, made coarser while they would each lie in many buckets: a query
// looks at the rectangles of the buckets its own meets, about those near
// it where they lie apart and all of them where they crowd one another.
class OverlapIndex
{
public:
    // Rects must outlive the index.
    explicit OverlapIndex(const std::vector<TEdges> &rects);
    ~OverlapIndex();
    OverlapIndex(const OverlapIndex &) = delete;
    OverlapIndex &operator=(const OverlapIndex &) = delete;

    // Found becomes every J != I whose rectangle overlaps rectangle I by
    // a positive area, each once, from the last to the first.
    void overlapping(int32_t i, std::vector<int32_t> &found) const;

private:
    struct Grid;
    const std::vector<TEdges> &rects_;
    std::unique_ptr<const Grid> grid_;
};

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

// The x of the tab-row lines: past the first two blocks with three or more
// tab rows, past the first block with two, else 0.
int32_t tabLineX(int32_t tabCount, double scaleX);
