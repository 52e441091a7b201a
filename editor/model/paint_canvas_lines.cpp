// Thin dashed lines of the canvas: the grid lines inside items, by the
// thousand on a crowded skin.

#include "editor/model/paint_canvas.h"
#include "editor/model/paint_stores.h"

#include <algorithm>

namespace {

// A dashed line of Pen Length pixels long, as the painter strokes it from
// its first pixel on.
DashStrip makeDashStrip(const QPen &pen, int length, bool horizontal)
{
    DashStrip strip;
    QImage &image = strip.Image;
    image = QImage(horizontal ? length : 1, horizontal ? 1 : length, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter sp(&image);
        sp.setPen(pen);
        sp.drawLine(horizontal ? Canvas::pixelLine(0, 0, length, 0) : Canvas::pixelLine(0, 0, 0, length));
    }
    QRgb ink = 0;
    for (int i = 0; i < length; ++i) {
        const QRgb pixel = horizontal ? image.pixel(i, 0) : image.pixel(0, i);
        if (qAlpha(pixel) == 0)
            continue;
        if (qAlpha(pixel) != 255 || (ink != 0 && pixel != ink)) {
            strip.Runs.clear();
            break;
        }
        ink = pixel;
        if (!strip.Runs.empty() && strip.Runs.back().first + strip.Runs.back().second == i)
            ++strip.Runs.back().second;
        else
            strip.Runs.emplace_back(i, 1);
    }
    strip.Fill = Ink(QColor::fromRgba(ink));
    return strip;
}

}  // namespace

Canvas::LineWay Canvas::lineWay(int64_t x, int64_t y, int64_t length, bool horizontal, int &n) const
{
    const QRect &device = view_.Device;
    const int64_t along = horizontal ? x : y, across = horizontal ? y : x;
    const int64_t fullFirst = horizontal ? full_.left() : full_.top();
    const int64_t fullLast = horizontal ? full_.right() : full_.bottom();
    const int64_t first = horizontal ? device.left() : device.top();
    const int64_t last = horizontal ? device.right() : device.bottom();
    const int64_t acrossFirst = horizontal ? device.top() : device.left();
    const int64_t acrossLast = horizontal ? device.bottom() : device.right();
    // A line of no length still marks its pixel.
    if (length < 0 || across < acrossFirst || across > acrossLast || along > last + 1 ||
        along + std::max<int64_t>(length, 1) < first)
        return LineWay::None;
    // Such a line is its dash pattern from its first pixel on, the same
    // for every line: copied from a line drawn once, it costs a fraction
    // of stroking each one. A line that starts before the device's
    // edge is stroked, as the pattern then starts where the device
    // clips it.
    if (view_.Exact && length > 0 && along >= fullFirst) {
        n = static_cast<int>(std::min(length, fullLast + 1 - along));
        return n > 0 ? LineWay::Strip : LineWay::None;
    }
    return LineWay::Stroke;
}

void Canvas::thinDashedLine(int64_t x, int64_t y, int64_t length, bool horizontal)
{
    int n = 0;
    const LineWay way = lineWay(x, y, length, horizontal, n);
    if (way == LineWay::None)
        return;
    if (way == LineWay::Strip) {
        if (!writeDashes(static_cast<int>(x), static_cast<int>(y), n, horizontal))
            painter().drawImage(QPoint(static_cast<int>(x), static_cast<int>(y)), dashStrip(horizontal).Image,
                                horizontal ? QRect(0, 0, n, 1) : QRect(0, 0, 1, n));
        return;
    }
    const int64_t along = horizontal ? x : y;
    const int64_t fullFirst = horizontal ? full_.left() : full_.top();
    // Both ends are edges of an item's pixel rectangle.
    const int x1 = static_cast<int>(x), y1 = static_cast<int>(y);
    const int end = static_cast<int>(along + length);
    const QLineF path = horizontal ? pixelLine(x1, y1, end, y1) : pixelLine(x1, y1, x1, end);
    if (!horizontal && view_.Device.top() != full_.top() && along < fullFirst) {
        // The stroke clips a line at the device's edge and starts its
        // pattern there: a band below the top strokes it on a column as
        // high as the whole target.
        QImage column(1, full_.height(), QImage::Format_ARGB32_Premultiplied);
        column.fill(Qt::transparent);
        QPainter cp(&column);
        cp.translate(-x1, -full_.top());
        cp.setPen(makePen(dashed_));
        cp.drawLine(path);
        cp.end();
        painter().drawImage(QPoint(x1, full_.top()), column);
        return;
    }
    applyPen();
    painter().drawLine(path);
}

const std::vector<std::pair<int, int>> *Canvas::directDashes(int64_t x, int64_t y, int64_t length, bool horizontal,
                                                              int &n)
{
    n = 0;
    const LineWay way = lineWay(x, y, length, horizontal, n);
    if (way == LineWay::None)
        return &noDashes_;
    if (way == LineWay::Stroke || !view_.Image)
        return nullptr;
    const DashStrip &strip = dashStrip(horizontal);
    const int stripLength = horizontal ? strip.Image.width() : strip.Image.height();
    if (strip.Runs.empty() || n > stripLength)
        return nullptr;
    return &strip.Runs;
}

// A dashed line, as by thinDashedLine(), N pixels long from (X, Y),
// written straight into the image's pixels when its dashes are solid;
// false when it is left to be drawn otherwise.
bool Canvas::writeDashes(int x, int y, int n, bool horizontal)
{
    if (!view_.Image)
        return false;
    const DashStrip &strip = dashStrip(horizontal);
    const int length = horizontal ? strip.Image.width() : strip.Image.height();
    if (strip.Runs.empty() || n > length)
        return false;
    flush();
    writeDashRuns(view_, QPoint(x, y), n, horizontal, strip.Runs, strip.Fill.Pixel);
    return true;
}

// The strip of the current pen, as dashed. Strips depend on the pen and
// the target's extent alone: made once, kept and shared by the bands of a
// paint and by the paints that follow.
const DashStrip &Canvas::dashStrip(bool horizontal)
{
    if (!dashMade_ || dashKey_ != pen_.Key) {
        dashMade_ = true;
        dashKey_ = pen_.Key;
        horizontalDashes_.reset();
        verticalDashes_.reset();
    }
    std::shared_ptr<const DashStrip> &strip = horizontal ? horizontalDashes_ : verticalDashes_;
    if (!strip) {
        const QPen pen = makePen(true);
        const int length = horizontal ? full_.width() : full_.height();
        strip = paintStores().DashStrips.get(storeKey(quint64(pen.color().rgba64()), pen.widthF(), length, horizontal),
                                             [&] { return makeDashStrip(pen, length, horizontal); });
    }
    return *strip;
}
