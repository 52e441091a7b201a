#pragma once

#include "editor/model/paint_device.h"
#include "editor/model/paint_geometry.h"
#include "editor/model/paint_raster.h"

#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QRect>

// The diagonal cross hatch in one colour: the columns set in each row of
// one period, when they are all of one opaque value, to be written
// straight into an image.
struct Hatch
{
    std::array<std::vector<int>, kHatchPeriod> Columns;
    QRgb Value = 0;
    bool Opaque = true;
};

// A colour of the pen or the brush, with what a fill of it needs at hand:
// its key, which the queued fills of one colour share, and whether it is
// opaque, as only then is its pixel written straight into an image.
struct Ink
{
    QColor Color{Qt::black};
    quint64 Key = QColor(Qt::black).rgba64();
    QRgb Pixel = 0xff000000;
    bool Opaque = true;

    Ink() = default;
    explicit Ink(const QColor &color)
        : Color(color), Key(color.rgba64()), Pixel(color.rgba()), Opaque(color.alpha() == 255)
    {
    }
};

// A line of one dashed pen as long as the whole target, horizontal or
// vertical, and its dashes as runs of pixels (first, length), in order; no
// runs when its pixels are not all either clear or of one opaque colour, as
// only then do solid fills give the very same pixels.
struct DashStrip
{
    QImage Image;
    std::vector<std::pair<int, int>> Runs;
    Ink Fill;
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
    explicit Canvas(QPainter &painter, const QRect *full = nullptr);

    const QRect &visible() const { return view_.Visible; }
    // The whole target's area, on which strips are laid out.
    const QRect &full() const { return full_; }

    // The painter, for drawing directly: the fills still queued go first.
    QPainter &painter()
    {
        flush();
        clipNarrowed();
        return p_;
    }

    // Draws only within Box (the painter's coordinates), until widened
    // again: what lies outside it is left as it is, and what lies inside
    // gets the very pixels it gets drawn whole.
    void narrow(const QRect &box);
    void widen();

    // Draws the queued fills, in one call.
    void flush()
    {
        if (!queued_.empty())
            drawQueued();
    }

    // Whether the painter maps whole pixels onto whole pixels and blends
    // normally.
    bool exact() const { return view_.Exact; }

    // Where the painter's pixels land; with an Image, what is written into
    // it directly goes after the queued fills, so flush() first.
    const DeviceView &view() const { return view_; }

    void setPen(const QColor &color, int width, bool dashed) { setPen(Ink(color), width, dashed); }
    void setPen(const Ink &ink, int width, bool dashed)
    {
        if (pen_.Key != ink.Key)
            pen_ = ink;
        penWidth_ = std::max(1, width);
        dashed_ = dashed;
    }
    void setPenColor(const QColor &color) { pen_ = Ink(color); }
    void setPenWidth(int width) { penWidth_ = std::max(1, width); }
    void setPenDashed(bool dashed) { dashed_ = dashed; }
    // Plain values, not a QBrush: bands on several threads would otherwise
    // all count references to Qt's one shared empty brush.
    void setBrush(Qt::BrushStyle style, const QColor &color) { setBrush(style, Ink(color)); }
    void setBrush(Qt::BrushStyle style, const Ink &ink)
    {
        brushStyle_ = style;
        if (brush_.Key != ink.Key)
            brush_ = ink;
    }
    void clearBrush() { brushStyle_ = Qt::NoBrush; }

    void rectangle(const TEdges &e) { rectangle(e.Left, e.Top, e.Right, e.Bottom); }
    void rectangle(int l, int t, int r, int b);

    // A horizontal or vertical line from (x1, y1) up to, not including,
    // (x2, y2).
    void line(int x1, int y1, int x2, int y2);

    // A line as by line() with a dashed pen one pixel wide, from (X, Y)
    // Length pixels to the right or down.
    void thinDashedLine(int64_t x, int64_t y, int64_t length, bool horizontal);

    // The dashes that thinDashedLine() with the current pen writes straight
    // into the image for the line from (X, Y), as runs of pixels (first
    // from the line's start, length) of which the first N pixels of the
    // line are written; none when it draws nothing of it; null when it
    // draws the line otherwise.
    const std::vector<std::pair<int, int>> *directDashes(int64_t x, int64_t y, int64_t length, bool horizontal,
                                                         int &n);

