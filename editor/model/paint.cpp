#include "editor/model/paint.h"

#include "editor/model/item.h"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <stdexcept>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextLayout>

namespace {

// The canvas's drawing model over a QPainter: a pen (colour, width, solid or
// dashed) and a brush (none, solid or diagonal cross) that stay set until
// changed, and rectangles and lines in edge coordinates, where a rectangle
// (L, T, R, B) covers the pixels L .. R - 1 and T .. B - 1 and a pen wider
// than one pixel straddles that outline.
class Canvas
{
public:
    explicit Canvas(QPainter &painter) : p_(painter) {}

    void setPen(const QColor &color, int width, bool dashed)
    {
        penColor_ = color;
        penWidth_ = std::max(1, width);
        dashed_ = dashed;
    }
    void setPenColor(const QColor &color) { penColor_ = color; }
    void setPenWidth(int width) { penWidth_ = std::max(1, width); }
    void setPenDashed(bool dashed) { dashed_ = dashed; }
    void setBrush(Qt::BrushStyle style, const QColor &color = QColor())
    {
        if (style == Qt::NoBrush)
            brush_ = QBrush();
        else if (brush_.style() != style || brush_.color() != color)
            brush_ = QBrush(color, style);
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
        if (!dashed_ && brush_.style() == Qt::SolidPattern) {
            // The fill lies within the outline's outer edge, so a solid
            // rectangle is the outline's area in the pen colour with what
            // the outline leaves inside in the brush colour.
            const QRect outer = outerRect(l, t, r, b);
            p_.fillRect(outer, penColor_);
            const QRect inner = outer.adjusted(penWidth_, penWidth_, -penWidth_, -penWidth_);
            if (inner.isValid())
                p_.fillRect(inner, brush_.color());
            return;
        }
        if (brush_.style() != Qt::NoBrush)
            p_.fillRect(QRect(l, t, r - l, b - t), brush_);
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
        const QLineF l = pixelLine(x1, y1, x2, y2);
        p_.drawLine(l);
    }

    // Lines as by line(), all with the current pen, in one call.
    void lines(const std::vector<QLineF> &pixelLines)
    {
        applyPen();
        p_.drawLines(pixelLines.data(), static_cast<int>(pixelLines.size()));
    }

    // The path of a horizontal or vertical line through the pixels' centres.
    static QLineF pixelLine(int x1, int y1, int x2, int y2)
    {
        if (y1 == y2)
            return QLineF(x1, y1 + 0.5, x2, y2 + 0.5);
        return QLineF(x1 + 0.5, y1, x2 + 0.5, y2);
    }

    // Dots of one style: single pixels in the pen colour when d is 0, else
    // squares of half-side d with the current pen and a solid brush.
    void dots(const std::vector<QPoint> &points, int d)
    {
        if (points.empty())
            return;
        if (d == 0) {
            p_.setPen(QPen(penColor_, 1));
            p_.drawPoints(points.data(), static_cast<int>(points.size()));
            return;
        }
        // Squares of the size rule never touch, so drawing all fills and
        // then all outlines, each batch in one call, looks the same as
        // square by square. A dash covers four pen widths: an outline no
        // longer than that is solid.
        if (dashed_ && 4 * (2 * d - 1) > 4 * penWidth_) {
            solidSquares(points, QRect(-d, -d, 2 * d, 2 * d), brush_.color());
            std::vector<QRectF> outlines;
            outlines.reserve(points.size());
            for (const QPoint &pt : points)
                outlines.emplace_back(pt.x() - d + 0.5, pt.y() - d + 0.5, 2 * d - 1, 2 * d - 1);
            p_.setPen(makePen(true));
            p_.setBrush(Qt::NoBrush);
            p_.drawRects(outlines.data(), static_cast<int>(outlines.size()));
            return;
        }
        const QRect outer = outerRect(-d, -d, d, d);
        const QRect inner = outer.adjusted(penWidth_, penWidth_, -penWidth_, -penWidth_);
        solidSquares(points, outer, penColor_);
        if (inner.isValid())
            solidSquares(points, inner, brush_.color());
    }

private:
    QPen makePen(bool dashed) const
    {
        QPen pen(penColor_, penWidth_, dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap,
                 Qt::MiterJoin);
        return pen;
    }
    void applyPen() { p_.setPen(makePen(dashed_)); }

