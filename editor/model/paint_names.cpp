#include "editor/model/paint_names.h"

#include "editor/model/item.h"
#include "editor/model/paint.h"
#include "editor/model/paint_stores.h"

#include <algorithm>

#include <QPainter>

namespace {

// The three passes of a name: offset from where the text is drawn, colour.
const std::array<std::pair<QPoint, QColor>, 3> kNamePasses = {{
    {QPoint(-2, -2), CanvasColor::Gray},
    {QPoint(2, 2), CanvasColor::Black},
    {QPoint(0, 0), CanvasColor::White},
}};

// Runs drawn in white over clear pixels of Area: a pixel's alpha is then
// the coverage that the painter fills in the pen's colour.
QImage whiteMask(const QList<QGlyphRun> &runs, const QRect &area, bool antialiased)
{
    QImage white(area.size(), QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::transparent);
    QPainter p(&white);
    p.setRenderHint(QPainter::TextAntialiasing, antialiased);
    p.setPen(CanvasColor::White);
    for (const QGlyphRun &run : runs)
        p.drawGlyphRun(-area.topLeft(), run);
    return white;
}

// Glyphs filled as outlines are filled together, once for each pass: one
// layer each, the coverage of the whole name in the pass's colour.
NameMasks outlineMasks(const QList<QGlyphRun> &runs, const QRect &area, bool antialiased)
{
    const QImage white = whiteMask(runs, area, antialiased);
    NameMasks made;
    for (const auto &[offset, color] : kNamePasses) {
        QImage mask(white.size(), QImage::Format_ARGB32_Premultiplied);
        mask.fill(color);
        QPainter p(&mask);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, white);
        p.end();
        made.Layers.push_back(PixelRuns::of(mask, area.topLeft() + offset));
    }
    return made;
}

// Glyphs from the glyph cache are blended one after the other, each with
// its own coverage. Where glyphs of a pass meet, a pixel is blended once
// for each, in their order: the first glyph on a pixel goes into the
// pass's first layer, the second into its second, and so on, so that
// blending the layers in turn blends every pixel as the painter does.
NameMasks glyphMasks(const QList<QGlyphRun> &runs, const QRect &area, bool antialiased)
{
    std::vector<QImage> glyphs;
    for (const QGlyphRun &run : runs) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            QGlyphRun one;
            one.setRawFont(run.rawFont());
            one.setFlags(run.flags());
            one.setGlyphIndexes({indexes[i]});
            one.setPositions({positions[i]});
            glyphs.push_back(whiteMask({one}, area, antialiased));
        }
    }
    NameMasks made;
    const int pixels = area.width() * area.height();
    for (const auto &[offset, color] : kNamePasses) {
        std::vector<QImage> layers;
        std::vector<int> met(static_cast<size_t>(pixels), 0);
        for (const QImage &glyph : glyphs) {
            const auto *coverage = reinterpret_cast<const QRgb *>(glyph.constBits());
            for (int i = 0; i < pixels; ++i) {
                const int c = qAlpha(coverage[i]);
                if (c == 0)
                    continue;
                const size_t layer = static_cast<size_t>(met[i]++);
                if (layer == layers.size()) {
                    layers.emplace_back(area.size(), QImage::Format_ARGB32_Premultiplied).fill(Qt::transparent);
                }
                reinterpret_cast<QRgb *>(layers[layer].bits())[i] = scaledPixel(color.rgba(), c);
            }
        }
        for (const QImage &layer : layers)
            made.Layers.push_back(PixelRuns::of(layer, area.topLeft() + offset));
    }
    return made;
}

// Whether blending Masks gives the pixels of the painter's three passes of
// Runs, over a backdrop of many colours.
bool blendsAsThePainter(const QList<QGlyphRun> &runs, const NameMasks &masks, const QRect &area, bool antialiased)
{
    const QRect box = area.adjusted(-4, -4, 4, 4);  // and the passes' offsets
    QImage painted(box.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < painted.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(painted.scanLine(y));
        for (int x = 0; x < painted.width(); ++x)
            line[x] = qRgb((x * 47 + y * 13) & 255, (x * 11 + y * 71) & 255, (x * 89 + y * 29) & 255);
    }
    QImage blended = painted.copy();
    const QPoint at = -box.topLeft();
    {
        QPainter p(&painted);
        p.setRenderHint(QPainter::TextAntialiasing, antialiased);
        for (const auto &[offset, color] : kNamePasses) {
            p.setPen(color);
            for (const QGlyphRun &run : runs)
                p.drawGlyphRun(at + offset, run);
        }
    }
    {
        QPainter p(&blended);
        const DeviceView view(p);
        if (!view.Image)
            return false;
        for (const PixelRuns &layer : masks.Layers)
            blendRuns(view, at, layer, blended.rect());
    }
    return painted == blended;
}

}  // namespace

NameMasks makeNameMasks(const FittedName &name, bool antialiased)
{
    if (name.Outlined)
        return outlineMasks(name.Runs, name.MaskArea, antialiased);
    NameMasks made = glyphMasks(name.Runs, name.MaskArea, antialiased);
    made.Blends = blendsAsThePainter(name.Runs, made, name.MaskArea, antialiased);
    return made;
}

std::size_t maskBytes(const NameMasks &masks)
{
    std::size_t bytes = 0;
    for (const PixelRuns &layer : masks.Layers)
        bytes += layer.bytes();
    return bytes;
}

// The masks are kept from paint to paint, as the painter keeps its glyph
// cache: they depend on nothing but the font and the text. Blending them
// costs a fraction of drawing the glyphs, which sets up the painter's
// state and text anew for every pass of every name; names filled as
// outlines cost more still, so their masks are drawn by the painter too
// where they cannot be blended directly.
void drawName(Canvas &canvas, NameCache &names, const TItem &item, const TEdges &r)
{
    const QRect &visible = canvas.visible();
    if (r.Right <= visible.left() || r.Left > visible.right() || r.Bottom <= visible.top() ||
        r.Top > visible.bottom())
        return;
    FittedName &name =
        names.get(item.Name, item.Sub, nameFontSize(r.width(), r.height()), r.width());
    if (name.Runs.isEmpty())
        return;
    const QPoint at = namePosition(r, name.Width, name.Height);
    const QRect clip(QPoint(std::max(r.Left, visible.left() - 1), std::max(r.Top, visible.top() - 1)),
                     QPoint(std::min(r.Right, visible.right() + 1) - 1, std::min(r.Bottom, visible.bottom() + 1) - 1));
    const DeviceView &view = canvas.view();
    if (!name.MaskKey.empty() && !name.Masks && (view.Image || name.Outlined))
        name.Masks = paintStores().Masks.get(name.MaskKey, [&] { return makeNameMasks(name, names.antialiased()); });
    if (view.Image && name.Masks && name.Masks->Blends) {
        canvas.flush();
        for (const PixelRuns &layer : name.Masks->Layers)
            blendRuns(view, at, layer, clip);
        return;
    }
    QPainter &painter = canvas.painter();
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    if (name.Outlined) {
        for (const PixelRuns &layer : name.Masks->Layers)
            painter.drawImage(at + layer.Origin, layer.image());
    } else {
        for (const auto &[offset, color] : kNamePasses) {
            painter.setPen(color);
            for (const QGlyphRun &run : name.Runs)
                painter.drawGlyphRun(at + offset, run);
        }
    }
    painter.restore();
}
