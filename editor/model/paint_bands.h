#pragma once

#include "editor/model/paint_overlay.h"

class QPainter;

// Works out the plan's shown rows and draws the picture and the overlay
// but the rectangle being drawn in horizontal bands of the target image,
// each on its own thread with its own painter over the same pixels, when
// the painter writes whole pixels into a 32-bit image through one
// rectangular clip; false, drawing nothing and leaving the plan's rows to
// the caller, otherwise, or when Threads (canvasThreads() when 0) or the
// area in sight are too few to gain. Painting in bands gives the very
// pixels of painting whole: the raster painter clips exactly, and what
// depends on the target's extent is laid out on the whole target.
bool paintInBands(QPainter &painter, PaintPlan &plan, int threads);

// How many threads a paint uses at most on this machine.
int canvasThreads();