    void strokeRect(int l, int t, int r, int b)
    {
        applyPen();
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(QRectF(l + 0.5, t + 0.5, r - l - 1, b - t - 1));
    }

    // The square Shape, moved to each of the points, filled in Color.
    void solidSquares(const std::vector<QPoint> &points, const QRect &shape, const QColor &color)
    {
        // Pixels are far cheaper to set than tiny rectangles to fill.
        if (shape.width() * shape.height() <= 16) {
            std::vector<QPoint> pixels;
            pixels.reserve(points.size() * static_cast<size_t>(shape.width() * shape.height()));
            for (const QPoint &pt : points)
                for (int y = shape.top(); y <= shape.bottom(); ++y)
                    for (int x = shape.left(); x <= shape.right(); ++x)
                        pixels.emplace_back(pt.x() + x, pt.y() + y);
            p_.setPen(QPen(color, 1));
            p_.drawPoints(pixels.data(), static_cast<int>(pixels.size()));
            return;
        }
        std::vector<QRect> rects;
        rects.reserve(points.size());
        for (const QPoint &pt : points)
            rects.push_back(shape.translated(pt));
        p_.setPen(Qt::NoPen);
        p_.setBrush(color);
        p_.drawRects(rects.data(), static_cast<int>(rects.size()));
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
        p_.fillRect(QRect(outer.left(), outer.top(), outer.width(), h), penColor_);
        p_.fillRect(QRect(outer.left(), outer.bottom() + 1 - h, outer.width(), h), penColor_);
        if (middle > 0) {
            p_.fillRect(QRect(outer.left(), outer.top() + h, w, middle), penColor_);
            p_.fillRect(QRect(outer.right() + 1 - w, outer.top() + h, w, middle), penColor_);
        }
    }

