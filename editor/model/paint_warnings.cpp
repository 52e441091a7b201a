#include "editor/model/paint_warnings.h"

#include "editor/model/paint_colors.h"
#include "editor/model/paint_overlap_states.h"
#include "editor/model/paint_settled.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <utility>

// On a crowded skin nearly every pair of items overlaps: 10,000 items make
// tens of millions of warnings, each a hatch over its overlap, drawn over
// one another. Only the last few layers of them show. So the warnings are
// first gone through from the last to the first, keeping one bit a pixel of
// the visible area: set once a later warning has written the pixel
// opaquely (its outline, its hatch's lines, the opaque middle of its mark),
// after which nothing earlier can change it. Each part of a warning (its
// hatched and outlined rectangle, its mark) that touches only such pixels
// is left out; the others are then drawn in order, as before, and give
// every pixel that drawing them all gives: the last opaque write of each
// pixel is kept, and every blend after it. An item whose whole rectangle
// is settled, where its warnings can touch, is passed over with all its
// warnings, which lie within it.

namespace {

constexpr int kOutlinePen = 5;

// The runs of a stretched mark within its part Part: a large mark is
// looked at only where it shows.
MarkRuns markRuns(const QImage &mark, const QRect &part)
{
    MarkRuns runs;
    auto add = [&](std::vector<MarkRun> &to, auto in) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(mark.constScanLine(y));
            for (int x = part.left(); x <= part.right();) {
                if (!in(qAlpha(line[x]))) {
                    ++x;
                    continue;
                }
                const int first = x;
                while (x <= part.right() && in(qAlpha(line[x])))
                    ++x;
                to.push_back({y, first, x - 1});
            }
        }
    };
    add(runs.Drawn, [](int alpha) { return alpha > 0; });
    add(runs.Opaque, [](int alpha) { return alpha == 255; });
    return runs;
}

// What the warnings need of where they are drawn and of the items.
class Warnings
{
public:
    Warnings(Canvas &canvas, const std::vector<TEdges> &pixels)
        : canvas_(canvas),
          settled_(canvas.visible(), canvas.brushOrigin(), canvas.hatch(CanvasColor::Purple))
    {
        // Outlines lie on the edges of items, within this many pixels of
        // them; marks lie a quarter of an overlap's width or height inside
        // it, and no overlap is narrower than the closest two edges.
        const QRect &area = settled_.area();
        std::vector<int32_t> xs, ys;
        for (const TEdges &r : pixels) {
            if (!(r.Left < r.Right && r.Top < r.Bottom))
                continue;
            xs.insert(xs.end(), {r.Left, r.Right});
            ys.insert(ys.end(), {r.Top, r.Bottom});
        }
        nearColumns_.assign(static_cast<size_t>((area.width() + 63) / 64), 0);
        nearRows_.assign(static_cast<size_t>(std::max(0, area.height())), 0);
        markInsetX_ = inset(xs, [&](int64_t x) {
            for (int64_t c = std::max<int64_t>(x - kNear, area.left()); c <= std::min<int64_t>(x + kNear, area.right());
                 ++c)
                nearColumns_[static_cast<size_t>(c - area.left()) / 64] |= uint64_t(1) << ((c - area.left()) % 64);
        });
        markInsetY_ = inset(ys, [&](int64_t y) {
            for (int64_t c = std::max<int64_t>(y - kNear, area.top()); c <= std::min<int64_t>(y + kNear, area.bottom());
                 ++c)
                nearRows_[static_cast<size_t>(c - area.top())] = 1;
        });
    }

