#include "editor/model/paint_canvas.h"

#include "editor/model/paint_mark.h"

#include <algorithm>

Canvas::Canvas(QPainter &painter, const QRect *full)
    : p_(painter), view_(painter), full_(full ? *full : view_.Device)
{
}

void Canvas::narrow(const QRect &box)
{
    flush();
    if (!narrowed_) {
        wideVisible_ = view_.Visible;
        wideImageClip_ = view_.ImageClip;
        narrowed_ = true;
    }
    view_.Visible = wideVisible_ & box;
    view_.ImageClip = wideImageClip_ & box.translated(view_.Shift);
}

void Canvas::widen()
{
    if (!narrowed_)
        return;
    flush();
    if (clipped_)
        p_.restore();
    clipped_ = false;
    narrowed_ = false;
    view_.Visible = wideVisible_;
    view_.ImageClip = wideImageClip_;
}

void Canvas::drawQueued()
{
    clipNarrowed();
    p_.setPen(Qt::NoPen);
    p_.setBrush(queuedInk_.Color);
    p_.drawRects(queued_.data(), static_cast<int>(queued_.size()));
    queued_.clear();
}

void Canvas::rectangle(int l, int t, int r, int b)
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
        fill(outer, pen_);
        const QRect inner = outer.adjusted(penWidth_, penWidth_, -penWidth_, -penWidth_);
        if (inner.isValid())
            fill(inner, brush_);
        return;
    }
    const QRect area(l, t, r - l, b - t);
    const Hatch *hatched = brushStyle_ == Qt::DiagCrossPattern && view_.Image ? &hatch(brush_.Color) : nullptr;
    if (hatched && hatched->Opaque) {
        flush();
        writeHatch(view_, area & view_.Visible, p_.brushOrigin(), hatched->Columns, hatched->Value);
    } else if (brushStyle_ != Qt::NoBrush)
        painter().fillRect(area, QBrush(brush_.Color, brushStyle_));
    if (dashed_)
        strokeRect(l, t, r, b);
    else
        bandRect(l, t, r, b);
}

void Canvas::line(int x1, int y1, int x2, int y2)
{
    applyPen();
    painter().drawLine(pixelLine(x1, y1, x2, y2));
}

void Canvas::warning(const QRect &area)
{
    if (!area.intersects(view_.Visible))
        return;
    StretchedMark &stretched = stretchedMark(area.size());
    // A mark wholly in sight is blended as the painter blends an image,
    // straight into the image's pixels: marks are most of what the
    // warnings of a crowded skin draw. One that reaches out of sight, as
    // the large ones do, goes to the painter, which visits only what shows.
    if (view_.Image && view_.Visible.contains(area)) {
        if (!stretched.RunsMade) {
            stretched.Runs = PixelRuns::of(stretched.Image, QPoint(0, 0));
            stretched.RunsMade = true;
        }
        flush();
        blendRuns(view_, area.topLeft(), stretched.Runs, view_.Visible);
        return;
    }
    painter().drawImage(area.topLeft(), stretched.Image);
}

// Overlaps of one size are many on a crowded skin: each size is stretched
// once a paint.
Canvas::StretchedMark &Canvas::stretchedMark(QSize size)
{
    const std::pair<int, int> key(size.width(), size.height());
    auto kept = marks_.find(key);
    if (kept == marks_.end()) {
        if (marks_.size() >= kMarksKept)
            marks_.clear();
        QImage mark(size, QImage::Format_ARGB32_Premultiplied);
        mark.fill(Qt::transparent);
        QPainter mp(&mark);
        mp.setRenderHint(QPainter::SmoothPixmapTransform, true);
        mp.drawImage(mark.rect(), warningMark());
        mp.end();
        kept = marks_.emplace(key, StretchedMark{std::move(mark), {}, false}).first;
    }
    return kept->second;
}

// A solid fill of Ink: what a fill paints depends on its key alone. An
// opaque one goes straight into an image's pixels. Others of one colour
// one after the other cover the same pixels in any order, so on an exact
// device they wait and go to the painter together, which costs a fraction
// of one call each.
void Canvas::fill(const QRect &area, const Ink &ink)
{
    if (!view_.Exact) {
        p_.fillRect(area, ink.Color);
        return;
    }
    if (view_.Image && ink.Opaque) {
        flush();
        writeFill(view_, area, ink.Pixel);
        return;
    }
    if (!queued_.empty() && ink.Key != queuedInk_.Key)
        flush();
    if (queued_.empty())
        queuedInk_ = ink;
    queued_.push_back(area);
}

QPen Canvas::makePen(bool dashed) const
{
    return QPen(pen_.Color, penWidth_, dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

void Canvas::strokeRect(int l, int t, int r, int b)
{
    applyPen();
    p_.setBrush(Qt::NoBrush);
    painter().drawRect(QRectF(l + 0.5, t + 0.5, r - l - 1, b - t - 1));
}

// The area that a solid outline of width Pen covers: the pen is centred
// on the outline's pixels.
QRect Canvas::outerRect(int l, int t, int r, int b, int pen)
{
    const int before = (pen - 1) / 2;
    return QRect(l - before, t - before, r - l - 1 + pen, b - t - 1 + pen);
}

std::array<QRect, 4> Canvas::outlineBands(int l, int t, int r, int b, int pen)
{
    const QRect outer = outerRect(l, t, r, b, pen);
    const int w = std::min(pen, (outer.width() + 1) / 2);
    const int h = std::min(pen, (outer.height() + 1) / 2);
    const int middle = std::max(0, outer.height() - 2 * h);
    return {QRect(outer.left(), outer.top(), outer.width(), h),
            QRect(outer.left(), outer.bottom() + 1 - h, outer.width(), h),
            QRect(outer.left(), outer.top() + h, w, middle), QRect(outer.right() + 1 - w, outer.top() + h, w, middle)};
}

// A solid outline as four filled bands.
void Canvas::bandRect(int l, int t, int r, int b)
{
    for (const QRect &band : outlineBands(l, t, r, b, penWidth_))
        if (band.height() > 0)
            fill(band, pen_);
}
