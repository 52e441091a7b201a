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
    if (!t.isInvertible()) {
        Device = Visible = reach;
        return;
    }
    const QTransform inverse = t.inverted();
    Device = inverse.mapRect(QRectF(onDevice)).toAlignedRect().intersected(reach);
    if (!systemClip.isEmpty())
        onDevice &= systemClip.boundingRect();
    Visible = inverse.mapRect(QRectF(onDevice)).toAlignedRect().intersected(reach);
    if (painter.hasClipping())
        Visible &= painter.clipBoundingRect().toAlignedRect();
    Exact = t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
            t.dy() == std::floor(t.dy()) &&
            painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
            painter.opacity() == 1.0;
    QPaintDevice *target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (Exact && target && target->devType() == QInternal::Image) {
        auto *image = static_cast<QImage *>(target);
        if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)
            return;
        Shift = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
        QRegion clip(onDevice);
        if (painter.hasClipping()) {
            // Only a clip that is a rectangle of whole pixels.
            const QRegion own = painter.clipRegion();
            if (own.rectCount() > 1 || painter.clipPath().boundingRect() != QRectF(own.boundingRect()))
                return;
            clip &= own.translated(Shift);
        }
        if (!systemClip.isEmpty())
            clip &= systemClip;
        if (clip.rectCount() > 1 || !image->isDetached())
            return;
        Image = image;
        ImageClip = clip.boundingRect();
        Bits = image->bits();
        Stride = image->bytesPerLine();
    }
}

#ifdef PELLIX_CHECKED_PIXELS
void DeviceView::checkPixels(int y, int first, int last) const
{
    const bool inside = Image && Bits && first <= last && ImageClip.contains(first, y) && ImageClip.contains(last, y) &&
                        QRect(QPoint(0, 0), Image->size()).contains(ImageClip);
    if (inside)
        return;
    std::fprintf(stderr,
                 "direct write outside its image: row %d, pixels %d to %d; the clip is %d,%d to %d,%d "
                 "of an image of %d x %d\n",
                 y, first, last, ImageClip.left(), ImageClip.top(), ImageClip.right(), ImageClip.bottom(),
                 Image ? Image->width() : 0, Image ? Image->height() : 0);
    std::abort();
}

void ImageRows::checkDepth(const QImage &image) const
{
    if (image.depth() == 32 && Bits)
        return;
    std::fprintf(stderr, "direct write into an image of %d bits a pixel, not 32\n", image.depth());
    std::abort();
}

void ImageRows::checkPixels(int y, int first, int last) const
{
    if (first <= last && first >= 0 && last < Width && y >= 0 && y < Height)
        return;
    std::fprintf(stderr, "direct write outside its image: row %d, pixels %d to %d of an image of %d x %d\n", y,
                 first, last, Width, Height);
    std::abort();
}
#endif