    // Whether every pixel that a warning of the item with pixel rectangle
    // R can change is settled.
    bool itemSettled(const TEdges &r) const
    {
        const QRect &area = settled_.area();
        const QRect around = settled_.near(int64_t(r.Left) - kNear, int64_t(r.Top) - kNear, int64_t(r.Right) + kNear,
                                  int64_t(r.Bottom) + kNear);
        const QRect marks = settled_.near(int64_t(r.Left) + markInsetX_, int64_t(r.Top) + markInsetY_,
                                 int64_t(r.Right) - markInsetX_, int64_t(r.Bottom) - markInsetY_);
        return settled_.all(around, [&](int y, int k) {
            if (nearRows_[static_cast<size_t>(y - area.top())])
                return ~uint64_t(0);
            uint64_t m = settled_.hatchWord(y) | nearColumns_[static_cast<size_t>(k)];
            if (y >= marks.top() && y <= marks.bottom())
                m |= settled_.span(k, marks.left(), marks.right());
            return m;
        });
    }

    // Which parts of the warning over the overlap O change a pixel that no
    // later warning settled: the hatched and outlined rectangle, the mark.
    // Settles what the parts that show write opaquely.
    struct Parts
    {
        bool Rectangle = false, Mark = false;
        uint32_t Id = 0;  // the overlap's, as overlap() gives it back
    };

    const TEdges &overlap(uint32_t id) const { return overlaps_[id]; }
    Parts shows(const TEdges &o)
    {
        const QRect &area = settled_.area();
        auto hatch = [&](int y, int = 0) { return settled_.hatchWord(y); };
        Parts parts;
        // An overlap is met again and again, in pairs of items that
        // overlap alike: once its rectangle has been met, it is settled.
        QRect box;
        std::array<QRect, 4> outline;
        const auto [state, met] = overlaps_.find(o);
        parts.Id = state->Id;
        if (!met) {
            box = settled_.near(o.Left, o.Top, o.Right, o.Bottom);
            outline = Canvas::outlineBands(box.left(), box.top(), box.right() + 1, box.bottom() + 1, kOutlinePen);
            // Every hatch sets the same pixels, and on a crowded skin the
            // first few settle the whole area's: looked for now and then.
            if (!hatchSettled_) {
                parts.Rectangle = !settled_.allOfRows(box, hatch);
                hatchSettled_ = ++hatchLooks_ % 64 == 0 && settled_.allOfRows(settled_.area(), hatch);
            }
            for (const QRect &band : outline)
                parts.Rectangle = parts.Rectangle || (band.height() > 0 && !settled_.all(band));
        }
        const TEdges square = warningSquare(o);
        const QRect mark(square.Left, square.Top, square.width(), square.height());
        if (!met && mark.width() > 0 && mark.intersects(area))
            if (const MarkRuns &made = runsOf(mark); !made.Drawn.empty())
                state->Runs = &made;
        const MarkRuns *runs = state->Runs;
        auto onArea = [&](const MarkRun &run) {
            return QRect(QPoint(mark.left() + run.First, mark.top() + run.Y),
                         QPoint(mark.left() + run.Last, mark.top() + run.Y));
        };
        // A mark blends where it is not opaque, so it shows again each
        // time until later writes settle those pixels too.
        if (runs && !state->MarkSettled) {
            // The run found unsettled last time most often still is.
            parts.Mark = !settled_.all(onArea(runs->Drawn[static_cast<size_t>(state->Unsettled)]));
            if (!parts.Mark && !settled_.all(mark))
                for (size_t run = 0; !parts.Mark && run < runs->Drawn.size(); ++run)
                    if (!settled_.all(onArea(runs->Drawn[run]))) {
                        parts.Mark = true;
                        state->Unsettled = static_cast<int32_t>(run);
                    }
            state->MarkSettled = !parts.Mark;
        }
        if (parts.Rectangle) {
            settled_.set(box, hatch);
            for (const QRect &band : outline)
                if (band.height() > 0)
                    settled_.set(band);
        }
        if (parts.Mark && !state->OpaqueSettled) {
            for (const MarkRun &run : runs->Opaque)
                settled_.set(onArea(run));
            state->OpaqueSettled = true;
        }
        return parts;
    }

private:
    static constexpr int64_t kNear = 4;

