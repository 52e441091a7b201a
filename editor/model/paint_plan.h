#pragma once

// The plan of one paint: which rows it draws after the current item,
// where, and which of them a later row draws again alike.

#include "editor/model/paint_geometry.h"
#include "editor/model/paint_input.h"

#include <cstdint>
#include <vector>

// What one paint works out before drawing, whichever thread draws.
struct PaintPlan
{
    const TPaintInput &In;
    TPaintResult F;
    int64_t GridH = 0;
    const TItem *Current = nullptr;  // the current row's item, when it is drawn
    // The rows drawn after the current item, in paint order, with their
    // pixel rectangles, the target rows they can draw in, and what tells
    // their looks. With the preview on, these are all the drawable rows.
    struct ShownRow
    {
        int32_t Index;
        TEdges Rect;
        double First, Last;
        // The hash of all that its item's drawing depends on, to find
        // items drawn alike; whether its LEDs lie within its outline
        // (ledsWithin()).
        uint64_t Look;
        bool LedsWithin;
    };
    // In parts, so that threads can work them out side by side: part k
    // holds those of the rows k x kPlanPart onwards, kPlanPart rows, from
    // Shown[k x kPlanPart] on, ShownCount[k] of them. Shown has room for a
    // row per row of In, sized once before the threads start: each thread
    // writes only its own parts' rows.
    std::vector<ShownRow> Shown;
    std::vector<int32_t> ShownCount;
    // Of each row of Shown, whether a later one draws its hatch, outline,
    // grid lines and LEDs again (planAgain()).
    std::vector<char> Again;
    // The shares of Again, and of each part the rows of each share, in
    // order (where in Shown; the share's rows of part k are
    // ShareRows[k x Shares + share]).
    size_t Shares = 1;
    std::vector<std::vector<int32_t>> ShareRows;

    size_t parts() const { return ShownCount.size(); }

    // Visit(where in Shown, the row) for every shown row, in paint order.
    template <typename Visit>
    void forEachShown(Visit visit) const
    {
        for (size_t k = 0; k < parts(); ++k) {
            const int32_t first = static_cast<int32_t>(k) * kPlanPart;
            for (int32_t i = first; i < first + ShownCount[k]; ++i)
                visit(i, Shown[i]);
        }
    }

    static constexpr int32_t kPlanPart = 8192;
};

// Whether the row I of In is drawn after the current item.
bool isShownRow(const TPaintInput &in, int32_t i);

// The plan of a paint of In on a grid GridH blocks high, with F, the
// editors' values and the scales, already worked out; its parts of shown
// rows still empty.
PaintPlan startPlan(const TPaintInput &in, const TPaintResult &f, int64_t gridH);

// Works out part K of the plan's shown rows, and sorts them into the
// shares of Again.
void planPart(PaintPlan &plan, size_t k);

// Splits Again into SHARES, before any part is worked out (one share
// unless told otherwise).
void shareAgain(PaintPlan &plan, size_t shares);

// Works out, once every part is, share K of Again: the shown rows
// whose hatch, outline, grid lines and LEDs a later row draws again, one
// drawn as another item with the same look. Every pixel they write, that
// later row writes again, with the same value, and whatever is drawn
// between them reads and writes pixel by pixel, so leaving them out
// changes no pixel of the result. Their names still draw in their turn.
// On a skin of items pasted or duplicated onto one another, most rows are
// such. Rows of one look have the same reach, so a band that draws one
// draws them all. The shares split the rows by look: threads can work
// them out side by side, each writing only its own share's rows.
void planAgain(PaintPlan &plan, size_t k);

// Every part and all of Again, on this thread.
void planAllParts(PaintPlan &plan);
