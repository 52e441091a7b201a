#include "editor/model/paint_names.h"

#include "editor/model/item.h"
#include "editor/model/paint_colors.h"
#include "editor/model/paint_raster.h"
#include "editor/model/paint_stores.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>

#include <QPainter>

namespace {

// The three passes of a name: offset from where the text is drawn, colour.
const std::array<std::pair<QPoint, QColor>, 3> kNamePasses = {{
    {QPoint(-2, -2), CanvasColor::Gray},
    {QPoint(2, 2), CanvasColor::Black},
    {QPoint(0, 0), CanvasColor::White},
}};

// How far the passes lie from where the text is drawn, either way.
const int kPassesReach = [] {
    int reach = 0;
    for (const auto &[offset, color] : kNamePasses)
        reach = std::max({reach, std::abs(offset.x()), std::abs(offset.y())});
    return reach;
}();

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

// A coverage (the alpha of a white mask) filled in an opaque colour, with
// its top-left pixel at Origin.
struct Coverage
{
    const QImage *White;
    QRgb Color;
    QPoint Origin;
};

// Coverages blended one after the other, as layers that give the same
// pixels blended in turn: layer k holds the k-th blend of each pixel; the
// blends of a pixel before an opaque one, which covers them, are left out,
// and those after it are blended into it, so that the layers are few and
// sparse.
std::vector<PixelRuns> stacked(const std::vector<Coverage> &coverages)
{
    QRect box;
    for (const Coverage &c : coverages)
        box |= QRect(c.Origin, c.White->size());
    // The layers' pixels, row by row of the box, in vectors: found once,
    // not asked of an image for every pixel.
    std::vector<std::vector<QRgb>> layers;
    const size_t pixels = static_cast<size_t>(box.width()) * box.height();
    std::vector<uint16_t> depth(pixels, 0);
    for (const Coverage &c : coverages) {
        const QPoint at = c.Origin - box.topLeft();
        const int width = c.White->width();
        for (int y = 0; y < c.White->height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(c.White->constScanLine(y));
            const size_t row = static_cast<size_t>(y + at.y()) * box.width() + at.x();
            for (int x = 0; x < width; ++x) {
                const int alpha = qAlpha(line[x]);
                if (alpha == 0)
                    continue;
                const size_t i = row + x;
                auto pixel = [&](size_t layer) -> QRgb & { return layers[layer][i]; };
                const QRgb source = scaledPixel(c.Color, static_cast<unsigned>(alpha));
                if (alpha == 255) {
                    for (size_t k = 0; k < depth[i]; ++k)
                        pixel(k) = 0;
                    depth[i] = 0;
                } else if (depth[i] == 1 && qAlpha(pixel(0)) == 255) {
                    // Over an opaque pixel, whatever lies under it: blended
                    // here once, into that pixel, with the painter's sums.
                    pixel(0) = source + scaledPixel(pixel(0), static_cast<unsigned>(255 - alpha));
                    continue;
                }
                const size_t k = depth[i]++;
                if (k == layers.size())
                    layers.emplace_back(pixels, 0);
                pixel(k) = source;
            }
        }
    }
    std::vector<PixelRuns> runs;
    for (const std::vector<QRgb> &layer : layers)
        runs.push_back(PixelRuns::of(layer, box.size(), box.topLeft()));
    return runs;
}

// Glyphs filled as outlines are filled together, once for each pass: the
// coverage of the whole name, in the pass's colour.
NameMasks outlineMasks(const QList<QGlyphRun> &runs, const QRect &area, bool antialiased)
{
    const QImage white = whiteMask(runs, area, antialiased);
    std::vector<Coverage> passes;
    for (const auto &[offset, color] : kNamePasses)
        passes.push_back({&white, color.rgba(), area.topLeft() + offset});
    return {stacked(passes), true, {}};
}

// Glyphs from the glyph cache are blended one after the other, each with
// its own coverage: where glyphs meet, a pixel is blended once for each, in
// their order.
NameMasks glyphMasks(const QList<QGlyphRun> &runs, const QRect &area, bool antialiased)
{
    // Each glyph drawn alone over its own box (with room for smoothing)
    // within Area: the name's area for every glyph would cost as much
    // memory again for each.
    std::vector<std::pair<QImage, QPoint>> glyphs;
    for (const QGlyphRun &run : runs) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            QGlyphRun one;
            one.setRawFont(run.rawFont());
            one.setFlags(run.flags());
            one.setGlyphIndexes({indexes[i]});
            one.setPositions({positions[i]});
            const QRectF bounds = one.boundingRect();
            const int margin = 4 + static_cast<int>(bounds.height()) / 8;
            const QRect box = bounds.toAlignedRect().adjusted(-margin, -margin, margin, margin) & area;
            if (!box.isEmpty())
                glyphs.emplace_back(whiteMask({one}, box, antialiased), box.topLeft());
        }
    }
    std::vector<Coverage> blends;
    for (const auto &[offset, color] : kNamePasses)
        for (const auto &[glyph, origin] : glyphs)
            blends.push_back({&glyph, color.rgba(), origin + offset});
    return {stacked(blends), true, {}};
}

