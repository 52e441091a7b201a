#pragma once

// The items of the overlay, one at a time: the current item with its cell
// frames and coloured LEDs, and any other item with its hatch, frame, grid
// lines and gray LEDs.

#include "editor/model/paint_input.h"
#include "editor/model/paint_canvas.h"

struct TItem;

// The current item, which is drawable: its frame, a pixel in at the left
// and top, and the frames and LEDs of its shown cells.
void drawCurrentItem(Canvas &canvas, const TItem &item, const TPaintInput &in, const TPaintResult &f);

// A drawable item other than the current one, with pixel rectangle R:
// hatched in the colour of a selected or an unselected row and framed, the
// dashed grid lines between its cells, and its LEDs in gray.
void drawOtherItem(Canvas &canvas, const TItem &item, const TEdges &r, bool selected, const TPaintResult &f);
