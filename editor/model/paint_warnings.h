#pragma once

// The overlap warnings of the canvas: for every ordered pair of items whose
// block rectangles overlap, their pixel overlap hatched and framed, and the
// warning mark stretched over its middle.

#include "editor/model/paint_canvas.h"
#include "editor/model/paint_geometry.h"

#include <vector>

// The warnings of the items with block rectangles Blocks and pixel
// rectangles Pixels (the same items, in paint order), for each item every
// other in order. Those of them that later ones cover wholly, where they
// are drawn, are left out: what is drawn is what drawing them all gives.
void drawWarnings(Canvas &canvas, const std::vector<TEdges> &blocks, const std::vector<TEdges> &pixels);