    // The warning mark stretched over Area. It is stretched on its own and
    // then copied, so that its pixels do not depend on where it lies.
    void warning(const QRect &area);
    // The warning mark stretched to Size, as warning() copies it.
    const QImage &mark(QSize size) { return stretchedMark(size).Image; }

    // The diagonal cross hatch of an opaque colour, as a fill of it sets
    // its pixels.
    const Hatch &hatch(const QColor &color);

    // The brush's origin, from which the hatch is laid out.
    QPoint brushOrigin() const { return p_.brushOrigin(); }

    // The bands that a solid outline of width Pen around (L, T, R, B)
    // fills: the pen straddles the outline's pixels, and on a rectangle
    // narrower than two pen widths the bands meet and cover it whole. A
    // band of no height is empty.
    static std::array<QRect, 4> outlineBands(int l, int t, int r, int b, int pen);

    // Dots of one style at every (x, y) of the columns Xs and rows Ys:
    // single pixels in the pen colour when d is 0, else squares of
    // half-side d with the current pen and a solid brush.
    void dots(const std::vector<int> &xs, const std::vector<int> &ys, int d);

    // The path of a horizontal or vertical line through the pixels' centres.
    static QLineF pixelLine(int x1, int y1, int x2, int y2)
    {
        if (y1 == y2)
            return QLineF(x1, y1 + 0.5, x2, y2 + 0.5);
        return QLineF(x1 + 0.5, y1, x2 + 0.5, y2);
    }

private:
    // The layers that dots() draws, one after the other.
    enum class DotLayer : int
    {
        Pixels,          // single pixels
        DashedFill,      // the fills of squares with a dashed outline
        DashedOutline,   // their outlines
        SolidOutline,    // squares of a solid outline: the outline's area
        SolidFill,       // and what it leaves inside
    };

    // How thinDashedLine() draws a line: not at all, as N pixels of the
    // strip of its pen, or stroked.
    enum class LineWay
    {
        None,
        Strip,
        Stroke
    };
    LineWay lineWay(int64_t x, int64_t y, int64_t length, bool horizontal, int &n) const;

    void fill(const QRect &area, const Ink &ink);
    void drawQueued();
    bool writeDashes(int x, int y, int n, bool horizontal);
    template <typename Draw>
    void dotPass(DotLayer layer, const std::vector<int> &xs, const std::vector<int> &ys, int reach, Draw draw);
    const DashStrip &dashStrip(bool horizontal);
    QPen makePen(bool dashed) const;
    void applyPen() { painter().setPen(makePen(dashed_)); }
    void strokeRect(int l, int t, int r, int b);
    static void solidSquares(QPainter &p, const std::vector<QPoint> &points, const QRect &shape,
                             const QColor &color);
    QRect outerRect(int l, int t, int r, int b) const { return outerRect(l, t, r, b, penWidth_); }
    static QRect outerRect(int l, int t, int r, int b, int pen);
    void bandRect(int l, int t, int r, int b);

    QPainter &p_;
    DeviceView view_;
    const QRect full_;
    // While narrowed, the sight and the image's clip as they were, and
    // whether the painter has been clipped to the narrowed sight.
    bool narrowed_ = false, clipped_ = false;
    QRect wideVisible_, wideImageClip_;
    void clipNarrowed()
    {
        if (narrowed_ && !clipped_) {
            p_.save();
            p_.setClipRect(view_.Visible, Qt::IntersectClip);
            clipped_ = true;
        }
    }
    Ink pen_;
    int penWidth_ = 1;
    bool dashed_ = false;
    Qt::BrushStyle brushStyle_ = Qt::NoBrush;
    Ink brush_;
    // The hatches met in this paint, by colour.
    std::vector<std::pair<QRgb, std::shared_ptr<const Hatch>>> hatches_;
    bool dashMade_ = false;
    quint64 dashKey_ = 0;
    std::shared_ptr<const DashStrip> horizontalDashes_;
    std::shared_ptr<const DashStrip> verticalDashes_;
    const std::vector<std::pair<int, int>> noDashes_;
    std::vector<QRect> queued_;
    Ink queuedInk_;
    // The warning marks stretched in this paint, by size, and their pixels
    // as runs to blend; at most this many.
    struct StretchedMark
    {
        QImage Image;
        PixelRuns Runs;  // made when first blended
        bool RunsMade = false;
    };
    StretchedMark &stretchedMark(QSize size);
    static constexpr size_t kMarksKept = 256;
    std::map<std::pair<int, int>, StretchedMark> marks_;
};