    // Visit(edge) for each distinct edge of Edges; the least distance
    // between two of them, a quarter of it.
    template <typename Visit>
    static int64_t inset(std::vector<int32_t> &edges, Visit visit)
    {
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        int64_t least = INT64_MAX;
        for (size_t i = 0; i < edges.size(); ++i) {
            visit(edges[i]);
            if (i > 0)
                least = std::min<int64_t>(least, int64_t(edges[i]) - edges[i - 1]);
        }
        return least == INT64_MAX ? 0 : least / 4;
    }

    // The runs of the mark stretched over Mark, where it lies in the area.
    const MarkRuns &runsOf(const QRect &mark)
    {
        const QRect part = (mark & settled_.area()).translated(-mark.topLeft());
        const std::array<int, 6> key{mark.width(), mark.height(), part.x(), part.y(), part.width(), part.height()};
        auto kept = runs_.find(key);
        if (kept == runs_.end())
            kept = runs_.emplace(key, markRuns(canvas_.mark(mark.size()), part)).first;
        return kept->second;
    }

    Canvas &canvas_;
    bool hatchSettled_ = false;
    uint32_t hatchLooks_ = 0;
    OverlapStates overlaps_;
    Settled settled_;
    std::vector<uint64_t> nearColumns_;
    std::vector<char> nearRows_;
    int64_t markInsetX_ = 0, markInsetY_ = 0;
    std::map<std::array<int, 6>, MarkRuns> runs_;
};

}  // namespace

void drawWarnings(Canvas &canvas, const std::vector<TEdges> &blocks, const std::vector<TEdges> &pixels)
{
    canvas.setBrush(Qt::DiagCrossPattern, CanvasColor::Purple);
    canvas.setPen(CanvasColor::Fuchsia, kOutlinePen, false);
    const QRect &visible = canvas.visible();
    // The outline's pen reaches 2 pixels beyond an overlap's edges.
    const QRect reach = visible.adjusted(-3, -3, 3, 3);
    auto inReach = [&](const TEdges &o) {
        return !(o.Right <= reach.left() || o.Left > reach.right() || o.Bottom <= reach.top() ||
                 o.Top > reach.bottom());
    };
    auto mark = [&](const TEdges &overlap) {
        const TEdges square = warningSquare(overlap);
        if (square.width() > 0)
            canvas.warning(QRect(square.Left, square.Top, square.width(), square.height()));
    };
    const OverlapIndex index(blocks);
    const auto count = static_cast<int32_t>(blocks.size());
    std::vector<int32_t> found;
    if (visible.isEmpty())
        return;
    if (!canvas.exact()) {
        for (int32_t a = 0; a < count; ++a) {
            index.overlapping(a, found);
            for (auto b = found.rbegin(); b != found.rend(); ++b)
                if (const TEdges overlap = intersection(pixels[a], pixels[*b]); inReach(overlap)) {
                    canvas.rectangle(overlap);
                    mark(overlap);
                }
        }
        return;
    }
    // The parts of warnings that show, from the last: the overlap's id, the
    // rectangle in bit 0, the mark in bit 1. Items that crowd the edge of
    // the picture make millions of marks that blend again and again.
    std::vector<uint32_t> shown;
    Warnings warnings(canvas, pixels);
    for (int32_t a = count - 1; a >= 0; --a) {
        if (!inReach(pixels[a]) || warnings.itemSettled(pixels[a]))
            continue;
        index.overlapping(a, found);
        for (int32_t b : found) {
            const TEdges overlap = intersection(pixels[a], pixels[b]);
            if (overlap.width() <= 0 || !inReach(overlap))
                continue;
            if (const Warnings::Parts parts = warnings.shows(overlap); parts.Rectangle || parts.Mark)
                shown.push_back(parts.Id << 2 | uint32_t(parts.Rectangle) | uint32_t(parts.Mark) << 1);
        }
    }
    for (auto part = shown.rbegin(); part != shown.rend(); ++part) {
        const TEdges &overlap = warnings.overlap(*part >> 2);
        if (*part & 1)
            canvas.rectangle(overlap);
        if (*part & 2)
            mark(overlap);
    }
}
