#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

class QPainter;

// How far the widest pen that outlines anything of an item, an overlap
// warning's 5 pixels, draws beyond the edge it is drawn on: (5 - 1) / 2
// pixels (Canvas::outerRect).
constexpr int kPenReach = 2;

// How far outside the device, or the part of it in sight, edges lying
// farther out are moved to, and tab-row lines and cells are looked for: a
// generous bound, well beyond kPenReach, so that nothing moved to it or
// left out beyond it changes a pixel in sight.
constexpr int kMargin = 64;
static_assert(kMargin > kPenReach);

// The rows of an image of 32-bit pixels, found once (QImage::bits() counts
// a detach each time), for writes straight into them: a DeviceView's
// image, a name's layers and masks, a band's rows of the target. Every
// such write goes through here, with a range it has already clipped to
// Writable and found not empty. In the checked builds
// (PELLIX_CHECKED_PIXELS: the tests of the canvas, the fuzz targets and the
// sanitizer build of the program) a range that is empty or not wholly
// inside Writable, or a Writable not wholly inside the image, stops the
// program at once, naming it, instead of writing where it must not.
struct ImageRows
{
    uchar *Bits = nullptr;
    qsizetype Stride = 0;
    QSize Size;       // the image's
    QRect Writable;   // where writes may go: the image, or a clip within it

    ImageRows() = default;
    ImageRows(QImage &image, const QRect &writable)
        : Bits(image.bits()), Stride(image.bytesPerLine()), Size(image.size()), Writable(writable)
    {
#ifdef PELLIX_CHECKED_PIXELS
        checkDepth(image);
#endif
    }
    explicit ImageRows(QImage &image) : ImageRows(image, image.rect()) {}

    // The whole rows Top to Bottom, as bytes from the first.
    uchar *rows(int top, [[maybe_unused]] int bottom) const
    {
#ifdef PELLIX_CHECKED_PIXELS
        checkPixels(top, Writable.left(), Writable.right());
        checkPixels(bottom, Writable.left(), Writable.right());
#endif
        return Bits + top * Stride;
    }

    // The pixels First to Last of row Y: the first of them.
    QRgb *pixels(int y, int first, [[maybe_unused]] int last) const
    {
#ifdef PELLIX_CHECKED_PIXELS
        checkPixels(y, first, last);
#endif
        return reinterpret_cast<QRgb *>(Bits + y * Stride) + first;
    }

    // The one pixel (X, Y).
    QRgb &pixel(int x, int y) const { return *pixels(y, x, x); }

private:
#ifdef PELLIX_CHECKED_PIXELS
    void checkDepth(const QImage &image) const;
    void checkPixels(int y, int first, int last) const;
#endif
};

// Where a painter's pixels land: its device's area in the painter's own
// coordinates, the part of it that its clips leave visible, and whether it
// maps whole pixels onto whole pixels and blends normally, which the
// canvas's shortcuts for hatches, grid lines and dots rely on.
struct DeviceView
{
    QRect Device;
    QRect Visible;
    bool Exact = false;
    // On an exact device that is an image of 32-bit pixels and whose clips
    // leave one rectangle: the image, that rectangle in the image's
    // coordinates, and the shift from the painter's coordinates to them.
    // Opaque solid fills can then be written into it directly.
    QImage *Image = nullptr;
    QRect ImageClip;
    QPoint Shift;
    // Its rows, writable within ImageClip.
    ImageRows Rows;

    // The pixels First to Last of row Y of the image, and the one pixel
    // (X, Y), for a direct write (ImageRows).
    QRgb *pixels(int y, int first, int last) const { return Rows.pixels(y, first, last); }
    QRgb &pixel(int x, int y) const { return Rows.pixel(x, y); }

    explicit DeviceView(const QPainter &painter);
};
