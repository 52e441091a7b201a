#pragma once

// The items of the overlay, one at a time: the current item with its cell
// frames and coloured LEDs, and any other item with its hatch, frame, grid
// lines and gray LEDs.

#include "editor/model/callback_ref.h"
#include "editor/model/paint_canvas.h"
#include "editor/model/paint_input.h"

#include <QRect>

struct TItem;

// The width of an other item's outline, and of its LEDs' frames.
constexpr int kItemPen = 3;
constexpr int kLedPen = 2;

// The current item, which is drawable: its frame, a pixel in at the left
// and top, and the frames and LEDs of its shown cells.
void drawCurrentItem(Canvas &canvas, const TItem &item, const TPaintInput &in, const TPaintResult &f);

// A drawable item other than the current one, with pixel rectangle R:
// hatched in the colour of a selected or an unselected row and framed, the
// dashed grid lines between its cells, and its LEDs in gray.
void drawOtherItem(Canvas &canvas, const TItem &item, const TEdges &r, bool selected, const TPaintResult &f);

// A grid line of an item, from (X, Y) Length pixels to the right or down.
struct GridLine
{
    int64_t X, Y, Length;
    bool Horizontal;
};

// The pen of the grid lines, with which drawOtherItem draws them by
// Canvas::thinDashedLine().
void useGridLinePen(Canvas &canvas);

// What drawOtherItem draws besides its hatch over R and its outline, in
// Visible: Line(line) for each grid line, and for each LED, LED(area,
// false) for an area that holds every pixel it writes, then LED(area,
// true) for the area within it whose every pixel it writes opaquely.
void forItemMarks(const TItem &item, const TEdges &r, const TPaintResult &f, const QRect &visible,
                  CallbackRef<void(const GridLine &)> line, CallbackRef<void(const QRect &, bool)> led);

// Whether every LED that drawOtherItem draws for the item, frame included,
// surely lies within its pixel rectangle R and the outline around it
// (a pixel beyond R each way); false when unsure.
bool ledsWithin(const TItem &item, const TEdges &r, const TPaintResult &f);
