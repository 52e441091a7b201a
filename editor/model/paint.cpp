#include "editor/model/paint.h"

#include "editor/model/item.h"
#include "editor/model/paint_status.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <unordered_map>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>
#include <QTextLayout>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

namespace {

// Where a painter's pixels land: its device's area in the painter's own
// coordinates, the part of it that its clips leave visible, and whether it
// maps whole pixels onto whole pixels and blends normally, which the
// canvas's shortcuts for hatches, grid lines and dots rely on.
struct DeviceView
{
    QRect Device;
    QRect Visible;
    bool Exact = false;
    // On an exact device that is an image of 32-bit pixels and whose clips
    // leave one rectangle: the image, that rectangle in the image's
    // coordinates, and the shift from the painter's coordinates to them.
    // Opaque solid fills can then be written into it directly.
    QImage *Image = nullptr;
    QRect ImageClip;
    QPoint Shift;

    explicit DeviceView(const QPainter &painter)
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
        }
    }
};

// Pixels of an image that are not clear: row Y, columns First .. Last.
struct PixelRun
{
    int Y, First, Last;
};

// The canvas's drawing model over a QPainter: a pen (colour, width, solid or
// dashed) and a brush (none, solid or diagonal cross) that stay set until
// changed, and rectangles and lines in edge coordinates, where a rectangle
// (L, T, R, B) covers the pixels L .. R - 1 and T .. B - 1 and a pen wider
// than one pixel straddles that outline.
class Canvas
{
public:
    // Full is the area of the whole target in the painter's coordinates
    // when the painter draws one band of it: dash patterns, dot strips and
    // clamped edges are laid out on the whole target, so that every band
    // gets the pixels that painting it whole gives.
    explicit Canvas(QPainter &painter, const QRect *full = nullptr)
        : p_(painter), view_(painter), full_(full ? *full : view_.Device)
    {
    }

    const QRect &visible() const { return view_.Visible; }

    // The painter, for drawing directly: the fills still queued go first.
    QPainter &painter()
    {
        flush();
        return p_;
    }

    // Draws the queued fills, in one call.
    void flush()
    {
        if (queued_.empty())
            return;
        if (view_.Image && queuedColor_.alpha() == 255) {
            // What the painter's fill of an opaque colour writes.
            const QRgb value = queuedColor_.rgba();
            QImage &image = *view_.Image;
            uchar *const bits = image.bits();
            const qsizetype stride = image.bytesPerLine();
            const QRect &clip = view_.ImageClip;
            const QPoint shift = view_.Shift;
            for (const QRect &r : queued_) {
                const int left = std::max(r.left() + shift.x(), clip.left());
                const int right = std::min(r.right() + shift.x(), clip.right());
                const int bottom = std::min(r.bottom() + shift.y(), clip.bottom());
                if (left <= right)
                    for (int y = std::max(r.top() + shift.y(), clip.top()); y <= bottom; ++y)
                        std::fill_n(reinterpret_cast<QRgb *>(bits + y * stride) + left, right - left + 1, value);
            }
            queued_.clear();
            return;
        }
        p_.setPen(Qt::NoPen);
        p_.setBrush(queuedColor_);
        p_.drawRects(queued_.data(), static_cast<int>(queued_.size()));
        queued_.clear();
    }
    // Whether the painter maps whole pixels onto whole pixels and blends
    // normally.
    bool exact() const { return view_.Exact; }

    // Whether blendRuns() writes into the device's pixels.
    bool direct() const { return view_.Image != nullptr; }

    // Source, of premultiplied pixels, blended at At as the painter's
    // drawImage() blends it (source over, with the painter's arithmetic),
    // clipped to Clip; only the pixels of Runs, those of Source that are not
    // clear, are visited. Only on a direct() device.
    void blendRuns(QPoint at, const QImage &source, const std::vector<PixelRun> &runs, const QRect &clip)
    {
        flush();
        const QRect area = QRect(at, source.size()).intersected(clip).translated(view_.Shift) & view_.ImageClip;
        if (area.isEmpty())
            return;
        const QPoint origin = at + view_.Shift;  // of Source on the image
        uchar *const bits = view_.Image->bits();
        const qsizetype stride = view_.Image->bytesPerLine();
        const auto first = std::lower_bound(runs.begin(), runs.end(), area.top() - origin.y(),
                                            [](const PixelRun &run, int y) { return run.Y < y; });
        for (auto run = first; run != runs.end() && run->Y + origin.y() <= area.bottom(); ++run) {
            const int left = std::max(run->First + origin.x(), area.left());
            const int right = std::min(run->Last + origin.x(), area.right());
            const int y = run->Y + origin.y();
            if (left <= right)
                sourceOver(reinterpret_cast<QRgb *>(bits + y * stride) + left,
                           reinterpret_cast<const QRgb *>(source.constScanLine(run->Y)) + (left - origin.x()),
                           right - left + 1);
        }
    }

