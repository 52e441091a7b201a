#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

class QPainter;

// Beyond the widest pen: how far outside the device, or the part of it in
// sight, an edge may lie and still put pixels there.
constexpr int kMargin = 64;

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
    // Its pixels, found once: QImage::bits() counts a detach each time.
    uchar *Bits = nullptr;
    qsizetype Stride = 0;

    // The pixels First to Last of row Y of the image, for a direct write:
    // the first of them. Every write straight into the image goes through
    // here, with a range it has already clipped to ImageClip and found not
    // empty. In the checked builds (PELLIX_CHECKED_PIXELS: the tests of the
    // canvas, the fuzz targets and the sanitizer build of the program) a
    // range that is empty or not wholly inside ImageClip stops the program
    // at once, naming it, instead of writing where it must not.
    QRgb *pixels(int y, int first, [[maybe_unused]] int last) const
    {
#ifdef PELLIX_CHECKED_PIXELS
        checkPixels(y, first, last);
#endif
        return reinterpret_cast<QRgb *>(Bits + y * Stride) + first;
    }

    // The one pixel (X, Y) of the image, for a direct write.
    QRgb &pixel(int x, int y) const { return *pixels(y, x, x); }

    explicit DeviceView(const QPainter &painter);

private:
#ifdef PELLIX_CHECKED_PIXELS
    void checkPixels(int y, int first, int last) const;
#endif
};
