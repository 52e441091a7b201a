#include "editor/model/paint_geometry.h"

#include "editor/model/item.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

int32_t roundHalfEvenOutside(double value)
{
    if (std::isnan(value))
        return 0;
    // nearbyint follows the default rounding mode, which takes halves to even.
    const double r = std::nearbyint(value);
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int64_t gridHeight(int32_t screenH, int32_t tabH, int32_t tabCount)
{
    return static_cast<int64_t>(screenH) + static_cast<int64_t>(tabH) * tabCount;
}

int32_t pixelToBlock(int32_t pixel, double scale)
{
    return roundHalfEven(pixel / scale);
}

namespace {

// Bucket lines of one axis: the starts of the rectangles along it, sorted,
// taken at even steps, so each bucket column or row holds about as many
// starts as any other wherever the rectangles lie.
class BucketLines
{
public:
    BucketLines(std::vector<int32_t> starts, size_t count)
    {
        // The lines only share the work out; which pairs overlap does not
        // depend on them. Beyond a few thousand starts, an even sample of
        // them gives the steps closely enough at a fraction of sorting all.
        static constexpr size_t kMostSampled = 4096;
        if (starts.size() > kMostSampled) {
            std::vector<int32_t> sample(kMostSampled);
            for (size_t i = 0; i < kMostSampled; ++i)
                sample[i] = starts[i * starts.size() / kMostSampled];
            starts = std::move(sample);
        }
        std::sort(starts.begin(), starts.end());
        for (size_t i = 0; i < count; ++i)
            lines_.push_back(starts[i * starts.size() / count]);
        // Equal lines make empty buckets between them.
        lines_.erase(std::unique(lines_.begin(), lines_.end()), lines_.end());
        // Every coordinate is looked up a few times: a table of the bucket
        // at even steps between the first and the last line finds it in a
        // step or two instead of a search.
        first_ = lines_.front();
        const int64_t span = int64_t(lines_.back()) - first_ + 1;
        const int64_t slotCount = std::min<int64_t>(span, 4 * static_cast<int64_t>(lines_.size()));
        step_ = (span + slotCount - 1) / slotCount;
        size_t bucket = 0;
        for (int64_t slot = 0; slot * step_ < span; ++slot) {
            while (bucket + 1 < lines_.size() && lines_[bucket + 1] <= first_ + slot * step_)
                ++bucket;
            table_.push_back(bucket);
        }
    }

    size_t count() const { return lines_.size(); }

    // The bucket of a coordinate: the last whose line is at or before it.
    size_t of(int64_t v) const
    {
        if (v <= first_)
            return 0;
        const int64_t slot = (v - first_) / step_;
        if (slot >= static_cast<int64_t>(table_.size()))
            return lines_.size() - 1;
        size_t bucket = table_[static_cast<size_t>(slot)];
        while (bucket + 1 < lines_.size() && lines_[bucket + 1] <= v)
            ++bucket;
        return bucket;
    }

private:
    std::vector<int32_t> lines_;
    int64_t first_ = 0;
    int64_t step_ = 1;
    std::vector<size_t> table_;
};

}  // namespace

struct OverlapIndex::Grid
{
    // The rectangles of positive area, and for each its buckets.
    struct Span
    {
        size_t C0, C1, R0, R1;
    };
    std::vector<int32_t> shown;
    std::vector<Span> spans;  // by index into Rects; only those of Shown set
    BucketLines columns, rows;
    // The rectangles of bucket b (row x columns + column), in order:
    // Members[Start[b]] .. Members[Start[b + 1] - 1].
    std::vector<size_t> start;
    std::vector<int32_t> members;

    Grid(const std::vector<TEdges> &rects, std::vector<int32_t> shownRects, size_t side)
        : shown(std::move(shownRects)), spans(rects.size()), columns(starts(rects, &TEdges::Left), side),
          rows(starts(rects, &TEdges::Top), side)
    {
        for (int32_t i : shown) {
            const TEdges &r = rects[i];
            spans[i] = {columns.of(r.Left), columns.of(int64_t(r.Right) - 1), rows.of(r.Top),
                        rows.of(int64_t(r.Bottom) - 1)};
        }
    }

    std::vector<int32_t> starts(const std::vector<TEdges> &rects, int32_t TEdges::*edge) const
    {
        std::vector<int32_t> v;
        v.reserve(shown.size());
        for (int32_t i : shown)
            v.push_back(rects[i].*edge);
        return v;
    }

    // How many buckets the rectangles lie in, counted once for each.
    size_t entries() const
    {
        size_t n = 0;
        for (int32_t i : shown)
            n += (spans[i].C1 - spans[i].C0 + 1) * (spans[i].R1 - spans[i].R0 + 1);
        return n;
    }

    void fill()
    {
        start.assign(columns.count() * rows.count() + 1, 0);
        for (int32_t i : shown)
            for (size_t row = spans[i].R0; row <= spans[i].R1; ++row)
                for (size_t col = spans[i].C0; col <= spans[i].C1; ++col)
                    ++start[row * columns.count() + col + 1];
        for (size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        members.resize(start.back());
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (int32_t i : shown)
            for (size_t row = spans[i].R0; row <= spans[i].R1; ++row)
                for (size_t col = spans[i].C0; col <= spans[i].C1; ++col)
                    members[next[row * columns.count() + col]++] = i;
    }
};

OverlapIndex::OverlapIndex(const std::vector<TEdges> &rects) : rects_(rects)
{
    std::vector<int32_t> shown;
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Left < rects[i].Right && rects[i].Top < rects[i].Bottom)
            shown.push_back(static_cast<int32_t>(i));
    if (shown.size() < 2)
        return;
    // About one rectangle starts in each bucket; fewer buckets while the
    // rectangles would lie in many each, as rectangles that span most of
    // the others cost less compared with all than found in every bucket.
    const size_t n = shown.size();
    size_t side = std::max<size_t>(1, static_cast<size_t>(std::sqrt(static_cast<double>(n))));
    auto grid = std::make_unique<Grid>(rects, shown, side);
    while (side > 1 && grid->entries() > 4 * n) {
        side /= 2;
        grid = std::make_unique<Grid>(rects, shown, side);
    }
    grid->fill();
    grid_ = std::move(grid);
}

OverlapIndex::~OverlapIndex() = default;

void OverlapIndex::overlapping(int32_t i, std::vector<int32_t> &found) const
{
    found.clear();
    const TEdges &p = rects_[i];
    if (!grid_ || !(p.Left < p.Right && p.Top < p.Bottom))
        return;
    const Grid &g = *grid_;
    const Grid::Span &s = g.spans[i];
    size_t inBuckets = 0;
    for (size_t row = s.R0; row <= s.R1; ++row)
        inBuckets += g.start[row * g.columns.count() + s.C1 + 1] - g.start[row * g.columns.count() + s.C0];
    if (inBuckets >= g.shown.size()) {
        // Every rectangle once costs less than those of its buckets.
        for (auto j = g.shown.rbegin(); j != g.shown.rend(); ++j)
            if (*j != i && overlapStrictly(p, rects_[*j]))
                found.push_back(*j);
        return;
    }
    // A pair shares every bucket its overlap meets; it is taken only in the
    // one that holds the overlap's top-left corner.
    for (size_t row = s.R0; row <= s.R1; ++row)
        for (size_t col = s.C0; col <= s.C1; ++col) {
            const size_t b = row * g.columns.count() + col;
            for (size_t x = g.start[b]; x < g.start[b + 1]; ++x) {
                const int32_t j = g.members[x];
                const TEdges &q = rects_[j];
                if (j != i && overlapStrictly(p, q) && g.columns.of(std::max(p.Left, q.Left)) == col &&
                    g.rows.of(std::max(p.Top, q.Top)) == row)
                    found.push_back(j);
            }
        }
    std::sort(found.begin(), found.end(), std::greater<>());
}

TEdges itemBlocks(const TItem &item)
{
    return {item.X1, item.Y1, item.X2, item.Y2};
}

bool itemsOverlap(const TItem &a, const TItem &b)
{
    return overlapStrictly(itemBlocks(a), itemBlocks(b));
}

TEdges currentItemFrame(const TItem &item, double scaleX, double scaleY)
{
    return {roundHalfEven(item.X1 * scaleX + 1), roundHalfEven(item.Y1 * scaleY + 1),
            blockToPixel(item.X2, scaleX), blockToPixel(item.Y2, scaleY)};
}

TEdges intersection(const TEdges &a, const TEdges &b)
{
    const TEdges r{std::max(a.Left, b.Left), std::max(a.Top, b.Top),
                   std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    if (r.Left >= r.Right || r.Top >= r.Bottom)
        return {};
    return r;
}

TEdges warningSquare(const TEdges &overlap)
{
    const int32_t s = std::min(overlap.width(), overlap.height()) / 4;
    const int32_t cx = overlap.Left + overlap.width() / 2;
    const int32_t cy = overlap.Top + overlap.height() / 2;
    return {cx - s, cy - s, cx + s, cy + s};
}

int32_t dotSize(TDotStyle dotStyle, int32_t canvasHeight, int32_t screenW, int32_t screenH, bool drawing)
{
    if (drawing || dotStyle < TDotStyle::WhiteBig)
        return 0;
    return (canvasHeight / 128) / std::max(1, std::max(screenW, screenH) / 32);
}

int32_t tabLineX(int32_t tabCount, double scaleX)
{
    if (tabCount >= 3)
        return roundHalfEven(2 * scaleX);
    if (tabCount == 2)
        return roundHalfEven(scaleX);
    return 0;
}
