#pragma once

// The names of the items on the canvas, drawn in three passes (two shadows
// and the name) clipped to their items; large ones from masks drawn once.

#include "editor/model/paint_canvas.h"
#include "editor/model/paint_name_fit.h"

#include <array>
#include <cstddef>

#include <QImage>
#include <QRect>

struct TItem;

// A name drawn once in each shadow colour, by pass: gray, black, white.
struct NameMasks
{
    QRect Area;  // relative to where the text is drawn
    std::array<QImage, 3> Masks;
};

// What masks cost of the memory they are kept within.
std::size_t maskBytes(const NameMasks &masks);

// Draws the name of an item with pixel rectangle R, clipped to R. A name
// shows only inside R, so one whose R is out of sight is skipped.
void drawName(Canvas &canvas, NameCache &names, const TItem &item, const TEdges &r);
