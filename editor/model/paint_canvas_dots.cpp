// The grid dots of the canvas, at every block corner: up to a million of
// them on a large grid.

#include "editor/model/paint_canvas.h"
#include "editor/model/paint_stores.h"

#include <algorithm>

void Canvas::dots(const std::vector<int> &xs, const std::vector<int> &ys, int d)
{
    if (xs.empty() || ys.empty())
        return;
    if (d == 0) {
        dotPass(DotLayer::Pixels, xs, ys, 0, [color = pen_.Color](QPainter &p, const std::vector<QPoint> &points) {
            p.setPen(QPen(color, 1));
            p.drawPoints(points.data(), static_cast<int>(points.size()));
        });
        return;
    }
    // Squares of the size rule never touch, so drawing all fills and
    // then all outlines, each batch in one call, looks the same as
    // square by square. A dash covers four pen widths: an outline no
    // longer than that is solid.
    const int reach = d + penWidth_;
    if (dashed_ && 4 * (2 * d - 1) > 4 * penWidth_) {
        const QRect fill(-d, -d, 2 * d, 2 * d);
        dotPass(DotLayer::DashedFill, xs, ys, reach,
                [fill, color = brush_.Color](QPainter &p, const std::vector<QPoint> &points) {
                    solidSquares(p, points, fill, color);
                });
        dotPass(DotLayer::DashedOutline, xs, ys, reach,
                [d, pen = makePen(true)](QPainter &p, const std::vector<QPoint> &points) {
                    std::vector<QRectF> outlines;
                    outlines.reserve(points.size());
                    for (const QPoint &pt : points)
                        outlines.emplace_back(pt.x() - d + 0.5, pt.y() - d + 0.5, 2 * d - 1, 2 * d - 1);
                    p.setPen(pen);
                    p.setBrush(Qt::NoBrush);
                    p.drawRects(outlines.data(), static_cast<int>(outlines.size()));
                });
        return;
    }
    const QRect outer = outerRect(-d, -d, d, d);
    const QRect inner = outer.adjusted(penWidth_, penWidth_, -penWidth_, -penWidth_);
    dotPass(DotLayer::SolidOutline, xs, ys, reach,
            [outer, color = pen_.Color](QPainter &p, const std::vector<QPoint> &points) {
                solidSquares(p, points, outer, color);
            });
    if (inner.isValid())
        dotPass(DotLayer::SolidFill, xs, ys, reach,
                [inner, color = brush_.Color](QPainter &p, const std::vector<QPoint> &points) {
                    solidSquares(p, points, inner, color);
                });
}

// One layer of dots, drawn by Draw (a painter and the points): all the
// rows of dots look alike, so on an exact device one row is drawn into
// a strip and the strip copied to every row, far cheaper than drawing
// each dot. Layers are drawn whole one after the other, so where dots
// meet, the later layer covers the earlier as before. Reach bounds a
// dot's pixels on each side of its point. Rows that the device's edge
// cuts are drawn dot by dot, clipped there as before. Strips depend on
// their layer, pen, brush, extent and columns alone: made once, kept and
// shared by the bands of a paint and by the paints that follow.
template <typename Draw>
void Canvas::dotPass(DotLayer layer, const std::vector<int> &xs, const std::vector<int> &ys, int reach, Draw draw)
{
    std::vector<QPoint> direct;
    if (!view_.Exact) {
        for (int x : xs)
            for (int y : ys)
                direct.emplace_back(x, y);
        draw(painter(), direct);
        return;
    }
    const QRect &device = full_;
    // The strip ends at the device's edges where dots cross them, and
    // elsewhere beyond every dot.
    const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
    const int left = std::max(device.left(), *minX - reach);
    const int right = std::min(device.right(), *maxX + reach);
    if (left > right)
        return;
    const std::string key = storeKey(layer, penWidth_, reach, left, right, pen_.Key, brush_.Key, xs);
    const std::shared_ptr<const QImage> strip = paintStores().DotStrips.get(key, [&] {
        QImage made(right - left + 1, 2 * reach + 1, QImage::Format_ARGB32_Premultiplied);
        made.fill(Qt::transparent);
        {
            QPainter sp(&made);
            sp.translate(-left, reach);
            std::vector<QPoint> row;
            row.reserve(xs.size());
            for (int x : xs)
                row.emplace_back(x, 0);
            draw(sp, row);
        }
        return made;
    });
    for (int y : ys) {
        if (y + reach < view_.Visible.top() || y - reach > view_.Visible.bottom())
            continue;
        if (y - reach >= device.top() && y + reach <= device.bottom())
            painter().drawImage(QPoint(left, y - reach), *strip);
        else
            for (int x : xs)
                direct.emplace_back(x, y);
    }
    if (!direct.empty())
        draw(painter(), direct);
}

// The square Shape, moved to each of the points, filled in Color.
void Canvas::solidSquares(QPainter &p, const std::vector<QPoint> &points, const QRect &shape, const QColor &color)
{
    // Pixels are far cheaper to set than tiny rectangles to fill.
    if (shape.width() * shape.height() <= 16) {
        std::vector<QPoint> pixels;
        pixels.reserve(points.size() * static_cast<size_t>(shape.width() * shape.height()));
        for (const QPoint &pt : points)
            for (int y = shape.top(); y <= shape.bottom(); ++y)
                for (int x = shape.left(); x <= shape.right(); ++x)
                    pixels.emplace_back(pt.x() + x, pt.y() + y);
        p.setPen(QPen(color, 1));
        p.drawPoints(pixels.data(), static_cast<int>(pixels.size()));
        return;
    }
    std::vector<QRect> rects;
    rects.reserve(points.size());
    for (const QPoint &pt : points)
        rects.push_back(shape.translated(pt));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRects(rects.data(), static_cast<int>(rects.size()));
}
