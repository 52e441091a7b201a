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

    QRgb *row(int y) const { return reinterpret_cast<QRgb *>(Bits + y * Stride); }

    explicit DeviceView(const QPainter &painter);
};
