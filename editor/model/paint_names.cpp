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

// Draws the runs once in white over a transparent mask, and tints copies
// of it: each mask's pixels are then those that filling the glyphs in its
// colour blends onto the canvas.
NameMasks makeMasks(const QList<QGlyphRun> &runs, const QRect &area)
{
    NameMasks made{area, {}};
    QImage white(area.size(), QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::transparent);
    {
        QPainter p(&white);
        p.setPen(CanvasColor::White);
        for (const QGlyphRun &run : runs)
            p.drawGlyphRun(-area.topLeft(), run);
    }
    for (size_t i = 0; i < kNamePasses.size(); ++i) {
        QImage &mask = made.Masks[i];
        if (kNamePasses[i].second == CanvasColor::White) {
            mask = white;
            continue;
        }
        mask = QImage(white.size(), QImage::Format_ARGB32_Premultiplied);
        mask.fill(kNamePasses[i].second);
        QPainter p(&mask);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, white);
    }
    return made;
}

}  // namespace

std::size_t maskBytes(const NameMasks &masks)
{
    return 3 * static_cast<std::size_t>(masks.Masks[2].sizeInBytes());
}

// The masks are kept from paint to paint, as the painter keeps its glyph
// cache: they depend on nothing but the font and the text, and making them
// costs more than the rest of a paint.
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
    if (name.Outlined && !name.Masks)
        name.Masks = paintStores().Masks.get(name.MaskKey, [&] { return makeMasks(name.Runs, name.MaskArea); });
    QPainter &painter = canvas.painter();
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    for (size_t i = 0; i < kNamePasses.size(); ++i) {
        const auto &[offset, color] = kNamePasses[i];
        if (name.Outlined) {
            painter.drawImage(at + offset + name.Masks->Area.topLeft(), name.Masks->Masks[i]);
            continue;
        }
        painter.setPen(color);
        for (const QGlyphRun &run : name.Runs)
            painter.drawGlyphRun(at + offset, run);
    }
    painter.restore();
}
