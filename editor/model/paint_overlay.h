#pragma once

// The overlay of the canvas, in its layers: what one paint works out first,
// and the drawing of the whole target or of one band of it.

#include "editor/model/paint_geometry.h"
#include "editor/model/paint_input.h"

#include <cstdint>
#include <vector>

#include <QRect>
#include <QSize>

class QPaintDevice;
class QPainter;

// What one paint works out before drawing, whichever thread draws.
struct PaintPlan
{
    const TPaintInput &In;
    TPaintResult F;
    int64_t GridH = 0;
    const TItem *Current = nullptr;  // the current row's item, when it is drawn
    // The rows drawn after the current item, in paint order, with their
    // pixel rectangles and the target rows they can draw in. With the
    // preview on, these are all the drawable rows.
    struct ShownRow
    {
        int32_t Index;
        TEdges Rect;
        double First, Last;
    };
    // In parts, so that threads can work them out side by side: part k
    // holds those of the rows k x kPlanPart onwards, kPlanPart rows, from
    // Shown[k x kPlanPart] on, ShownCount[k] of them. Shown has room for a
    // row per row of In, sized once before the threads start: each thread
    // writes only its own parts' rows.
    std::vector<ShownRow> Shown;
    std::vector<int32_t> ShownCount;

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

// Works out part K of the plan's shown rows.
void planPart(PaintPlan &plan, size_t k);

// Every part, on this thread.
void planAllParts(PaintPlan &plan);

// Where the overlay is drawn: the whole target, or one band of it, when
// Full is the whole target's area in the painter's coordinates. Device
// gives the resolution of names; Canvas is the whole target's size.
struct OverlayTarget
{
    const QRect *Full = nullptr;
    QPaintDevice *Device = nullptr;
    QSize Canvas;
    // The band's rows of the plan's Shown (where in it they are), in order;
    // all of them when null.
    const std::vector<int32_t> *Rows = nullptr;
};

// The overlay but the rectangle being drawn: overlap warnings, the current
// item, the other items with their names, tab-row lines and grid dots.
void drawOverlay(QPainter &painter, const PaintPlan &plan, const OverlayTarget &target);

// The rectangle being drawn, over everything else. Its dash pattern is
// laid out by the painter's stroker, which skips what lies outside the
// device in a way that shifts the dashes, so it is drawn on the target
// whole, never in bands.
void drawDragRectangle(QPainter &painter, const PaintPlan &plan);

// The picture stretched over the canvas, as a picture control draws it.
// A band that draws its part of it just before its overlay finds those
// pixels still in its processor's cache, and the bands share the work.
void drawBackdrop(QPainter &painter, const TPaintInput &in);
