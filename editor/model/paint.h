#pragma once

// The entry of the canvas painting, its top: callers outside the module
// include this; nothing inside it but paint.cpp does.

#include "editor/model/paint_input.h"

class QPainter;

// The overlay of the canvas: overlap warnings, the current item with its
// cells and LEDs, the other items with their grids, LEDs and names, the tab
// row lines, the grid dots and the rectangle being drawn, painted in this
// order with Painter over the picture: the input's Backdrop, or what is
// already there. Nothing is kept between paints (but caches of what
// depends on nothing else, such as fitted names and glyph masks). With an
// empty picture nothing is painted. Throws
// std::runtime_error, having drawn only the backdrop, for a screen narrower
// or lower than one block, which the editors' ranges never give.
// On an image of 32-bit pixels the backdrop and the overlay are drawn in
// bands on up to Threads threads (as many as canvasThreads() when 0), each
// band's backdrop just before its overlay, with the same pixels.
TPaintResult paintCanvas(QPainter &painter, const TPaintInput &input, int threads = 0);
