#pragma once

// Shortcuts past the painter for the pixels that most of a paint is made
// of, opaque solid fills and hatch lines, in an image of 32-bit pixels
// that the painter maps one to one (a DeviceView's Image). The painter's
// raster engine gives the same pixels, but through a generic pipeline per
// span and per call: written straight into the image's rows they cost a
// fraction of that, and they carry the canvas's speed on crowded skins.
// They must give the very pixels the painter gives:
// CanvasFixture.PixelsWrittenDirectlyMatchThePaintersPixels
// (tests/editor_model/paint_canvas_test.cpp) paints the same skins on
// images the shortcuts write into and on images they leave to the painter,
// and compares.

#include "editor/model/paint_device.h"

#include <array>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

// The diagonal cross hatch repeats every this many pixels.
constexpr int kHatchPeriod = 8;

// Where V lies within a period of the hatch.
inline int hatchPhase(int v)
{
    return ((v % kHatchPeriod) + kHatchPeriod) % kHatchPeriod;
}

// What the painter's fill of the opaque colour Value over each of Areas (in
// the painter's coordinates) writes into View's image.
void writeFills(const DeviceView &view, const std::vector<QRect> &areas, QRgb value);

// What the painter's fill of Area with a hatch of one opaque value writes
// into View's image: the hatch, with its period laid out from Origin, sets
// Value in the columns Columns[phase of the row] of each period.
void writeHatch(const DeviceView &view, const QRect &area, QPoint origin,
                const std::array<std::vector<int>, kHatchPeriod> &columns, QRgb value);
