/*
 * Works out from a painter where its pixels land: the device's area and the part its clips leave
 * visible, both in the painter's coordinates and bounded by the reach. It also decides whether
 * drawing is exact. Only when it is exact, the target is a 32-bit image and the clips leave a
 * single rectangle does it hand out the image and its rows for direct writes. In checked builds,
 * ImageRows stops the program with a message on a wrong depth or an out-of-range write.
 */
#include "editor/model/paint_device.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

DeviceView::DeviceView(const QPainter &painter)
{
    // Anything beyond this reach lies far outside any device; keeping
    // coordinates within it keeps their sums and differences in range.
    const QRect reach(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29);
    const QTransform &t = painter.deviceTransform();
    const QPaintDevice *device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device)
        device = painter.device();
    QRect onDevice(0, 0, device->width(), device->height());
    const QRegion systemClip = painter.paintEngine() ? painter.paintEngine()->systemClip() : QRegion();
    // A transform that cannot be inverted maps nothing back, so both areas become the whole reach
    // and Exact stays false.
    if (!t.isInvertible()) {
        Device = Visible = reach;
        return;
    }
    const QTransform inverse = t.inverted();
    // Device is taken before the system clip narrows onDevice, so it covers the whole device while
    // Visible covers only the clipped part.
    Device = inverse.mapRect(QRectF(onDevice)).toAlignedRect().intersected(reach);
    if (!systemClip.isEmpty())
        onDevice &= systemClip.boundingRect();
    Visible = inverse.mapRect(QRectF(onDevice)).toAlignedRect().intersected(reach);
    if (painter.hasClipping())
        Visible &= painter.clipBoundingRect().toAlignedRect();
    // Only a translation by whole pixels qualifies: a dx of 3.0 passes, 3.5 fails. Blending must
    // also be normal, at full opacity.
    Exact = t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
            t.dy() == std::floor(t.dy()) &&
            painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
            painter.opacity() == 1.0;
    QPaintDevice *target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (Exact && target && target->devType() == QInternal::Image) {
        auto *image = static_cast<QImage *>(target);
        // Other formats leave Image null, though Exact may still hold.
        if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)
            return;
        Shift = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
        QRegion clip(onDevice);
        if (painter.hasClipping()) {
            // Only a clip that is a rectangle of whole pixels.
            const QRegion own = painter.clipRegion();
            // A clip whose path bounds differ from its region's bounds is refused, so direct
            // writes cover exactly the pixels the painter would.
            if (own.rectCount() > 1 || painter.clipPath().boundingRect() != QRectF(own.boundingRect()))
                return;
            // The painter's clip is in its own coordinates; Shift moves it into the image's.
            clip &= own.translated(Shift);
        }
        if (!systemClip.isEmpty())
            clip &= systemClip;
        if (clip.rectCount() > 1 || !image->isDetached())
            return;
        Image = image;
        ImageClip = clip.boundingRect();
        // Rows are made last, only after every check has passed, so a non-null Image always comes
        // with valid Rows.
        Rows = ImageRows(*image, ImageClip);
    }
}

#ifdef PELLIX_CHECKED_PIXELS
void ImageRows::checkDepth(const QImage &image) const
{
    if (image.depth() == 32 && Bits)
        return;
    std::fprintf(stderr, "direct write into an image of %d bits a pixel, not 32\n", image.depth());
    std::abort();
}

void ImageRows::checkPixels(int y, int first, int last) const
{
    // Passes only for a non-empty range with both ends in Writable, and a Writable lying wholly
    // inside the image.
    if (Bits && first <= last && Writable.contains(first, y) && Writable.contains(last, y) &&
        QRect(QPoint(0, 0), Size).contains(Writable))
        return;
    std::fprintf(stderr,
                 "direct write outside its image: row %d, pixels %d to %d; the clip is %d,%d to %d,%d "
                 "of an image of %d x %d\n",
                 y, first, last, Writable.left(), Writable.top(), Writable.right(), Writable.bottom(), Size.width(),
                 Size.height());
    std::abort();
}
#endif
