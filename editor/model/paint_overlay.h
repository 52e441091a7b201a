#pragma once

// The overlay of the canvas, in its layers: the drawing of the whole target
// or of one band of it, after the plan of the paint (paint_plan.h).

#include "editor/model/paint_plan.h"

#include <cstdint>
#include <vector>

#include <QRect>
#include <QSize>

class QPaintDevice;
class QPainter;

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
