#pragma once

// The names of the items on the canvas, drawn in three passes (two shadows
// and the name) clipped to their items; on an image of 32-bit pixels from
// masks drawn once, blended straight into its pixels.

#include "editor/model/paint_canvas.h"
#include "editor/model/paint_name_fit.h"

#include <cstddef>

struct TItem;

// The masks of a fitted name that has a MaskArea, for a painter that
// smooths text or not.
NameMasks makeNameMasks(const FittedName &name, bool antialiased);

// What masks cost of the memory they are kept within.
std::size_t maskBytes(const NameMasks &masks);

// Draws the name of an item with pixel rectangle R, clipped to R. A name
// shows only inside R, so one whose R is out of sight is skipped.
void drawName(Canvas &canvas, NameCache &names, const TItem &item, const TEdges &r);
