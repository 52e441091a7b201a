#include "editor/model/paint_geometry.h"

#include "editor/model/item.h"

#include <algorithm>
#include <cmath>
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

std::vector<std::pair<int32_t, int32_t>> overlappingPairs(const std::vector<TEdges> &rects)
{
    std::vector<std::pair<int32_t, int32_t>> pairs;
    std::vector<int32_t> shown;  // rectangles of positive area
    std::vector<int32_t> lefts, tops;
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Left < rects[i].Right && rects[i].Top < rects[i].Bottom) {
            shown.push_back(static_cast<int32_t>(i));
            lefts.push_back(rects[i].Left);
            tops.push_back(rects[i].Top);
        }
    if (shown.size() < 2)
        return pairs;
    // About one rectangle starts in each bucket.
    const size_t side = std::max<size_t>(1, static_cast<size_t>(std::sqrt(static_cast<double>(shown.size()))));
    const BucketLines columns(std::move(lefts), side), rows(std::move(tops), side);
    struct Span
    {
        size_t C0, C1, R0, R1;
    };
    std::vector<Span> spans;
    spans.reserve(shown.size());
    std::vector<size_t> start(columns.count() * rows.count() + 1, 0);
    for (int32_t i : shown) {
        const TEdges &r = rects[i];
        const Span s{columns.of(r.Left), columns.of(int64_t(r.Right) - 1), rows.of(r.Top),
                     rows.of(int64_t(r.Bottom) - 1)};
        spans.push_back(s);
        for (size_t row = s.R0; row <= s.R1; ++row)
            for (size_t col = s.C0; col <= s.C1; ++col)
                ++start[row * columns.count() + col + 1];
    }
    for (size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    std::vector<int32_t> members(start.back());
    std::vector<size_t> fill(start.begin(), start.end() - 1);
    for (size_t n = 0; n < shown.size(); ++n)
        for (size_t row = spans[n].R0; row <= spans[n].R1; ++row)
            for (size_t col = spans[n].C0; col <= spans[n].C1; ++col)
                members[fill[row * columns.count() + col]++] = shown[n];
    // A pair shares every bucket its overlap meets; it is taken only in the
    // one that holds the overlap's top-left corner.
    for (size_t row = 0; row < rows.count(); ++row)
        for (size_t col = 0; col < columns.count(); ++col) {
            const size_t b = row * columns.count() + col;
            for (size_t x = start[b]; x < start[b + 1]; ++x)
                for (size_t y = x + 1; y < start[b + 1]; ++y) {
                    const TEdges &p = rects[members[x]], &q = rects[members[y]];
                    if (overlapStrictly(p, q) && columns.of(std::max(p.Left, q.Left)) == col &&
                        rows.of(std::max(p.Top, q.Top)) == row) {
                        pairs.emplace_back(members[x], members[y]);
                        pairs.emplace_back(members[y], members[x]);
                    }
                }
        }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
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