    // N premultiplied pixels From over To, as the painter's raster engine
    // blends them: each the source plus the destination scaled by what the
    // source leaves through, every channel rounded as the engine rounds it.
    // The same sums give the source itself where it is opaque and the
    // destination where it is clear.
    static void sourceOver(QRgb *to, const QRgb *from, int n)
    {
        // Eight pixels at a time, each channel a 16-bit lane: the products
        // of two bytes fit one, and so do the rounding sums.
        using Pixels = uint32_t __attribute__((vector_size(32)));
        using Lanes = uint16_t __attribute__((vector_size(32)));
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            Pixels s, d;
            std::memcpy(&s, from + i, sizeof s);
            std::memcpy(&d, to + i, sizeof d);
            const Pixels a = 255 - (s >> 24);
            const Lanes both = reinterpret_cast<Lanes>(a | (a << 16));
            Lanes rb = reinterpret_cast<Lanes>(d & 0xff00ff) * both;
            rb = (rb + (rb >> 8) + 0x80) >> 8;
            Lanes ag = reinterpret_cast<Lanes>((d >> 8) & 0xff00ff) * both;
            ag = (ag + (ag >> 8) + 0x80) & 0xff00;
            const Pixels out = s + (reinterpret_cast<Pixels>(ag) | reinterpret_cast<Pixels>(rb));
            std::memcpy(to + i, &out, sizeof out);
        }
        for (; i < n; ++i) {
            const uint32_t s = from[i], d = to[i], a = 255 - (s >> 24);
            uint32_t rb = (d & 0xff00ff) * a;
            rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
            uint32_t ag = ((d >> 8) & 0xff00ff) * a;
            ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
            to[i] = s + (ag | rb);
        }
    }

    void setPen(const QColor &color, int width, bool dashed)
    {
        setPenColor(color);
        penWidth_ = std::max(1, width);
        dashed_ = dashed;
    }
    void setPenColor(const QColor &color)
    {
        penColor_ = color;
        penKey_ = color.rgba64();
    }
    void setPenWidth(int width) { penWidth_ = std::max(1, width); }
    void setPenDashed(bool dashed) { dashed_ = dashed; }
    void setBrush(Qt::BrushStyle style, const QColor &color = QColor())
    {
        // Plain values, not a QBrush: bands on several threads would
        // otherwise all count references to Qt's one shared empty brush.
        brushStyle_ = style;
        if (style != Qt::NoBrush && brushColor_ != color) {
            brushColor_ = color;
            brushKey_ = color.rgba64();
        }
    }

    void rectangle(const TEdges &e) { rectangle(e.Left, e.Top, e.Right, e.Bottom); }

    void rectangle(int l, int t, int r, int b)
    {
        if (l > r)
            std::swap(l, r);
        if (t > b)
            std::swap(t, b);
        if (l == r || t == b)
            return;
        // Edges far outside the device move to just outside it: what shows
        // stays the same and the sizes below cannot overflow. A dash
        // pattern runs from the corner, so a dashed outline moves only
        // edges beyond any device.
        const QRect bounds = dashed_ ? full_.adjusted(-(1 << 27), -(1 << 27), 1 << 27, 1 << 27)
                                     : full_.adjusted(-kMargin, -kMargin, kMargin, kMargin);
        l = std::clamp(l, bounds.left(), bounds.right());
        r = std::clamp(r, bounds.left(), bounds.right());
        t = std::clamp(t, bounds.top(), bounds.bottom());
        b = std::clamp(b, bounds.top(), bounds.bottom());
        if (!dashed_ && brushStyle_ == Qt::SolidPattern) {
            // The fill lies within the outline's outer edge, so a solid
            // rectangle is the outline's area in the pen colour with what
            // the outline leaves inside in the brush colour.
            const QRect outer = outerRect(l, t, r, b);
            fill(outer, penColor_, penKey_);
            const QRect inner = outer.adjusted(penWidth_, penWidth_, -penWidth_, -penWidth_);
            if (inner.isValid())
                fill(inner, brushColor_, brushKey_);
            return;
        }
        if (brushStyle_ == Qt::DiagCrossPattern && view_.Exact)
            copyHatch(QRect(l, t, r - l, b - t) & view_.Visible);
        else if (brushStyle_ != Qt::NoBrush)
            painter().fillRect(QRect(l, t, r - l, b - t), QBrush(brushColor_, brushStyle_));
        if (dashed_)
            strokeRect(l, t, r, b);
        else
            bandRect(l, t, r, b);
    }

    // A horizontal or vertical line from (x1, y1) up to, not including,
    // (x2, y2).
    void line(int x1, int y1, int x2, int y2)
    {
        applyPen();
        painter().drawLine(pixelLine(x1, y1, x2, y2));
    }

    // A line as by line() with a dashed pen one pixel wide, from (X, Y)
    // Length pixels to the right or down.
    void thinDashedLine(int64_t x, int64_t y, int64_t length, bool horizontal)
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
            return;
        // Such a line is its dash pattern from its first pixel on, the same
        // for every line: copied from a line drawn once, it costs a fraction
        // of stroking each one. A line that starts before the device's
        // edge is stroked, as the pattern then starts where the device
        // clips it.
        if (view_.Exact && length > 0 && along >= fullFirst) {
            const int n = static_cast<int>(std::min(length, fullLast + 1 - along));
            if (n > 0 && !queueDashes(static_cast<int>(x), static_cast<int>(y), n, horizontal))
                painter().drawImage(QPoint(static_cast<int>(x), static_cast<int>(y)), dashStrip(horizontal).Image,
                                    horizontal ? QRect(0, 0, n, 1) : QRect(0, 0, 1, n));
            return;
        }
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

    // The warning mark stretched over Area. It is stretched on its own and
    // then copied, so that its pixels do not depend on where it lies.
    void warning(const QRect &area)
    {
        auto found = std::find_if(marks_.begin(), marks_.end(),
                                  [&](const QImage &m) { return m.size() == area.size(); });
        if (found == marks_.end()) {
            QImage mark(area.size(), QImage::Format_ARGB32_Premultiplied);
            mark.fill(Qt::transparent);
            QPainter mp(&mark);
            mp.setRenderHint(QPainter::SmoothPixmapTransform, true);
            mp.drawImage(mark.rect(), warningMark());
            mp.end();
            found = marks_.insert(marks_.end(), std::move(mark));
        }
        painter().drawImage(area.topLeft(), *found);
    }

    // Dots of one style at every (x, y) of the columns Xs and rows Ys:
    // single pixels in the pen colour when d is 0, else squares of
    // half-side d with the current pen and a solid brush.
    void dots(const std::vector<int> &xs, const std::vector<int> &ys, int d)
    {
        if (xs.empty() || ys.empty())
            return;
        if (d == 0) {
            dotPass(0, xs, ys, 0, [color = penColor_](QPainter &p, const std::vector<QPoint> &points) {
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
            dotPass(1, xs, ys, reach, [fill, color = brushColor_](QPainter &p, const std::vector<QPoint> &points) {
                solidSquares(p, points, fill, color);
            });
            dotPass(2, xs, ys, reach, [d, pen = makePen(true)](QPainter &p, const std::vector<QPoint> &points) {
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
        dotPass(3, xs, ys, reach, [outer, color = penColor_](QPainter &p, const std::vector<QPoint> &points) {
            solidSquares(p, points, outer, color);
        });
        if (inner.isValid())
            dotPass(4, xs, ys, reach, [inner, color = brushColor_](QPainter &p, const std::vector<QPoint> &points) {
                solidSquares(p, points, inner, color);
            });
    }

    // The path of a horizontal or vertical line through the pixels' centres.
    static QLineF pixelLine(int x1, int y1, int x2, int y2)
    {
        if (y1 == y2)
            return QLineF(x1, y1 + 0.5, x2, y2 + 0.5);
        return QLineF(x1 + 0.5, y1, x2 + 0.5, y2);
    }

private:
    // Beyond the widest pen: how far outside the device a rectangle's edge
    // may lie and still matter.
    static constexpr int kMargin = 64;

    // A solid fill of Color, whose rgba64() is Key: what a fill paints
    // depends on that alone. Fills of one colour one after the other cover
    // the same pixels in any order, so on an exact device they wait and go
    // to the painter together, which costs a fraction of one call each.
    void fill(const QRect &area, const QColor &color, quint64 key)
    {
        if (!view_.Exact) {
            p_.fillRect(area, color);
            return;
        }
        if (queued_.empty()) {
            queuedColor_ = color;
            queuedKey_ = key;
        } else if (key != queuedKey_) {
            flush();
            queuedColor_ = color;
            queuedKey_ = key;
        }
        queued_.push_back(area);
    }

    // A dashed line, as by thinDashedLine(), N pixels long from (X, Y),
    // queued as the solid fills of its dashes when it has few of them, or
    // any number of them when the fills are written straight into the
    // image's pixels; false when it is left to be drawn otherwise.
    bool queueDashes(int x, int y, int n, bool horizontal)
    {
        static constexpr size_t kMostDashes = 16;
        const DashStrip &strip = dashStrip(horizontal);
        const std::vector<std::pair<int, int>> &runs = strip.Runs;
        const int length = horizontal ? strip.Image.width() : strip.Image.height();
        if (runs.empty() || n > length)
            return false;
        const auto end = std::lower_bound(runs.begin(), runs.end(), std::pair{n, 0});
        if (!view_.Image && end - runs.begin() > static_cast<std::ptrdiff_t>(kMostDashes))
            return false;
        for (auto run = runs.begin(); run != end; ++run) {
            const int dash = std::min(run->second, n - run->first);
            fill(horizontal ? QRect(x + run->first, y, dash, 1) : QRect(x, y + run->first, 1, dash), strip.Fill,
                 strip.FillKey);
        }
        return true;
    }

    // What a strip of dots is drawn from: which of the layers of dots(),
    // the pen and brush, the strip's extent and the dots' columns.
    struct DotStripKey
    {
        int Layer, PenWidth, Reach, Left, Right;
        quint64 Pen, Brush;
        std::vector<int> Xs;
        bool operator==(const DotStripKey &) const = default;
    };

    // Strips depend on their key alone: made once and shared by the bands
    // of a paint and by the paints that follow.
    template <typename Make>
    static std::shared_ptr<const QImage> sharedDotStrip(const DotStripKey &key, Make make)
    {
        static constexpr size_t kMostKept = 16;
        static std::mutex mutex;
        static std::vector<std::pair<DotStripKey, std::shared_ptr<const QImage>>> made;
        const std::lock_guard lock(mutex);
        const auto found = std::find_if(made.begin(), made.end(), [&](const auto &m) { return m.first == key; });
        if (found != made.end())
            return found->second;
        if (made.size() >= kMostKept)
            made.clear();
        return made.emplace_back(key, std::make_shared<const QImage>(make())).second;
    }

    // One layer of dots, drawn by Draw (a painter and the points): all the
    // rows of dots look alike, so on an exact device one row is drawn into
    // a strip and the strip copied to every row, far cheaper than drawing
    // each dot. Layers are drawn whole one after the other, so where dots
    // meet, the later layer covers the earlier as before. Reach bounds a
    // dot's pixels on each side of its point. Rows that the device's edge
    // cuts are drawn dot by dot, clipped there as before. Layer tells
    // dots()'s layers apart.
    template <typename Draw>
    void dotPass(int layer, const std::vector<int> &xs, const std::vector<int> &ys, int reach, Draw draw)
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
        const DotStripKey key{layer, penWidth_, reach, left, right, penKey_, brushKey_, xs};
        const std::shared_ptr<const QImage> strip = sharedDotStrip(key, [&] {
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

    // The hatch of the diagonal cross brush repeats every 8 pixels from the
    // brush origin and is opaque where it is set, so copying a ready-made
    // tile of it over an area gives the very pixels the brush would, at a
    // fraction of the cost of the brush's pattern fill.
    static constexpr int kHatchPeriod = 8;
    static constexpr int kHatchChunk = 16 * kHatchPeriod;

    // A tile of the hatch in one colour, one period larger than the chunks
    // copied from it so that a chunk can start at any phase; and the
    // columns set in each row of one period, when they are all of one
    // opaque value, to be written straight into an image.
    struct Hatch
    {
        QRgb Rgb = 0;
        QImage Tile;
        std::array<std::vector<int>, kHatchPeriod> Columns;
        QRgb Value = 0;
        bool Opaque = true;
    };

    // A hatch depends on its colour alone, and the canvas hatches in a few
    // colours: each is made once and shared by every paint and band.
    static const Hatch &sharedHatch(const QColor &color)
    {
        static std::mutex mutex;
        static std::deque<Hatch> made;
        const std::lock_guard lock(mutex);
        for (const Hatch &h : made)
            if (h.Rgb == color.rgba())
                return h;
        const int side = kHatchChunk + kHatchPeriod;
        Hatch &h = made.emplace_back();
        h.Rgb = color.rgba();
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

    const Hatch &hatch(const QColor &color)
    {
        for (const Hatch *h : hatches_)
            if (h->Rgb == color.rgba())
                return *h;
        return *hatches_.emplace_back(&sharedHatch(color));
    }

    void copyHatch(const QRect &area)
    {
        const Hatch &h = hatch(brushColor_);
        const QPoint origin = p_.brushOrigin();
        auto phase = [](int v) { return ((v % kHatchPeriod) + kHatchPeriod) % kHatchPeriod; };
        if (view_.Image && h.Opaque) {
            flush();
            const QRect onImage = area.translated(view_.Shift) & view_.ImageClip;
            const QPoint o = origin + view_.Shift;
            uchar *const bits = view_.Image->bits();
            const qsizetype stride = view_.Image->bytesPerLine();
            const int firstPhase = phase(onImage.left() - o.x());
            for (int y = onImage.top(); y <= onImage.bottom(); ++y) {
                QRgb *const line = reinterpret_cast<QRgb *>(bits + y * stride);
                for (int column : h.Columns[phase(y - o.y())])
                    for (int x = onImage.left() + phase(column - firstPhase); x <= onImage.right(); x += kHatchPeriod)
                        line[x] = h.Value;
            }
            return;
        }
        const QImage &tile = h.Tile;
        for (int y = area.top(); y <= area.bottom(); y += kHatchChunk)
            for (int x = area.left(); x <= area.right(); x += kHatchChunk) {
                const QRect source(phase(x - origin.x()), phase(y - origin.y()),
                                   std::min(kHatchChunk, area.right() + 1 - x),
                                   std::min(kHatchChunk, area.bottom() + 1 - y));
                painter().drawImage(QPoint(x, y), tile, source);
            }
    }

    // A line of one dashed pen as long as the whole target, horizontal or
    // vertical, and its dashes as runs of pixels (first, length), in order;
    // no runs when its pixels are not all either clear or of one opaque
    // colour, as only then do solid fills give the very same pixels.
    struct DashStrip
    {
        QImage Image;
        std::vector<std::pair<int, int>> Runs;
        QColor Fill;
        quint64 FillKey = 0;
    };

    // Strips depend on the pen and the target's extent alone: made once and
    // shared by the bands of a paint and by the paints that follow.
    static std::shared_ptr<const DashStrip> sharedDashStrip(const QPen &pen, int length, bool horizontal)
    {
        static constexpr size_t kMostKept = 64;
        static std::mutex mutex;
        static std::map<std::tuple<quint64, qreal, int, bool>, std::shared_ptr<const DashStrip>> made;
        const auto key = std::tuple{pen.color().rgba64(), pen.widthF(), length, horizontal};
        const std::lock_guard lock(mutex);
        if (const auto found = made.find(key); found != made.end())
            return found->second;
        if (made.size() >= kMostKept)
            made.clear();
        auto strip = std::make_shared<DashStrip>();
        QImage &image = strip->Image;
        image = QImage(horizontal ? length : 1, horizontal ? 1 : length, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter sp(&image);
            sp.setPen(pen);
            sp.drawLine(horizontal ? pixelLine(0, 0, length, 0) : pixelLine(0, 0, 0, length));
        }
        QRgb ink = 0;
        for (int i = 0; i < length; ++i) {
            const QRgb pixel = horizontal ? image.pixel(i, 0) : image.pixel(0, i);
            if (qAlpha(pixel) == 0)
                continue;
            if (qAlpha(pixel) != 255 || (ink != 0 && pixel != ink)) {
                strip->Runs.clear();
                break;
            }
            ink = pixel;
            if (!strip->Runs.empty() && strip->Runs.back().first + strip->Runs.back().second == i)
                ++strip->Runs.back().second;
            else
                strip->Runs.emplace_back(i, 1);
        }
        strip->Fill = QColor::fromRgba(ink);
        strip->FillKey = strip->Fill.rgba64();
        return made.emplace(key, std::move(strip)).first->second;
    }

    // The strip of the current pen, as dashed.
    const DashStrip &dashStrip(bool horizontal)
    {
        if (!dashMade_ || dashKey_ != penKey_) {
            dashMade_ = true;
            dashKey_ = penKey_;
            horizontalDashes_.reset();
            verticalDashes_.reset();
        }
        std::shared_ptr<const DashStrip> &strip = horizontal ? horizontalDashes_ : verticalDashes_;
        if (!strip)
            strip = sharedDashStrip(makePen(true), horizontal ? full_.width() : full_.height(), horizontal);
        return *strip;
    }

    QPen makePen(bool dashed) const
    {
        QPen pen(penColor_, penWidth_, dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap,
                 Qt::MiterJoin);
        return pen;
    }
    void applyPen() { painter().setPen(makePen(dashed_)); }

    void strokeRect(int l, int t, int r, int b)
    {
        applyPen();
        p_.setBrush(Qt::NoBrush);
        painter().drawRect(QRectF(l + 0.5, t + 0.5, r - l - 1, b - t - 1));
    }

    // The square Shape, moved to each of the points, filled in Color.
    static void solidSquares(QPainter &p, const std::vector<QPoint> &points, const QRect &shape,
                             const QColor &color)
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

    // The area that a solid outline of the pen's width covers: the pen is
    // centred on the outline's pixels.
    QRect outerRect(int l, int t, int r, int b) const
    {
        const int before = (penWidth_ - 1) / 2;
        return QRect(l - before, t - before, r - l - 1 + penWidth_, b - t - 1 + penWidth_);
    }

    // A solid outline as four filled bands.
    void bandRect(int l, int t, int r, int b)
    {
        const QRect outer = outerRect(l, t, r, b);
        // On a rectangle narrower than two pen widths the bands meet and
        // cover it whole.
        const int w = std::min(penWidth_, (outer.width() + 1) / 2);
        const int h = std::min(penWidth_, (outer.height() + 1) / 2);
        const int middle = outer.height() - 2 * h;
        fill(QRect(outer.left(), outer.top(), outer.width(), h), penColor_, penKey_);
        fill(QRect(outer.left(), outer.bottom() + 1 - h, outer.width(), h), penColor_, penKey_);
        if (middle > 0) {
            fill(QRect(outer.left(), outer.top() + h, w, middle), penColor_, penKey_);
            fill(QRect(outer.right() + 1 - w, outer.top() + h, w, middle), penColor_, penKey_);
        }
    }

    QPainter &p_;
    const DeviceView view_;
    const QRect full_;
    std::vector<QImage> marks_;  // stretched warning marks, by size
    QColor penColor_{Qt::black};
    int penWidth_ = 1;
    bool dashed_ = false;
    Qt::BrushStyle brushStyle_ = Qt::NoBrush;
    QColor brushColor_{Qt::black};
    std::vector<const Hatch *> hatches_;  // those met in this paint
    bool dashMade_ = false;
    quint64 dashKey_ = 0;
    std::shared_ptr<const DashStrip> horizontalDashes_;
    std::shared_ptr<const DashStrip> verticalDashes_;
    std::vector<QRect> queued_;
    QColor queuedColor_;
    quint64 queuedKey_ = 0;
    quint64 penKey_ = QColor(Qt::black).rgba64();
    quint64 brushKey_ = QColor(Qt::black).rgba64();
};

// The indices i of 0 .. Count - 1 whose span Origin + i x Step + [Low, High]
// can meet [First, Last], as a first and last index (none when first >
// last). Generous by one index at each end.
std::pair<int64_t, int64_t> indicesMeeting(double origin, double step, double low, double high, int64_t first,
                                           int64_t last, int64_t count)
{
    if (count <= 0)
        return {0, -1};
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(origin))
        return {0, count - 1};
    const double from = std::floor((static_cast<double>(first) - high - origin) / step) - 1;
    const double to = std::ceil((static_cast<double>(last) - low - origin) / step) + 1;
    if (!(from <= to) || to < 0 || from > static_cast<double>(count - 1))
        return {0, -1};
    return {from <= 0 ? 0 : static_cast<int64_t>(from),
            to >= static_cast<double>(count - 1) ? count - 1 : static_cast<int64_t>(to)};
}

// The cells of one axis (columns or rows) of an item that draw the same
// pixels in sight: where cells are narrower than the pixels, many columns
// put their frames and LEDs on the same pixels. As the first and last index
// of each run, in order.
std::vector<std::pair<int64_t, int64_t>> sameColumnRuns(int64_t first, int64_t last, double origin, double step,
                                                        double other, const TCellSize &cell, const TLedRect &led,
                                                        bool horizontal, int32_t low, int32_t high)
{
    std::vector<std::pair<int64_t, int64_t>> runs;
    // The edges along the axis of the cell frame and the LED, as the cell
    // corner gives them, moved to just outside the sight where they lie
    // beyond it: the pixels drawn in sight are the same.
    auto edges = [&](int64_t i) {
        const double along = origin + static_cast<int32_t>(i) * step;
        const QPointF corner = horizontal ? QPointF(along, other) : QPointF(other, along);
        const TEdges frame = cellFrame(corner, cell), light = ledPixelRect(corner, cell, led);
        auto clamp = [&](int32_t v) { return std::clamp(v, low, high); };
        return horizontal ? std::array{clamp(frame.Left), clamp(frame.Right), clamp(light.Left), clamp(light.Right)}
                          : std::array{clamp(frame.Top), clamp(frame.Bottom), clamp(light.Top), clamp(light.Bottom)};
    };
    // Every edge grows with the index, so a run ends where the edges first
    // differ: found by doubling steps, then halving them.
    for (int64_t i = first; i <= last;) {
        const auto key = edges(i);
        int64_t end = i, step = 1;
        while (end + step <= last && edges(end + step) == key) {
            end += step;
            step *= 2;
        }
        for (; step > 0; step /= 2)
            if (end + step <= last && edges(end + step) == key)
                end += step;
        runs.emplace_back(i, end);
        i = end + 1;
    }
    return runs;
}

// The largest cell index below Limit in the block of rows R0 .. R1 and
// columns C0 .. C1 of an item W columns wide; -1 when there is none.
int64_t lastCellBelow(int64_t limit, int64_t r0, int64_t r1, int64_t c0, int64_t c1, int64_t w)
{
    if (limit <= r0 * w + c0)
        return -1;
    const int64_t row = std::min(r1, (limit - 1 - c0) / w);
    return std::min(row * w + c1, limit - 1);
}

// How far before and after a cell's corner, along one axis, its frame and
// an LED of the given centre and extent (percent of the cell) draw.
std::pair<double, double> cellReach(double size, int32_t centre, int32_t extent)
{
    const double c = centre * size / 100, h = std::abs(extent * size / 200);
    return std::pair{std::min({5.0, size - 4, c - h}) - 5, std::max({5.0, size - 4, c + h}) + 5};
}

// The rows of the target in which a drawable item, drawn as one of the
// other items, can draw: its outline, grid lines and name lie on its
// rectangle R, its LEDs within reach of its cells. Bands skip the items of
// other bands by this instead of working each one out to find nothing in
// sight. Anything not a number keeps the item everywhere.
std::pair<double, double> rowReach(const TItem &item, const TEdges &r, const TPaintResult &f)
{
    constexpr double kMargin = 64;  // beyond the widest pen
    const TCellSize cell = cellSize(item, f.ScaleX, f.ScaleY);
    const TLedRect led = ledRectOf(item, f.GlobalLed);
    const auto [low, high] = cellReach(cell.H, led.Y, led.H);
    const double top = item.Y1 * f.ScaleY;
    const double first = std::min(r.Top - kMargin, top + low - kMargin);
    const double last = std::max(r.Bottom + kMargin, top + (item.H - 1) * cell.H + high + kMargin);
    if (std::isnan(first) || std::isnan(last))
        return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    return {first, last};
}

// Visits, in cell order, what the cells of index 0 .. End - 1 of a drawable
// item draw in Visible: Visit(k, frame edges, LED edges, frame, led) for
// cell k, with whether to draw its frame and its LED; cells below
// LedEnd carry an LED. Cells whose frame or LED later cells draw on the very
// same pixels are left out, so the work is bounded by the pixels in sight,
// not by the number of cells. A cell draws within 5 pixels of its frame and
// its LED.
template <typename Visit>
void forVisibleCells(const TItem &item, int64_t end, int64_t ledEnd, bool frames, const TPaintResult &f,
                     const TLedRect &led, const QRect &visible, Visit visit)
{
    if (end <= 0)
        return;
    const TCellSize cell = cellSize(item, f.ScaleX, f.ScaleY);
    const auto [lowX, highX] = cellReach(cell.W, led.X, led.W);
    const auto [lowY, highY] = cellReach(cell.H, led.Y, led.H);
    const int64_t lastRow = std::min<int64_t>(item.H - 1, (end - 1) / item.W);
    const auto [c0, c1] = indicesMeeting(item.X1 * f.ScaleX, cell.W, lowX, highX, visible.left(),
                                         visible.right(), item.W);
    const auto [r0, r1] = indicesMeeting(item.Y1 * f.ScaleY, cell.H, lowY, highY, visible.top(),
                                         visible.bottom(), lastRow + 1);
    if (c0 > c1 || r0 > r1)
        return;
    // Cells a pixel or more apart, as on any skin the editors make: every
    // cell in sight, in order, when there are no more of them than pixels.
    if (cell.W >= 1 && cell.H >= 1 &&
        (c1 - c0 + 1) * (r1 - r0 + 1) <= static_cast<int64_t>(visible.width()) * visible.height()) {
        // A frame's and an LED's edges across depend on the column alone,
        // and down on the row: worked out once for each.
        const double left = item.X1 * f.ScaleX, top = item.Y1 * f.ScaleY;
        // Kept from item to item: most items are small, and allocating
        // these for each would cost more than filling them.
        thread_local std::vector<std::pair<TEdges, TEdges>> across, down;
        across.clear();
        down.clear();
        bool anyLed = false;
        for (int64_t c = c0; c <= c1; ++c) {
            const QPointF corner(left + static_cast<int32_t>(c) * cell.W, top);
            across.emplace_back(cellFrame(corner, cell), ledPixelRect(corner, cell, led));
            anyLed |= across.back().second.Left != across.back().second.Right;
        }
        for (int64_t r = r0; r <= r1; ++r) {
            const QPointF corner(left, top + static_cast<int32_t>(r) * cell.H);
            down.emplace_back(cellFrame(corner, cell), ledPixelRect(corner, cell, led));
        }
        // An LED of no width or height draws nothing.
        if (!frames && !anyLed)
            return;
        for (int64_t r = r0; r <= r1; ++r) {
            const auto &[frameDown, ledDown] = down[r - r0];
            const bool ledRow = anyLed && ledDown.Top != ledDown.Bottom;
            if (!frames && !ledRow)
                continue;
            for (int64_t c = c0; c <= c1; ++c) {
                const int64_t k = r * item.W + c;
                if (k >= end)
                    return;
                const auto &[frameAcross, ledAcross] = across[c - c0];
                const bool light = ledRow && k < ledEnd && ledAcross.Left != ledAcross.Right;
                if (frames || light)
                    visit(static_cast<int32_t>(k),
                          TEdges{frameAcross.Left, frameDown.Top, frameAcross.Right, frameDown.Bottom},
                          TEdges{ledAcross.Left, ledDown.Top, ledAcross.Right, ledDown.Bottom}, frames, light);
            }
        }
        return;
    }
    // Beyond the widest pen: edges further out than this draw nothing in
    // sight.
    constexpr int32_t kMargin = 64;
    const auto columns = sameColumnRuns(c0, c1, item.X1 * f.ScaleX, cell.W, item.Y1 * f.ScaleY, cell, led, true,
                                        visible.left() - kMargin, visible.right() + kMargin);
    const auto rows = sameColumnRuns(r0, r1, item.Y1 * f.ScaleY, cell.H, item.X1 * f.ScaleX, cell, led, false,
                                     visible.top() - kMargin, visible.bottom() + kMargin);
    // Of each block of cells that draw alike, the last frame and the last
    // LED cover all the others.
    struct Shown
    {
        int64_t K;
        bool Led;
    };
    std::vector<Shown> shown;
    for (const auto &[ra, rb] : rows)
        for (const auto &[ca, cb] : columns) {
            const int64_t frame = frames ? lastCellBelow(end, ra, rb, ca, cb, item.W) : -1;
            const int64_t light = lastCellBelow(std::min(end, ledEnd), ra, rb, ca, cb, item.W);
            if (frame >= 0)
                shown.push_back({frame, false});
            if (light >= 0)
                shown.push_back({light, true});
        }
    std::sort(shown.begin(), shown.end(),
              [](const Shown &a, const Shown &b) { return a.K != b.K ? a.K < b.K : a.Led < b.Led; });
    for (size_t i = 0; i < shown.size(); ++i) {
        const int64_t k = shown[i].K;
        const bool frame = !shown[i].Led, light = shown[i].Led || (i + 1 < shown.size() && shown[i + 1].K == k);
        if (frame && light)
            ++i;
        const auto k32 = static_cast<int32_t>(k);
        const QPointF corner = cellCorner(item, k32, f.ScaleX, f.ScaleY);
        visit(k32, cellFrame(corner, cell), ledPixelRect(corner, cell, led), frame, light);
    }
}

// The LEDs of a drawable item's shown cells, up to the first cell without
// one, in gray.
void drawGrayLeds(Canvas &canvas, const TItem &item, const TPaintResult &f)
{
    const TLedRect led = ledRectOf(item, f.GlobalLed);
    const int64_t end = std::min({static_cast<int64_t>(item.W) * item.H, static_cast<int64_t>(item.Count),
                                  static_cast<int64_t>(item.LEDs) - item.Sub + 1});
    canvas.setPen(CanvasColor::Silver, 2, false);
    canvas.setBrush(Qt::SolidPattern, CanvasColor::Gray);
    forVisibleCells(item, end, end, false, f, led, canvas.visible(),
                    [&](int32_t, const TEdges &, const TEdges &light, bool, bool) { canvas.rectangle(light); });
    canvas.setBrush(Qt::NoBrush);
}

// The dashed grid lines across a drawable item's rectangle R, between its
// cells: each distinct line that can show, once.
void drawGridLines(Canvas &canvas, const TItem &item, const TEdges &r, const TPaintResult &f)
{
    const TCellSize cell = cellSize(item, f.ScaleX, f.ScaleY);
    const QRect &visible = canvas.visible();
    // Lines at Start + Round(i x Step) for i = 1 .. Count - 1 that fall in
    // First .. Last. Positions never decrease with i, so once one is drawn
    // the search moves on to the first i past it.
    auto each = [](int64_t start, double step, int32_t count, int64_t first, int64_t last, auto draw) {
        auto at = [&](int64_t i) { return start + roundHalfEven(static_cast<int32_t>(i) * step); };
        if (!(step > 0)) {  // a canvas of no size: every line at the start
            if (count > 1 && start >= first && start <= last)
                draw(at(1));
            return;
        }
        const auto [i0, i1] = indicesMeeting(static_cast<double>(start), step, -1, 1, first, last, count);
        for (int64_t i = std::max<int64_t>(1, i0); i <= i1;) {
            const int64_t pos = at(i);
            if (pos > last)
                break;
            if (pos >= first)
                draw(pos);
            int64_t next = i + 1;
            if (step < 1) {
                next = std::max(next, static_cast<int64_t>((static_cast<double>(pos - start) + 0.5) / step));
                while (next > i + 1 && at(next - 1) > pos)
                    --next;
            }
            while (next <= i1 && at(next) == pos)
                ++next;
            i = next;
        }
    };
    // Even a line of no length marks a pixel: a margin of one keeps it.
    const int64_t width = static_cast<int64_t>(r.Right) - r.Left;
    const int64_t height = static_cast<int64_t>(r.Bottom) - r.Top;
    if (r.Right + int64_t(1) >= visible.left() && r.Left - int64_t(1) <= visible.right())
        each(r.Top, cell.H, item.H, visible.top(), visible.bottom(),
             [&](int64_t y) { canvas.thinDashedLine(r.Left, y, width, true); });
    if (r.Bottom + int64_t(1) >= visible.top() && r.Top - int64_t(1) <= visible.bottom())
        each(r.Left, cell.W, item.W, visible.left(), visible.right(),
             [&](int64_t x) { canvas.thinDashedLine(x, r.Top, height, false); });
}

// The name fonts met during one paint, by point size, with their metrics
// and the advances of single characters.
struct NameFont
{
    int Points = 0;
    QFont Font;
    QFontMetrics Metrics;
    std::array<int, 256> Advance{};  // -1 until measured
    std::string StoreKey;             // the font and resolution: keys of fits and masks
    QRawFont Face;                    // the font's own face, once asked for

    const QRawFont &face(QPaintDevice *device)
    {
        if (!Face.isValid())
            Face = QRawFont::fromFont(QFont(Font, device));
        return Face;
    }

    int charAdvance(unsigned char c)
    {
        if (Advance[c] < 0)
            Advance[c] = Metrics.horizontalAdvance(QChar(static_cast<char16_t>(c)));
        return Advance[c];
    }
};

class NameFonts
{
public:
    NameFonts(const QFont &base, QPaintDevice *device) : base_(base), device_(device) {}

    NameFont &get(int points)
    {
        for (NameFont &entry : fonts_)
            if (entry.Points == points)
                return entry;
        QFont font(base_);
        font.setPointSize(points);
        font.setBold(true);
        NameFont &entry = fonts_.emplace_back(NameFont{points, font, QFontMetrics(font, device_), {}, {}, {}});
        entry.Advance.fill(-1);
        return entry;
    }

private:
    QFont base_;
    QPaintDevice *device_;
    std::deque<NameFont> fonts_;
};

QString latin1(const std::string &s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// How many characters of Text's tail fit after ".." by the sum of single
// character advances: close to the measured answer, which ignores only
// kerning.
int32_t guessTail(NameFont &font, const std::string &text, int32_t available)
{
    int32_t width = 2 * font.charAdvance('.') + 6;
    int32_t n = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it, ++n) {
        width += font.charAdvance(static_cast<unsigned char>(*it));
        if (width > available)
            break;
    }
    return n;
}

// A text shaped in a name font, ready to be measured and drawn.
struct ShapedText
{
    std::string Text;
    std::unique_ptr<QTextLayout> Layout;
    int32_t Width = 0;
};

ShapedText shape(const std::string &text, const QFont &font, QPaintDevice *device)
{
    ShapedText shaped{text, std::make_unique<QTextLayout>(latin1(text), font, device), 0};
    shaped.Layout->beginLayout();
    const QTextLine line = shaped.Layout->createLine();
    shaped.Layout->endLayout();
    shaped.Width = qRound(line.horizontalAdvance());
    return shaped;
}

// A name as fitted into a width, shaped and ready to draw; no glyphs when
// not even ".." fits.
struct FittedName
{
    QList<QGlyphRun> Runs;
    int32_t Width = 0;
    int32_t Height = 0;
    // Glyphs too large for the painter's glyph cache are filled as outlines
    // every time they are drawn, which costs far more than the drawing. Such
    // a name is drawn once into masks, which every pass and item copies.
    bool Outlined = false;
    QRect MaskArea;   // relative to where the text is drawn
    QString MaskKey;  // the font, the device's resolution and the text
    std::shared_ptr<const struct NameMasks> Masks;  // made when first drawn
};

// A name drawn once in each shadow colour, by pass: gray, black, white.
struct NameMasks
{
    QRect Area;  // relative to where the text is drawn
    std::array<QImage, 3> Masks;
    std::vector<PixelRun> Runs;  // where any mask is not clear, by row
};

// The masks of large names kept from paint to paint, as the painter keeps
// its glyph cache: they depend on nothing but the font and the text, and
// making them costs more than the rest of a paint. The least recently
// used go first beyond a budget of memory.
class NameMaskStore
{
public:
    // Bands of one paint ask from several threads.
    template <typename Make>
    std::shared_ptr<const NameMasks> get(const QString &key, Make make)
    {
        const std::lock_guard lock(mutex_);
        const auto found = index_.find(key);
        if (found != index_.end()) {
            used_.splice(used_.begin(), used_, found->second);
            return found->second->second;
        }
        auto masks = std::make_shared<const NameMasks>(make());
        bytes_ += bytesOf(*masks);
        used_.emplace_front(key, masks);
        index_[key] = used_.begin();
        while (bytes_ > kBudget && used_.size() > 1) {
            bytes_ -= bytesOf(*used_.back().second);
            index_.erase(used_.back().first);
            used_.pop_back();
        }
        return masks;
    }

private:
    static constexpr qsizetype kBudget = qsizetype(64) << 20;
    static qsizetype bytesOf(const NameMasks &m) { return 3 * m.Masks[2].sizeInBytes(); }

    std::list<std::pair<QString, std::shared_ptr<const NameMasks>>> used_;
    std::unordered_map<QString, decltype(used_)::iterator> index_;
    qsizetype bytes_ = 0;
    std::mutex mutex_;
};

NameMaskStore &nameMasks()
{
    static NameMaskStore store;
    return store;
}

// Whether the painter fills the glyphs of a font of this pixel size as
// outlines rather than from its glyph cache: the raster engine caches
// glyphs below 64 pixels on the device (or below QT_MAX_CACHED_GLYPH_SIZE).
bool filledAsOutline(qreal pixelSize)
{
    static const qreal limit = [] {
        const int size = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return qreal(size > 0 ? size : 64);
    }();
    return pixelSize >= limit;
}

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
    NameMasks made{area, {}, {}};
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
    // Most of a name's box is clear: blending only the rest costs a
    // fraction of blending the whole box.
    for (int y = 0; y < area.height(); ++y) {
        std::array<const QRgb *, 3> lines;
        for (size_t i = 0; i < lines.size(); ++i)
            lines[i] = reinterpret_cast<const QRgb *>(made.Masks[i].constScanLine(y));
        for (int x = 0; x < area.width();) {
            auto set = [&](int at) { return (lines[0][at] | lines[1][at] | lines[2][at]) != 0; };
            if (!set(x)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < area.width() && set(x))
                ++x;
            made.Runs.push_back({y, start, x - 1});
        }
    }
    return made;
}

// Which text of a name fits a width, kept from paint to paint and shared
// by the bands of a paint: it depends on nothing but the name font (face,
// size and resolution), the text and the width, and finding it shapes the
// text several times. Shaped text belongs to the fonts of the thread that
// shaped it, so what is kept is plain data: the text, its width and, when
// all of its glyphs come from the font's own face, the glyphs and where
// they go, which any thread can draw with its own copy of that face.
struct StoredFit
{
    std::string Text;  // empty when not even ".." fits
    int32_t Width = 0;
    bool Portable = false;
    QList<quint32> Glyphs;
    QList<QPointF> Positions;
    QGlyphRun::GlyphRunFlags Flags;
    QRectF Bounds;
};

class FitStore
{
public:
    // The fit kept for Key; false when there is none yet.
    bool find(const std::string &key, StoredFit &fit)
    {
        const std::lock_guard lock(mutex_);
        const auto found = fits_.find(key);
        if (found == fits_.end())
            return false;
        fit = found->second;
        return true;
    }

    void add(const std::string &key, const StoredFit &fit)
    {
        static constexpr size_t kMostKept = 1 << 14;
        const std::lock_guard lock(mutex_);
        if (fits_.size() >= kMostKept)
            fits_.clear();
        fits_.emplace(key, fit);
    }

private:
    std::unordered_map<std::string, StoredFit> fits_;
    std::mutex mutex_;
};

FitStore &fitStore()
{
    static FitStore store;
    return store;
}

// The names of one paint, fitted once for each distinct text, font size
// and width: a skin repeats the same few names over many items of the same
// size, and shaping text costs far more than drawing it.
class NameCache
{
public:
    // Device gives the resolution; Canvas is the size of the whole target.
    NameCache(const QFont &base, QPaintDevice *device, QSize canvas, bool exact)
        : fonts_(base, device), device_(device), canvas_(canvas), exact_(exact)
    {
    }

    // The name of an item with this name and first sub-item, as the
    // canvas shows it, fitted: keyed by the item's own name, so that the
    // shown name is worked out once too.
    FittedName &get(const std::string &itemName, int32_t sub, int32_t points, int32_t available)
    {
        key_.assign(reinterpret_cast<const char *>(&points), sizeof points);
        key_.append(reinterpret_cast<const char *>(&available), sizeof available);
        key_.append(reinterpret_cast<const char *>(&sub), sizeof sub);
        key_ += itemName;
        const auto found = fitted_.find(key_);
        if (found != fitted_.end())
            return found->second;
        return fitted_.emplace(key_, fit(canvasName(itemName, sub), points, available)).first->second;
    }

private:
    FittedName fit(const std::string &name, int32_t points, int32_t available)
    {
        NameFont &font = fonts_.get(points);
        // The texts measured while fitting keep their shaping, so the one
        // chosen is drawn without being shaped again.
        std::vector<ShapedText> measured;
        auto widthOf = [&](const std::string &s) {
            measured.push_back(shape(s, font.Font, device_));
            return measured.back().Width;
        };
        if (font.StoreKey.empty())
            font.StoreKey = (QStringLiteral("%1/%2/%3/").arg(font.Font.key()).arg(device_->logicalDpiX()).arg(
                                 device_->logicalDpiY()))
                                .toStdString();
        std::string storeKey = font.StoreKey;
        storeKey.append(reinterpret_cast<const char *>(&available), sizeof available);
        storeKey += name;
        FittedName result;
        StoredFit stored;
        if (fitStore().find(storeKey, stored)) {
            if (stored.Text.empty())
                return result;
            if (stored.Portable) {
                QGlyphRun run;
                run.setRawFont(font.face(device_));
                run.setGlyphIndexes(stored.Glyphs);
                run.setPositions(stored.Positions);
                run.setFlags(stored.Flags);
                run.setBoundingRect(stored.Bounds);
                result.Runs = {run};
                result.Width = stored.Width;
            } else {
                result.Runs = shape(stored.Text, font.Font, device_).Layout->glyphRuns();
                result.Width = stored.Width;
            }
        } else {
            stored.Text = fitName(name, available, widthOf, nullptr, guessTail(font, name, available));
            if (!stored.Text.empty()) {
                const auto chosen = std::find_if(measured.begin(), measured.end(),
                                                 [&](const ShapedText &m) { return m.Text == stored.Text; });
                result.Runs = chosen->Layout->glyphRuns();
                result.Width = stored.Width = chosen->Width;
                if (result.Runs.size() == 1 && result.Runs.front().rawFont() == font.face(device_)) {
                    const QGlyphRun &run = result.Runs.front();
                    stored.Portable = true;
                    stored.Glyphs = run.glyphIndexes();
                    stored.Positions = run.positions();
                    stored.Flags = run.flags();
                    stored.Bounds = run.boundingRect();
                }
            }
            fitStore().add(storeKey, stored);
            if (stored.Text.empty())
                return result;
        }
        const std::string &fitted = stored.Text;
        result.Height = font.Metrics.height();
        // Masks only on a device that maps pixels one to one, and only as
        // large as the canvas: a name larger still is mostly out of sight.
        if (exact_ && !result.Runs.isEmpty() && filledAsOutline(result.Runs.front().rawFont().pixelSize())) {
            QRectF box;
            for (const QGlyphRun &run : result.Runs)
                box |= run.boundingRect();
            const int margin = 2 + result.Height / 8;  // smoothing and overhangs
            const QRect area = box.toAlignedRect().adjusted(-margin, -margin, margin, margin);
            if (area.width() <= 2 * canvas_.width() && area.height() <= 2 * canvas_.height()) {
                result.Outlined = true;
                result.MaskArea = area;
                result.MaskKey = QString::fromStdString(font.StoreKey) + latin1(fitted);
            }
        }
        return result;
    }

    NameFonts fonts_;
    QPaintDevice *device_;
    QSize canvas_;
    bool exact_;
    std::string key_;  // reused for every look-up
    std::unordered_map<std::string, FittedName> fitted_;
};

// Draws the name of an item with pixel rectangle R, clipped to R. A name
// shows only inside R, so one whose R is out of sight is skipped.
// A band's painter clips to its band alone, BandClip; it is set back
// directly after a name rather than by saving and restoring the painter's
// whole state, which also copies the objects that every band shares.
void drawName(Canvas &canvas, NameCache &names, const TItem &item, const TEdges &r, const QRect *bandClip)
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
        name.Masks = nameMasks().get(name.MaskKey, [&] { return makeMasks(name.Runs, name.MaskArea); });
    if (name.Outlined && canvas.direct()) {
        for (size_t i = 0; i < kNamePasses.size(); ++i)
            canvas.blendRuns(at + kNamePasses[i].first + name.Masks->Area.topLeft(), name.Masks->Masks[i],
                             name.Masks->Runs, clip);
        return;
    }
    QPainter &painter = canvas.painter();
    if (bandClip)
        painter.setClipRect(clip & *bandClip, Qt::ReplaceClip);
    else {
        painter.save();
        painter.setClipRect(clip, Qt::IntersectClip);
    }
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
    if (bandClip)
        painter.setClipRect(*bandClip, Qt::ReplaceClip);
    else
        painter.restore();
}

// What one paint works out before drawing, whichever thread draws.
struct PaintPlan
{
    const TPaintInput &In;
    TPaintResult F;
    int64_t GridH = 0;
    const TItem *Current = nullptr;
    std::vector<char> Drawable;
    // The rows drawn after the current item, in paint order, with their
    // pixel rectangles and the target rows they can draw in. With the
    // preview on, these are all the drawable rows.
    struct ShownRow
    {
        int32_t Index;
        TEdges Rect;
        double First, Last;
    };
    std::vector<ShownRow> Shown;
};

// Where the overlay is drawn: the whole target, or one band of it, when
// Full is the whole target's area in the painter's coordinates. Device
// gives the resolution of names; Canvas is the whole target's size.
struct OverlayTarget
{
    const QRect *Full = nullptr;
    const QRect *BandClip = nullptr;  // a band's clip, its only one
    QPaintDevice *Device = nullptr;
    QSize Canvas;
    // The band's rows of the plan's Shown, in order; all of them when null.
    const std::vector<int32_t> *Rows = nullptr;
};

void drawOverlay(QPainter &painter, const PaintPlan &plan, const OverlayTarget &target)
{
    const TPaintInput &in = plan.In;
    const TPaintResult &f = plan.F;
    const int64_t gridH = plan.GridH;
    const TItem *const current = plan.Current;
    const std::vector<char> &drawable = plan.Drawable;
    // The rows of Shown that can draw here, in order.
    std::vector<int32_t> allRows;
    if (!target.Rows) {
        allRows.resize(plan.Shown.size());
        std::iota(allRows.begin(), allRows.end(), 0);
    }
    const std::vector<int32_t> &rows = target.Rows ? *target.Rows : allRows;

    painter.setRenderHint(QPainter::Antialiasing, false);
    // Smoothing is only for the stretched warning mark: left on, it would
    // also keep the hatch copies off the painter's fast path for images.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Canvas canvas(painter, target.Full);

    // Overlap warnings: every ordered pair, so each overlap is drawn twice.
    // A warning lies within both items' reach, so the pairs of the rows
    // that can draw here are all the pairs that show here, and in the same
    // order as among all rows.
    if (!in.Drawing && in.Preview) {
        canvas.setBrush(Qt::DiagCrossPattern, CanvasColor::Purple);
        canvas.setPen(CanvasColor::Fuchsia, 5, false);
        std::vector<TEdges> blocks;
        blocks.reserve(rows.size());
        for (int32_t s : rows)
            blocks.push_back(itemBlocks(*in.Rows[plan.Shown[s].Index].Item));
        for (const auto &[a, b] : overlappingPairs(blocks)) {
            const TEdges overlap = intersection(plan.Shown[rows[a]].Rect, plan.Shown[rows[b]].Rect);
            canvas.rectangle(overlap);
            const TEdges mark = warningSquare(overlap);
            if (mark.width() > 0)
                canvas.warning(QRect(mark.Left, mark.Top, mark.width(), mark.height()));
        }
    }
    // The current item, also during a drag.
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(CanvasColor::Red, 3, false);
    if (current && drawable[in.ItemIndex]) {
        const TItem &item = *current;
        canvas.rectangle(currentItemFrame(item, f.ScaleX, f.ScaleY));
        const TLedRect led = ledRectOf(item, f.GlobalLed);
        const int64_t end = std::min(static_cast<int64_t>(item.W) * item.H, static_cast<int64_t>(item.Count));
        const int64_t ledEnd = static_cast<int64_t>(item.LEDs) - item.Sub + 1;  // as cellHasLed
        forVisibleCells(item, end, ledEnd, true, f, led, canvas.visible(), [&](int32_t k, const TEdges &frameEdges,
                                                                            const TEdges &ledEdges, bool frame,
                                                                            bool light) {
            canvas.setPen(CanvasColor::Yellow, 5, false);
            if (frame)
                canvas.rectangle(frameEdges);
            if (light) {
                canvas.setBrush(Qt::SolidPattern, k % 2 == 0 ? in.LedColor1 : in.LedColor2);
                canvas.setPen(CanvasColor::Silver, 2, false);
                canvas.rectangle(ledEdges);
                canvas.setBrush(Qt::NoBrush);
            }
            canvas.setPenWidth(3);
        });
    }

    // The other items and every shown name, row by row, so that a later
    // row's hatch covers an earlier row's name.
    if (!in.Drawing) {
        NameCache names(in.Font, target.Device, target.Canvas, canvas.exact());
        const QRect &visible = canvas.visible();
        auto drawRow = [&](const PaintPlan::ShownRow &shown) {
            if (target.Full && (shown.Last < visible.top() || shown.First > visible.bottom()))
                return;
            const TPaintRow &row = in.Rows[shown.Index];
            const TItem &item = *row.Item;
            const TEdges &r = shown.Rect;
            if (shown.Index != in.ItemIndex) {
                canvas.setBrush(Qt::DiagCrossPattern, row.Selected ? CanvasColor::Yellow : CanvasColor::Red);
                canvas.setPen(CanvasColor::Red, 3, false);
                canvas.rectangle(r);
                canvas.setPen(CanvasColor::Silver, 1, true);
                drawGridLines(canvas, item, r, f);
                canvas.setPenDashed(false);
                drawGrayLeds(canvas, item, f);
            }
            if (in.PreviewText)
                drawName(canvas, names, item, r, target.BandClip);
        };
        for (int32_t s : rows)
            drawRow(plan.Shown[s]);
    }

    // Tab-row lines.
    canvas.setPen(CanvasColor::Lime, 3, true);
    const int32_t x0 = tabLineX(f.TabCount, f.ScaleX);
    if (x0 > 0)
        canvas.line(x0, blockToPixel(f.ScreenH, f.ScaleY), x0, in.Canvas.height());
    if (f.TabH > 0)
        for (int32_t t = 0; t < f.TabCount; ++t) {
            const int32_t y = roundHalfEven((f.ScreenH + static_cast<double>(t) * f.TabH) * f.ScaleY);
            canvas.line(x0, y, in.Canvas.width(), y);
        }

    // Grid dots.
    if (in.Dot > 0) {
        const bool white = in.Dot == 1 || in.Dot == 3;
        const int32_t d = dotSize(in.Dot, in.Canvas.height(), f.ScreenW, f.ScreenH, in.Drawing);
        canvas.setBrush(Qt::SolidPattern, white ? CanvasColor::Black : CanvasColor::White);
        canvas.setPenColor(white ? CanvasColor::White : CanvasColor::Black);
        canvas.setPenWidth(std::max(1, d / 2));
        std::vector<int> xs, ys;
        for (int32_t col = 0; col <= f.ScreenW; ++col)
            xs.push_back(blockToPixel(col, f.ScaleX));
        for (int64_t row = 0; row <= gridH; ++row)
            ys.push_back(roundHalfEven(static_cast<double>(row) * f.ScaleY));
        canvas.dots(xs, ys, d);
    }

    canvas.flush();
}

// The rectangle being drawn, over everything else. Its dash pattern is
// laid out by the painter's stroker, which skips what lies outside the
// device in a way that shifts the dashes, so it is drawn on the target
// whole, never in bands.
void drawDragRectangle(QPainter &painter, const PaintPlan &plan)
{
    const TPaintInput &in = plan.In;
    const TPaintResult &f = plan.F;
    if (!in.Drawing)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Canvas canvas(painter);
    canvas.setBrush(Qt::DiagCrossPattern, CanvasColor::Maroon);
    canvas.setPen(CanvasColor::Red, 3, true);
    canvas.rectangle(blockToPixel(in.DragStart.x(), f.ScaleX), blockToPixel(in.DragStart.y(), f.ScaleY),
                     blockToPixel(in.DragEnd.x(), f.ScaleX), blockToPixel(in.DragEnd.y(), f.ScaleY));
    canvas.flush();
}

// The picture stretched over the canvas, as a picture control draws it.
// A band that draws its part of it just before its overlay finds those
// pixels still in its processor's cache, and the bands share the work.
void drawBackdrop(QPainter &painter, const TPaintInput &in)
{
    if (!in.Backdrop || in.Backdrop->isNull())
        return;
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(QPoint(0, 0), in.Canvas), *in.Backdrop);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

// Below this many pixels in sight a paint is too short to gain from
// threads.
constexpr int64_t kLeastBandedArea = 640 * 480;
// A band is never lower than this: a dot or a frame spans a few bands at
// most, and each band repeats the fixed work of a paint.
constexpr int kLeastBandHeight = 32;

// An image of the given resolution in dots per inch reports it back: the
// names then get the fonts they get on the painter's own device.
bool setResolution(QImage &image, int dpiX, int dpiY)
{
    image.setDotsPerMeterX(qRound(dpiX / 0.0254));
    image.setDotsPerMeterY(qRound(dpiY / 0.0254));
    return image.logicalDpiX() == dpiX && image.logicalDpiY() == dpiY;
}

// Where to cut Clip, an area of the image the overlay is drawn into, into
// at most Bands horizontal bands of about equal work: the rows of the image
// from the first band's top to the last band's bottom, in order. A band is
// never lower than kLeastBandHeight. The work of a row is estimated from
// what crosses it: a fixed part for every pixel (grid dots, lines), the
// pixels of the items over it (their hatches) and a share of each item's
// fixed cost, spread over the item's rows.
std::vector<int> bandCuts(const PaintPlan &plan, const QRect &clip, QPoint shift, int bands)
{
    constexpr double kPerPixel = 0.5, kPerItem = 1000;
    const int height = clip.height();
    std::vector<double> change(static_cast<size_t>(height) + 1, 0.0);
    for (const PaintPlan::ShownRow &shown : plan.Shown) {
        const TEdges &r = shown.Rect;
        const int64_t top = std::max<int64_t>(int64_t(r.Top) + shift.y(), clip.top());
        const int64_t bottom = std::min<int64_t>(int64_t(r.Bottom) + shift.y(), int64_t(clip.bottom()) + 1);
        const int64_t left = std::max<int64_t>(int64_t(r.Left) + shift.x(), clip.left());
        const int64_t right = std::min<int64_t>(int64_t(r.Right) + shift.x(), int64_t(clip.right()) + 1);
        if (top >= bottom)
            continue;
        const double perRow = kPerItem / static_cast<double>(bottom - top) +
                              static_cast<double>(std::max<int64_t>(0, right - left));
        change[top - clip.top()] += perRow;
        change[bottom - clip.top()] -= perRow;
    }
    // The work done up to the end of each row.
    std::vector<double> done(static_cast<size_t>(height));
    double row = 0, total = 0;
    for (int y = 0; y < height; ++y) {
        row += change[y];
        total += kPerPixel * clip.width() + std::max(0.0, row);
        done[y] = total;
    }
    std::vector<int> cuts{clip.top()};
    for (int i = 1; i < bands; ++i) {
        const auto at = std::lower_bound(done.begin(), done.end(), total * i / bands) - done.begin();
        const int cut = std::max(static_cast<int>(at) + 1, cuts.back() - clip.top() + kLeastBandHeight);
        if (cut > height - kLeastBandHeight)
            break;
        cuts.push_back(clip.top() + cut);
    }
    cuts.push_back(clip.top() + height);
    return cuts;
}

// Draws the overlay in horizontal bands of the target image, each on its
// own thread with its own painter over the same pixels, when the painter
// writes whole pixels into a 32-bit image through one rectangular clip;
// false, drawing nothing, otherwise. Painting in bands gives the very
// pixels of painting whole: the raster painter clips exactly, and what
// depends on the target's extent is laid out on the whole target.
bool paintInBands(QPainter &painter, const PaintPlan &plan, int threads)
{
    if (threads <= 0)
        threads = canvasThreads();
    if (threads <= 1)
        return false;
    const DeviceView view(painter);
    if (!view.Image || painter.testRenderHint(QPainter::Antialiasing) ||
        static_cast<int64_t>(view.ImageClip.width()) * view.ImageClip.height() < kLeastBandedArea)
        return false;
    // One band per thread: more bands, for threads done early to take on
    // others' work, cost more in work repeated per band than they gain on
    // this kind of machine. Bands are cut where they get alike shares of
    // the estimated work, not alike heights: items crowd into part of the
    // target as often as not.
    const std::vector<int> cuts = bandCuts(plan, view.ImageClip, view.Shift, threads);
    if (cuts.size() <= 2)
        return false;
    QImage &image = *view.Image;
    const int dpiX = painter.device()->logicalDpiX(), dpiY = painter.device()->logicalDpiY();
    {
        QImage probe(1, 1, image.format());
        if (!setResolution(probe, dpiX, dpiY))
            return false;
    }
    const QSize canvasSize(painter.device()->width(), painter.device()->height());
    const QPoint shift = view.Shift;
    const QPointF brushOrigin = painter.brushOrigin();
    const QPainter::RenderHints hints = painter.renderHints();
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const QRect &clip = view.ImageClip;
    std::vector<QRect> rows;  // in the image's coordinates
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        rows.emplace_back(clip.left(), cuts[i], clip.width(), cuts[i + 1] - cuts[i]);
    // Each band gets the rows that can draw in it, in paint order: bucketed
    // once here rather than every band passing over every row.
    std::vector<std::vector<int32_t>> bandRows(rows.size());
    for (size_t s = 0; s < plan.Shown.size(); ++s) {
        const PaintPlan::ShownRow &shown = plan.Shown[s];
        for (size_t b = 0; b < rows.size(); ++b)
            if (!(shown.Last < rows[b].top() - shift.y() || shown.First > rows[b].bottom() - shift.y()))
                bandRows[b].push_back(static_cast<int32_t>(s));
    }
    const QRect full = view.Device;
    // The painter's other state is its caller's business; the overlay sets
    // what it draws with.
    QtConcurrent::blockingMap(rows, [&](const QRect &band) {
        QImage rowsOfImage(bits + band.top() * stride, image.width(), band.height(), stride, image.format());
        setResolution(rowsOfImage, dpiX, dpiY);
        QPainter bandPainter(&rowsOfImage);
        bandPainter.setRenderHints(hints);
        bandPainter.translate(shift.x(), shift.y() - band.top());
        const QRect bandClip = band.translated(-shift);
        bandPainter.setClipRect(bandClip);
        bandPainter.setBrushOrigin(brushOrigin);
        drawBackdrop(bandPainter, plan.In);
        drawOverlay(bandPainter, plan, {&full, &bandClip, &rowsOfImage, canvasSize, &bandRows[&band - rows.data()]});
    });
    return true;
}

}  // namespace

int canvasThreads()
{
    return std::clamp(QThread::idealThreadCount(), 1, 8);
}

TPaintResult paintCanvas(QPainter &painter, const TPaintInput &in, int threads)
{
    TPaintResult f;
    if (in.Picture.width() <= 0 || in.Picture.height() <= 0)
        return f;
    const int64_t gridH = gridHeight(in.ScreenHeight, in.TabOn ? in.TabHeight : 0, in.TabCount);
    if (in.ScreenWidth < 1 || gridH < 1) {
        // The picture still shows, as it does under a canvas that fails.
        drawBackdrop(painter, in);
        throw std::runtime_error("The screen must be at least one block wide and high");
    }

    f.Painted = true;
    f.ScreenW = in.ScreenWidth;
    f.ScreenH = in.ScreenHeight;
    f.TabH = in.TabOn ? in.TabHeight : 0;
    f.TabCount = in.TabCount;
    f.GlobalLed = in.GlobalLed;
    f.ScaleX = static_cast<double>(in.Canvas.width()) / f.ScreenW;
    f.ScaleY = static_cast<double>(in.Canvas.height()) / static_cast<double>(gridH);

    PaintPlan plan{in, f, gridH, nullptr, {}, {}};
    const int32_t rowCount = static_cast<int32_t>(in.Rows.size());
    if (in.ItemIndex >= 0 && in.ItemIndex < rowCount)
        plan.Current = in.Rows[in.ItemIndex].Item;
    plan.Drawable.resize(in.Rows.size());
    for (int32_t i = 0; i < rowCount; ++i)
        plan.Drawable[i] = in.Rows[i].Checked && isDrawable(*in.Rows[i].Item);
    if (!in.Drawing)
        for (int32_t i = 0; i < rowCount; ++i) {
            const TPaintRow &row = in.Rows[i];
            if (!plan.Drawable[i] || !(in.Preview || row.Selected || i == in.ItemIndex))
                continue;
            const TEdges r = itemPixelRect(*row.Item, f.ScaleX, f.ScaleY);
            const auto [first, last] = rowReach(*row.Item, r, f);
            plan.Shown.push_back({i, r, first, last});
        }

    painter.save();
    if (!paintInBands(painter, plan, threads)) {
        drawBackdrop(painter, in);
        drawOverlay(painter, plan,
                    {nullptr, nullptr, painter.device(), QSize(painter.device()->width(), painter.device()->height())});
    }
    drawDragRectangle(painter, plan);
    painter.restore();

    if (in.Drawing) {
        f.RefreshRequested = true;
    } else {
        f.HasStatus = true;
        f.Status = statusText(in.Picture, f.ScreenW, gridH);
    }
    return f;
}

const QImage &warningMark()
{
    static const QImage mark = [] {
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath triangle;
        triangle.moveTo(24, 3);
        triangle.lineTo(45.5, 43);
        triangle.lineTo(2.5, 43);
        triangle.closeSubpath();
        p.setPen(QPen(QColor(40, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(255, 214, 0));
        p.drawPath(triangle);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        QPolygonF bar;
        bar << QPointF(21, 15) << QPointF(27, 15) << QPointF(25.6, 32) << QPointF(22.4, 32);
        p.drawPolygon(bar);
        p.drawEllipse(QPointF(24, 37.5), 3, 3);
        return image;
    }();
    return mark;
}
