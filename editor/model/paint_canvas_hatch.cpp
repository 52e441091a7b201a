// The diagonal cross brush of the canvas. Its hatch repeats every
// kHatchPeriod pixels from the brush origin and is opaque where it is set,
// so copying a ready-made tile of it over an area gives the very pixels the
// brush would, at a fraction of the cost of the brush's pattern fill.

#include "editor/model/paint_canvas.h"
#include "editor/model/paint_stores.h"

#include <algorithm>

namespace {

constexpr int kHatchChunk = 16 * kHatchPeriod;

HatchTile makeHatch(const QColor &color)
{
    const int side = kHatchChunk + kHatchPeriod;
    HatchTile h;
    h.Tile = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    h.Tile.fill(Qt::transparent);
    QPainter tp(&h.Tile);
    tp.fillRect(h.Tile.rect(), QBrush(color, Qt::DiagCrossPattern));
    tp.end();
    for (int y = 0; y < kHatchPeriod; ++y)
        for (int x = 0; x < kHatchPeriod; ++x) {
            const QRgb pixel = h.Tile.pixel(x, y);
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
// colours: each is made once, kept and shared by every paint and band.
const HatchTile &Canvas::hatch(const QColor &color)
{
    const QRgb rgb = color.rgba();
    for (const auto &[met, tile] : hatches_)
        if (met == rgb)
            return *tile;
    return *hatches_.emplace_back(rgb, paintStores().Hatches.get(storeKey(rgb), [&] { return makeHatch(color); }))
                .second;
}

void Canvas::copyHatch(const QRect &area)
{
    const HatchTile &h = hatch(brushColor_);
    const QPoint origin = p_.brushOrigin();
    if (view_.Image && h.Opaque) {
        flush();
        writeHatch(view_, area, origin, h.Columns, h.Value);
        return;
    }
    for (int y = area.top(); y <= area.bottom(); y += kHatchChunk)
        for (int x = area.left(); x <= area.right(); x += kHatchChunk) {
            const QRect source(hatchPhase(x - origin.x()), hatchPhase(y - origin.y()), std::min(kHatchChunk, area.right() + 1 - x),
                               std::min(kHatchChunk, area.bottom() + 1 - y));
            painter().drawImage(QPoint(x, y), h.Tile, source);
        }
}
