// The diagonal cross brush of the canvas. Its hatch repeats every
// kHatchPeriod pixels from the brush origin and is opaque where it is set,
// so writing its lines straight into an image gives the very pixels the
// brush would, at a fraction of the cost of the brush's pattern fill.

#include "editor/model/paint_canvas.h"
#include "editor/model/paint_stores.h"

namespace {

Hatch makeHatch(const QColor &color)
{
    QImage tile(kHatchPeriod, kHatchPeriod, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter tp(&tile);
    tp.fillRect(tile.rect(), QBrush(color, Qt::DiagCrossPattern));
    tp.end();
    Hatch h;
    for (int y = 0; y < kHatchPeriod; ++y)
        for (int x = 0; x < kHatchPeriod; ++x) {
            const QRgb pixel = tile.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            h.Opaque &= qAlpha(pixel) == 255 && (h.Value == 0 || pixel == h.Value);
            h.Value = pixel;
            h.Columns[y].push_back(x);
        }
    return h;
}

}  // namespace

// A hatch depends on its colour alone, and the canvas hatches in a few
// colours: each is made once, kept and shared by every paint and band, and
// each band keeps those it has met at hand, as it hatches every item.
const Hatch &Canvas::hatch(const QColor &color)
{
    const QRgb rgb = color.rgba();
    for (const auto &[met, kept] : hatches_)
        if (met == rgb)
            return *kept;
    return *hatches_.emplace_back(rgb, paintStores().Hatches.get(storeKey(rgb), [&] { return makeHatch(color); }))
                .second;
}
