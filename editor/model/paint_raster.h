#pragma once

// Shortcuts past the painter for the pixels that most of a paint is made
// of, opaque solid fills, dashes, hatch lines and the blending of names, in
// an image of 32-bit pixels that the painter maps one to one (a
// DeviceView's Image). The painter's raster engine gives the same pixels,
// but through a generic pipeline per span and per call: written straight
// into the image's rows they cost a fraction of that, and they carry the
// canvas's speed on crowded skins. They must give the very pixels the
// painter gives: CanvasFixture.PixelsWrittenDirectlyMatchThePaintersPixels
// and CanvasFixture.NamesBlendedIntoTheImageMatchThePaintersNames
// (tests/editor_model/paint_canvas_test.cpp) paint the same skins on images
// the shortcuts write into and on images they leave to the painter, and
// compare; CanvasRaster.BlendsEightAtATimeGiveThePixelsOfFourAtATime
// (paint_raster_test.cpp) holds the wide blends and the narrow ones, from
// whole pixels and from grays, to the painter's.

#include "editor/model/paint_device.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// The diagonal cross hatch repeats every this many pixels.
constexpr int kHatchPeriod = 8;

// Where V lies within a period of the hatch.
inline int hatchPhase(int v)
{
    return ((v % kHatchPeriod) + kHatchPeriod) % kHatchPeriod;
}

// What the painter's fill of the opaque colour Value over Area (in the
// painter's coordinates) writes into View's image. Most fills are a few
// pixels: written here, where the caller inlines them.
inline void writeFill(const DeviceView &view, const QRect &area, QRgb value)
{
    const QRect &clip = view.ImageClip;
    const int left = std::max(area.left() + view.Shift.x(), clip.left());
    const int right = std::min(area.right() + view.Shift.x(), clip.right());
    const int top = std::max(area.top() + view.Shift.y(), clip.top());
    const int bottom = std::min(area.bottom() + view.Shift.y(), clip.bottom());
    using Four = uint32_t __attribute__((vector_size(16)));
    const Four four = {value, value, value, value};
    if (left > right || top > bottom)
        return;
    for (int y = top; y <= bottom; ++y) {
        QRgb *const line = view.pixels(y, left, right);
        const int n = right - left + 1;
        int i = 0;
        for (; i + 4 <= n; i += 4)
            std::memcpy(line + i, &four, sizeof four);
        for (; i < n; ++i)
            line[i] = value;
    }
}

// What the painter's stroke of a dashed line one pixel wide writes into
// View's image: from At (in the painter's coordinates) N pixels to the
// right or down, the dashes Runs (first pixel from At, length; in order)
// in the opaque colour Value.
void writeDashRuns(const DeviceView &view, QPoint at, int n, bool horizontal,
                   const std::vector<std::pair<int, int>> &runs, QRgb value);

// What the painter's fill of Area with a hatch of one opaque value writes
// into View's image: the hatch, with its period laid out from Origin, sets
// Value in the columns Columns[phase of the row] of each period.
void writeHatch(const DeviceView &view, const QRect &area, QPoint origin,
                const std::array<std::vector<int>, kHatchPeriod> &columns, QRgb value);

// An image of premultiplied pixels kept as the runs of its pixels that are
// not clear, row by row: only those change what it is blended onto.
struct PixelRuns
{
    struct Run
    {
        int Y, First, Last;   // within the image
        std::size_t At;       // its first pixel in Pixels
    };

    QPoint Origin;  // where the image's top-left pixel goes, from where it is blended
    QSize Size;
    std::vector<Run> Runs;   // by row, then column
    // The runs' pixels: where every one is a gray (its three colours alike,
    // as every pixel of a name's masks is), each as its alpha and its gray
    // in two bytes (grayPixel), half the memory; else whole, in Pixels.
    std::vector<QRgb> Pixels;
    std::vector<uint16_t> Grays;

    // The runs of Image, of premultiplied 32-bit pixels, placed at Origin.
    static PixelRuns of(const QImage &image, QPoint origin);
    // The same of Pixels, an image of Size row by row.
    static PixelRuns of(const std::vector<QRgb> &pixels, QSize size, QPoint origin);
    // The image back, clear between the runs.
    QImage image() const;
    std::size_t bytes() const
    {
        return Runs.capacity() * sizeof(Run) + Pixels.capacity() * sizeof(QRgb) + Grays.capacity() * sizeof(uint16_t);
    }
};

// A gray kept in two bytes, its alpha in the high one, as a whole pixel.
inline QRgb grayPixel(uint16_t gray)
{
    const QRgb g = gray & 0xffu;
    return QRgb(gray >> 8) << 24 | g << 16 | g << 8 | g;
}

// The runs blended at At + their origin into View's image as the painter's
// drawImage() blends an image of their pixels (source over, with the
// painter's arithmetic), clipped to Clip (the painter's coordinates). The
// same sums are those by which the painter blends a glyph's coverage c in
// an opaque pen of colour C, where the pixel is C scaled by c. Eight pixels
// are blended at a time where the processor can, four elsewhere or without
// Wide, to the very same pixels.
void blendRuns(const DeviceView &view, QPoint at, const PixelRuns &runs, const QRect &clip, bool wide = true);

// The premultiplied pixel P scaled by A / 255, rounded as the raster engine
// rounds it.
inline QRgb scaledPixel(QRgb p, unsigned a)
{
    QRgb rb = (p & 0xff00ff) * a;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    QRgb ag = ((p >> 8) & 0xff00ff) * a;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return ag | rb;
}
