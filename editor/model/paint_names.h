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

// A name as an item draws it: its fit, where its text is drawn, and the
// clip, its item's pixel rectangle within reach of the sight and of the
// name's passes; no fit when it draws nothing.
struct PlacedName
{
    FittedName *Name = nullptr;
    QPoint At;
    QRect Clip;
};

// The name of an item with pixel rectangle R, fitted, its masks found or
// made. A name shows only inside R, so one whose R is out of sight draws
// nothing.
PlacedName placeName(Canvas &canvas, NameCache &names, const TItem &item, const TEdges &r);

// The same, its masks not yet found or made: a name that turns out to
// draw nothing never needs them. Its clip holds every pixel it draws.
PlacedName locateName(Canvas &canvas, NameCache &names, const TItem &item, const TEdges &r);

// The masks of a name placed by locateName, found or made.
void findMasks(const Canvas &canvas, NameCache &names, const PlacedName &placed);

// Whether the name is blended from its masks straight into the image,
// which then gets nothing but the masks' pixels.
bool blendsStraight(const Canvas &canvas, const PlacedName &placed);

void drawName(Canvas &canvas, const PlacedName &placed);
