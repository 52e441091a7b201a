#pragma once

// The names of the items on the canvas, drawn in three passes (two shadows
// and the name) clipped to their items; on an image of 32-bit pixels from
// masks drawn once, blended straight into its pixels.

#include "editor/model/paint_canvas.h"
#include "editor/model/paint_name_fit.h"
#include "editor/model/paint_raster.h"

#include <cstddef>
#include <vector>

struct TItem;

// A name drawn once, ready to be blended: the coverage of its glyphs, in
// layers blended in turn in each of the three passes (gray, black, white).
// One layer where no two glyphs cover the same pixel; where they do, the
// second coverage of such a pixel in a second layer, and so on.
struct NameMasks
{
    std::vector<CoverageRuns> Pieces;
    // Whether blending the pieces gives the painter's own pixels: not where
    // the platform blends text otherwise (gamma corrected, or by subpixels).
    bool Blends = true;
};

// The masks of a fitted name that has a MaskArea, for a painter that
// smooths text or not.
NameMasks makeNameMasks(const FittedName &name, bool antialiased);

// What masks cost of the memory they are kept within.
std::size_t maskBytes(const NameMasks &masks);

// Draws the name of an item with pixel rectangle R, clipped to R. A name
// shows only inside R, so one whose R is out of sight is skipped.
void drawName(Canvas &canvas, NameCache &names, const TItem &item, const TEdges &r);