    QPainter &p_;
    QColor penColor_{Qt::black};
    int penWidth_ = 1;
    bool dashed_ = false;
    QBrush brush_;
};

// The LEDs of a drawable item's shown cells, up to the first cell without
// one. Colour picks each LED's fill by its cell index.
template <typename ColorOf>
void drawLeds(Canvas &canvas, const TItem &item, const TPaintResult &f, ColorOf colorOf)
{
    const TCellSize cell = cellSize(item, f.ScaleX, f.ScaleY);
    const TLedRect led = ledRectOf(item, f.GlobalLed);
    const int64_t cells = static_cast<int64_t>(item.W) * item.H;
    canvas.setPen(CanvasColor::Silver, 2, false);
    for (int32_t k = 0; k < cells && k < item.Count && cellHasLed(item, k); ++k) {
        canvas.setBrush(Qt::SolidPattern, colorOf(k));
        canvas.rectangle(ledPixelRect(cellCorner(item, k, f.ScaleX, f.ScaleY), cell, led));
    }
    canvas.setBrush(Qt::NoBrush);
}

// The name fonts met during one paint, by point size, with their metrics
// and the advances of single characters.
struct NameFont
{
    int Points = 0;
    QFont Font;
    QFontMetrics Metrics;
    std::array<int, 256> Advance{};  // -1 until measured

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
        NameFont &entry = fonts_.emplace_back(NameFont{points, font, QFontMetrics(font, device_), {}});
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

void drawName(QPainter &painter, NameFonts &fonts, const TItem &item, const TEdges &r)
{
    NameFont &font = fonts.get(nameFontSize(r.width(), r.height()));
    // The texts measured while fitting keep their shaping, so the one
    // chosen is drawn without being shaped again.
    std::vector<ShapedText> measured;
    auto widthOf = [&](const std::string &s) {
        measured.push_back(shape(s, font.Font, painter.device()));
        return measured.back().Width;
    };
    const std::string name = canvasName(item.Name, item.Sub);
    const std::string fitted = fitName(name, r.width(), widthOf, nullptr, guessTail(font, name, r.width()));
    if (fitted.empty())
        return;
    const auto chosen = std::find_if(measured.begin(), measured.end(),
                                     [&](const ShapedText &m) { return m.Text == fitted; });
    const QPoint at = namePosition(r, chosen->Width, font.Metrics.height());
    const QList<QGlyphRun> runs = chosen->Layout->glyphRuns();
    painter.save();
    painter.setClipRect(QRect(r.Left, r.Top, r.width(), r.height()), Qt::IntersectClip);
    const std::pair<QPoint, QColor> passes[] = {
        {at + QPoint(-2, -2), CanvasColor::Gray},
        {at + QPoint(2, 2), CanvasColor::Black},
        {at, CanvasColor::White},
    };
    for (const auto &[origin, color] : passes) {
        painter.setPen(color);
        for (const QGlyphRun &run : runs)
            painter.drawGlyphRun(origin, run);
    }
    painter.restore();
}

}  // namespace

QString statusText(QSize picture, int32_t screenW, int64_t gridHeight)
{
    const int64_t pw = picture.width(), ph = picture.height();
    return QStringLiteral(" Image: %1 x%2 pixels,  Screen: %3 x%4 blocks,  Block: %5 x%6 pixels")
        .arg(pw)
        .arg(ph)
        .arg(screenW)
        .arg(gridHeight)
        .arg(pw / screenW)
        .arg(ph / gridHeight);
}

TPaintResult paintCanvas(QPainter &painter, const TPaintInput &in)
{
    TPaintResult f;
    if (in.Picture.width() <= 0 || in.Picture.height() <= 0)
        return f;
    const int64_t gridH = gridHeight(in.ScreenHeight, in.TabOn ? in.TabHeight : 0, in.TabCount);
    if (in.ScreenWidth < 1 || gridH < 1)
        throw std::runtime_error("The screen must be at least one block wide and high");

    f.Painted = true;
    f.ScreenW = in.ScreenWidth;
    f.ScreenH = in.ScreenHeight;
    f.TabH = in.TabOn ? in.TabHeight : 0;
    f.TabCount = in.TabCount;
    f.GlobalLed = in.GlobalLed;
    f.ScaleX = static_cast<double>(in.Canvas.width()) / f.ScreenW;
    f.ScaleY = static_cast<double>(in.Canvas.height()) / static_cast<double>(gridH);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    Canvas canvas(painter);

    const int32_t rowCount = static_cast<int32_t>(in.Rows.size());
    const TItem *current = nullptr;
    if (in.ItemIndex >= 0 && in.ItemIndex < rowCount)
        current = in.Rows[in.ItemIndex].Item;
    std::vector<char> drawable(in.Rows.size());
    for (int32_t i = 0; i < rowCount; ++i)
        drawable[i] = in.Rows[i].Checked && isDrawable(*in.Rows[i].Item);

    // Overlap warnings: every ordered pair, so each overlap is drawn twice.
    if (!in.Drawing && in.Preview) {
        canvas.setBrush(Qt::DiagCrossPattern, CanvasColor::Purple);
        canvas.setPen(CanvasColor::Fuchsia, 5, false);
        for (int32_t i = 0; i < rowCount; ++i) {
            if (!drawable[i])
                continue;
            const TItem &a = *in.Rows[i].Item;
            for (int32_t j = 0; j < rowCount; ++j) {
                if (j == i || !drawable[j] || !itemsOverlap(a, *in.Rows[j].Item))
                    continue;
                const TEdges overlap =
                    intersection(itemPixelRect(a, f.ScaleX, f.ScaleY),
                                 itemPixelRect(*in.Rows[j].Item, f.ScaleX, f.ScaleY));
                canvas.rectangle(overlap);
                const TEdges mark = warningSquare(overlap);
                if (mark.width() > 0)
                    painter.drawImage(QRect(mark.Left, mark.Top, mark.width(), mark.height()),
                                      warningMark());
            }
        }
    }

    // The current item, also during a drag.
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(CanvasColor::Red, 3, false);
    if (current && drawable[in.ItemIndex]) {
        const TItem &item = *current;
        canvas.rectangle(currentItemFrame(item, f.ScaleX, f.ScaleY));
        const TCellSize cell = cellSize(item, f.ScaleX, f.ScaleY);
        const TLedRect led = ledRectOf(item, f.GlobalLed);
        const int64_t cells = static_cast<int64_t>(item.W) * item.H;
        for (int32_t k = 0; k < cells && k < item.Count; ++k) {
            const QPointF corner = cellCorner(item, k, f.ScaleX, f.ScaleY);
            canvas.setPen(CanvasColor::Yellow, 5, false);
            canvas.rectangle(cellFrame(corner, cell));
            if (cellHasLed(item, k)) {
                canvas.setBrush(Qt::SolidPattern, k % 2 == 0 ? in.LedColor1 : in.LedColor2);
                canvas.setPen(CanvasColor::Silver, 2, false);
                canvas.rectangle(ledPixelRect(corner, cell, led));
                canvas.setBrush(Qt::NoBrush);
            }
            canvas.setPenWidth(3);
        }
    }

    // The other items and every shown name, row by row, so that a later
    // row's hatch covers an earlier row's name.
    if (!in.Drawing) {
        NameFonts fonts(in.Font, painter.device());
        std::vector<QLineF> gridLines;
        for (int32_t i = 0; i < rowCount; ++i) {
            const TPaintRow &row = in.Rows[i];
            const bool isCurrent = i == in.ItemIndex;
            if (!drawable[i] || !(in.Preview || row.Selected || isCurrent))
                continue;
            const TItem &item = *row.Item;
            const TEdges r = itemPixelRect(item, f.ScaleX, f.ScaleY);
            if (!isCurrent) {
                canvas.setBrush(Qt::DiagCrossPattern, row.Selected ? CanvasColor::Yellow : CanvasColor::Red);
                canvas.setPen(CanvasColor::Red, 3, false);
                canvas.rectangle(r);
                canvas.setPen(CanvasColor::Silver, 1, true);
                const TCellSize cell = cellSize(item, f.ScaleX, f.ScaleY);
                gridLines.clear();
                for (int32_t k = 1; k < item.H; ++k) {
                    const int32_t y = r.Top + roundHalfEven(k * cell.H);
                    gridLines.push_back(Canvas::pixelLine(r.Left, y, r.Right, y));
                }
                for (int32_t k = 1; k < item.W; ++k) {
                    const int32_t x = r.Left + roundHalfEven(k * cell.W);
                    gridLines.push_back(Canvas::pixelLine(x, r.Top, x, r.Bottom));
                }
                canvas.lines(gridLines);
                canvas.setPenDashed(false);
                drawLeds(canvas, item, f, [](int32_t) { return CanvasColor::Gray; });
            }
            if (in.PreviewText)
                drawName(painter, fonts, item, r);
        }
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
        std::vector<QPoint> points;
        points.reserve(static_cast<size_t>(f.ScreenW + 1) * static_cast<size_t>(gridH + 1));
        for (int32_t col = 0; col <= f.ScreenW; ++col) {
            const int32_t x = blockToPixel(col, f.ScaleX);
            for (int64_t row = 0; row <= gridH; ++row)
                points.emplace_back(x, roundHalfEven(static_cast<double>(row) * f.ScaleY));
        }
        canvas.dots(points, d);
    }

    if (in.Drawing) {
        canvas.setBrush(Qt::DiagCrossPattern, CanvasColor::Maroon);
        canvas.setPenWidth(3);
        canvas.setPenColor(CanvasColor::Red);
        canvas.rectangle(blockToPixel(in.DragStart.x(), f.ScaleX), blockToPixel(in.DragStart.y(), f.ScaleY),
                         blockToPixel(in.DragEnd.x(), f.ScaleX), blockToPixel(in.DragEnd.y(), f.ScaleY));
        f.RefreshRequested = true;
    } else {
        f.HasStatus = true;
        f.Status = statusText(in.Picture, f.ScreenW, gridH);
    }
    painter.restore();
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
