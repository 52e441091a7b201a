#include "editor/model/paint_names.h"

#include "editor/model/item.h"
#include "editor/model/paint.h"
#include "editor/model/paint_stores.h"

#include <algorithm>
#include <cstdint>
#include <utility>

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

// Glyphs filled as outlines are filled together, once for each pass: the
// coverage of the whole name, in the pass's colour.
NameMasks outlineMasks(const QList<QGlyphRun> &runs, const QRect &area, bool antialiased)
{
    return {{CoverageRuns::of(whiteMask(runs, area, antialiased), area.topLeft())}, true};
}

// Glyphs from the glyph cache are blended one after the other, each with
// its own coverage: where glyphs meet, a pixel is blended once for each, in
// their order. Their coverages are kept as layers that give the same
// pixels blended in turn: layer k holds the k-th coverage of each pixel, so
// that the first holds all of most pixels, and the others only the few
// where glyphs meet.
NameMasks glyphMasks(const QList<QGlyphRun> &runs, const QRect &area, bool antialiased)
{
    const size_t pixels = static_cast<size_t>(area.width()) * area.height();
    std::vector<std::vector<uint8_t>> layers;
    std::vector<uint16_t> depth(pixels, 0);
    for (const QGlyphRun &run : runs) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            QGlyphRun one;
            one.setRawFont(run.rawFont());
            one.setFlags(run.flags());
            one.setGlyphIndexes({indexes[i]});
            one.setPositions({positions[i]});
            // Drawn alone over its own box (with room for smoothing) within
            // Area: the name's area for every glyph would cost as much
            // again for each.
            const QRectF bounds = one.boundingRect();
            const int margin = 4 + static_cast<int>(bounds.height()) / 8;
            const QRect box = bounds.toAlignedRect().adjusted(-margin, -margin, margin, margin) & area;
            if (box.isEmpty())
                continue;
            const QImage glyph = whiteMask({one}, box, antialiased);
            for (int y = 0; y < glyph.height(); ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(glyph.constScanLine(y));
                const size_t row =
                    static_cast<size_t>(y + box.top() - area.top()) * area.width() + (box.left() - area.left());
                for (int x = 0; x < glyph.width(); ++x) {
                    if (qAlpha(line[x]) == 0)
                        continue;
                    const size_t k = depth[row + x]++;
                    if (k == layers.size())
                        layers.emplace_back(pixels, 0);
                    layers[k][row + x] = static_cast<uint8_t>(qAlpha(line[x]));
                }
            }
        }
    }
    NameMasks made;
    for (const std::vector<uint8_t> &layer : layers)
        made.Pieces.push_back(CoverageRuns::of(layer, area.size(), area.topLeft()));
    return made;
}

// The three passes of a name drawn at At, from its masks, blended into
// View's image within Clip.
void blendNameMasks(const DeviceView &view, QPoint at, const NameMasks &masks, const QRect &clip)
{
    for (const auto &[offset, color] : kNamePasses)
        for (const CoverageRuns &piece : masks.Pieces)
            blendCoverage(view, at + offset, piece, color.rgba(), clip);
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
        blendNameMasks(view, at, masks, blended.rect());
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
    std::size_t bytes = sizeof(NameMasks) + masks.Pieces.capacity() * sizeof(CoverageRuns);
    for (const CoverageRuns &piece : masks.Pieces)
        bytes += piece.bytes();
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
    if (name.Runs.isEmpty() && !name.Masks)
        return;
    const QPoint at = namePosition(r, name.Width, name.Height);
    const QRect clip(QPoint(std::max(r.Left, visible.left() - 1), std::max(r.Top, visible.top() - 1)),
                     QPoint(std::min(r.Right, visible.right() + 1) - 1, std::min(r.Bottom, visible.bottom() + 1) - 1));
    const DeviceView &view = canvas.view();
    if (!name.MaskKey.empty() && !name.Masks && (view.Image || name.Outlined))
        name.Masks = paintStores().Masks.get(name.MaskKey, [&] { return makeNameMasks(name, names.antialiased()); });
    if (view.Image && name.Masks && name.Masks->Blends) {
        canvas.flush();
        blendNameMasks(view, at, *name.Masks, clip);
        return;
    }
    QPainter &painter = canvas.painter();
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    if (name.Outlined) {
        for (const auto &[offset, color] : kNamePasses)
            for (const CoverageRuns &piece : name.Masks->Pieces)
                painter.drawImage(at + offset + piece.Origin, piece.image(color.rgba()));
    } else {
        for (const auto &[offset, color] : kNamePasses) {
            painter.setPen(color);
            for (const QGlyphRun &run : name.Runs)
                painter.drawGlyphRun(at + offset, run);
        }
    }
    painter.restore();
}