// Whether blending Masks gives the pixels of the painter's three passes of
// Runs, over a backdrop of many colours.
bool blendsAsThePainter(const QList<QGlyphRun> &runs, const NameMasks &masks, const QRect &area, bool antialiased)
{
    const QRect box = area.adjusted(-4, -4, 4, 4);  // and the passes' offsets
    QImage painted(box.size(), QImage::Format_ARGB32_Premultiplied);
    const ImageRows backdrop(painted);
    for (int y = 0; y < painted.height(); ++y) {
        QRgb *const line = backdrop.pixels(y, 0, painted.width() - 1);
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

// The pixels of Masks' first layer that are opaque: where one is, the
// layers leave it as it is, so the masks blended make it opaque.
std::vector<NameMasks::Opaque> opaqueRuns(const NameMasks &masks)
{
    std::vector<NameMasks::Opaque> found;
    if (masks.Layers.empty())
        return found;
    const PixelRuns &layer = masks.Layers.front();
    auto alpha = [&](std::size_t i) {
        return layer.Grays.empty() ? qAlpha(layer.Pixels[i]) : static_cast<int>(layer.Grays[i] >> 8);
    };
    for (const PixelRuns::Run &run : layer.Runs)
        for (int x = run.First; x <= run.Last;) {
            if (alpha(run.At + static_cast<std::size_t>(x - run.First)) != 255) {
                ++x;
                continue;
            }
            const int first = x;
            while (x <= run.Last && alpha(run.At + static_cast<std::size_t>(x - run.First)) == 255)
                ++x;
            found.push_back({run.Y, first, x - 1});
        }
    found.shrink_to_fit();
    return found;
}

}  // namespace

NameMasks makeNameMasks(const FittedName &name, bool antialiased)
{
    NameMasks made = name.Outlined ? outlineMasks(name.Runs, name.MaskArea, antialiased)
                                   : glyphMasks(name.Runs, name.MaskArea, antialiased);
    if (!name.Outlined)
        made.Blends = blendsAsThePainter(name.Runs, made, name.MaskArea, antialiased);
    made.OpaqueRuns = opaqueRuns(made);
    return made;
}

std::size_t maskBytes(const NameMasks &masks)
{
    std::size_t bytes = masks.OpaqueRuns.capacity() * sizeof(NameMasks::Opaque);
    for (const PixelRuns &layer : masks.Layers)
        bytes += layer.bytes();
    return bytes;
}

PlacedName locateName(Canvas &canvas, NameCache &names, const TItem &item, const TEdges &r)
{
    const QRect &visible = canvas.visible();
    if (r.Right <= visible.left() || r.Left > visible.right() || r.Bottom <= visible.top() ||
        r.Top > visible.bottom())
        return {};
    FittedName &name = names.get(item.Name, item.Sub, nameFontSize(r.width(), r.height()), r.width());
    if (name.Runs.isEmpty() && !name.Masks)
        return {};
    const QPoint at = namePosition(r, name.Width, name.Height);
    QRect clip(QPoint(std::max(r.Left, visible.left() - 1), std::max(r.Top, visible.top() - 1)),
               QPoint(std::min(r.Right, visible.right() + 1) - 1, std::min(r.Bottom, visible.bottom() + 1) - 1));
    // The passes draw within the glyphs' area, moved by their offsets: the
    // masks hold nothing beyond it, and the painter is held to it too.
    if (!name.MaskArea.isEmpty())
        clip &= name.MaskArea.translated(at).adjusted(-kPassesReach, -kPassesReach, kPassesReach, kPassesReach);
    return {&name, at, clip};
}

void findMasks(const Canvas &canvas, NameCache &names, const PlacedName &placed)
{
    if (!placed.Name)
        return;
    FittedName &name = *placed.Name;
    if (!name.MaskKey.empty() && !name.Masks && (canvas.view().Image || name.Outlined))
        name.Masks = paintStores().Masks.get(name.MaskKey, [&] { return makeNameMasks(name, names.antialiased()); });
}

PlacedName placeName(Canvas &canvas, NameCache &names, const TItem &item, const TEdges &r)
{
    PlacedName placed = locateName(canvas, names, item, r);
    findMasks(canvas, names, placed);
    return placed;
}

bool blendsStraight(const Canvas &canvas, const PlacedName &placed)
{
    return canvas.view().Image && placed.Name->Masks && placed.Name->Masks->Blends;
}

// The masks are kept from paint to paint, as the painter keeps its glyph
// cache: they depend on nothing but the font and the text. Blending them
// costs a fraction of drawing the glyphs, which sets up the painter's
// state and text anew for every pass of every name; names filled as
// outlines cost more still, so their masks are drawn by the painter too
// where they cannot be blended directly.
void drawName(Canvas &canvas, const PlacedName &placed)
{
    if (!placed.Name)
        return;
    const FittedName &name = *placed.Name;
    const QPoint at = placed.At;
    const QRect &clip = placed.Clip;
    if (blendsStraight(canvas, placed)) {
        canvas.flush();
        for (const PixelRuns &layer : name.Masks->Layers)
            blendRuns(canvas.view(), at, layer, clip);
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
