#pragma once

// What of the rows of a band later rows cover, wholly or in part, found
// before the band draws them (paint_hidden.cpp).

#include "editor/model/paint_names.h"
#include "editor/model/paint_plan.h"

#include <cstdint>
#include <vector>

// What a band found out of its rows before drawing them. The rows from
// From on, in the band's list of rows, were looked at, when Looked: those
// in Drawn draw their item and their name each within its box only (not
// at all when null), and the others draw nothing. Drawn is in the order
// the rows were looked at, from the last. The rows before From draw whole.
struct BandRows
{
    struct Row
    {
        size_t K = 0;  // in the band's list of rows
        PlacedName Name;
        QRect ItemBox, NameBox;
    };
    bool Looked = false;
    size_t From = 0;
    std::vector<Row> Drawn;
};

// Where the band's rows Rows (where in the plan's Shown they are, in
// paint order) change a pixel in sight that no later row writes opaquely.
// The rows whose item a later row draws again (the plan's Again) draw only
// their names. Rows are looked at only on an image that the canvas
// writes into directly, with many rows to draw, and only while looking
// finds rows to leave out.
BandRows hiddenRows(Canvas &canvas, NameCache &names, const PaintPlan &plan, const std::vector<int32_t> &rows);
