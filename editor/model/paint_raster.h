#pragma once

// Shortcuts past the painter for the pixels that most of a paint is made
// of: opaque solid fills, hatch lines and the blending of large names, in
// an image of 32-bit pixels that the painter maps one to one (a
// DeviceView's Image). The painter's raster engine gives them the same
// pixels, but through a generic pipeline per span: written straight into
// the image's rows they cost a fraction of that, and they carry the
// canvas's speed on crowded skins. They must give the very pixels the
// painter gives; CanvasFixture.PixelsWrittenDirectlyMatchThePaintersPixels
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

// Pixels of an image that are not clear: row Y, columns First .. Last.
struct PixelRun
{
    int Y, First, Last;
};

// What the painter's fill of the opaque colour Value over each of Areas (in
// the painter's coordinates) writes into View's image.
void writeFills(const DeviceView &view, const std::vector<QRect> &areas, QRgb value);

// What the painter's fill of Area with a hatch of one opaque value writes
// into View's image: the hatch, with its period laid out from Origin, sets
// Value in the columns Columns[phase of the row] of each period.
void writeHatch(const DeviceView &view, const QRect &area, QPoint origin,
                const std::array<std::vector<int>, kHatchPeriod> &columns, QRgb value);

// Source, of premultiplied pixels, blended at At into View's image as the
// painter's drawImage() blends it (source over, with the painter's
// arithmetic), clipped to Clip; only the pixels of Runs, those of Source
// that are not clear, are visited.
void blendRuns(const DeviceView &view, QPoint at, const QImage &source, const std::vector<PixelRun> &runs,
               const QRect &clip);

// N premultiplied pixels From over To, as the painter's raster engine
// blends them: each the source plus the destination scaled by what the
// source leaves through, every channel rounded as the engine rounds it.
// The same sums give the source itself where it is opaque and the
// destination where it is clear.
void sourceOver(QRgb *to, const QRgb *from, int n);
