#include "editor/model/paint_hidden.h"

#include "editor/model/item.h"
#include "editor/model/paint_colors.h"
#include "editor/model/paint_items.h"
#include "editor/model/paint_settled.h"

#include <algorithm>
#include <array>

// On a skin of many items that overlap, each draws its hatch, outline,
// grid lines, LEDs and name over those before it, and only the last few
// layers show. So a band first goes through its rows from the last one,
// keeping one bit a pixel of its sight: set once a later row has written
// the pixel opaquely (its outline, its hatch's lines, its LEDs, the opaque
// pixels of its name). Of each row, its item and its name are each drawn
// only within the smallest rectangle that holds the pixels they write and
// no later row settled, and not at all when there are none: what is left
// out changes no pixel, as the last opaque write of each pixel is kept and
// every blend after it. A row is looked at only within the smallest
// rectangle around it that holds pixels not yet settled, which on a
// crowded skin soon is small or empty.

namespace {

// Below this many rows a band draws them all: looking costs more than
// it saves.
constexpr size_t kLeastRowsLooked = 64;

// Rows are looked at in steps of this many; after each, looking goes on
// only while at least one row in this many of those looked at was found
// to show in part or not at all: on a skin of items stacked alike, names
// blend over one another and hide little.
constexpr size_t kLookStep = 256;
constexpr size_t kWorthLooking = 8;

class Cover
{
public:
    Cover(Canvas &canvas, const Hatch &hatch, const TPaintResult &f)
        : canvas_(canvas), settled_(canvas.visible(), canvas.brushOrigin(), hatch), f_(f)
    {
        useGridLinePen(canvas);
    }

    // The pixels around the item's pixel rectangle R that the row draws
    // into, LEDs that reach out of R aside: R, and the outline around it
    // when it draws its item. A name shows only inside R.
    QRect reach(const TEdges &r, bool drawsItem) const
    {
        const int64_t out = drawsItem ? (kItemPen - 1) / 2 : 0;
        return settled_.near(int64_t(r.Left) - out, int64_t(r.Top) - out, int64_t(r.Right) + out,
                             int64_t(r.Bottom) + out);
    }

    // The smallest rectangle that holds every pixel of R not settled.
    QRect unsettled(const QRect &r) const { return settled_.unsettled(r); }

    // Whether every pixel of R is settled.
    bool settled(const QRect &r) const { return settled_.all(r); }

    const QRect &area() const { return settled_.area(); }

    // The part of the pixel rectangle R in sight.
    QRect inSight(const TEdges &r) const { return settled_.near(r.Left, r.Top, r.Right, r.Bottom) & settled_.area(); }

    // The smallest rectangle that holds every pixel not settled that the
    // item with pixel rectangle R draws within Within (its hatch, outline,
    // grid lines and LEDs), settling what it writes opaquely there when
    // there is any. A dash settles its pixels as soon as it is found open:
    // a later part of the item then finds them settled, but the dash has
    // counted them already. The rectangles wait for the end, all settled
    // together, as settling a rectangle finds the tiles it makes whole.
    QRect claimItem(const TItem &item, const TEdges &r, const QRect &within)
    {
        const QRect box = settled_.near(r.Left, r.Top, r.Right, r.Bottom);
        auto hatch = [&](int y) { return settled_.hatchWord(y); };
        const QRect hatched = Settled::meet(box, within);
        QRect open = settled_.unsettled(hatched, hatch);
        const std::array<QRect, 4> bands = outline(box);
        for (const QRect &band : bands)
            if (band.height() > 0)
                open |= settled_.unsettled(Settled::meet(band, within));
        solids_.clear();
        forItemMarks(
            item, r, f_, within,
            [&](const GridLine &line) {
                forDashes(
                    line, within,
                    [&](int y, int left, int right, auto mask, bool written) {
                        const QRect found = settled_.unsettledSpan(y, left, right, mask);
                        open |= found;
                        if (written && !found.isNull())
                            settled_.setSpan(y, left, right, mask);
                    },
                    [&](int x, int top, int bottom, bool written) {
                        const QRect found = settled_.unsettledColumn(x, top, bottom);
                        open |= found;
                        if (written && !found.isNull())
                            settled_.setColumn(x, top, bottom);
                    });
            },
            [&](const QRect &area, bool solid) {
                // A solid area lies within the area around it given first.
                if (solid)
                    solids_.push_back(area & within);
                else
                    open |= settled_.unsettled(Settled::meet(area, within));
            });
        if (open.isNull())
            return open;
        settled_.set(hatched, hatch);
        for (const QRect &band : bands)
            if (band.height() > 0)
                settled_.set(band & within);
        for (const QRect &solid : solids_)
            settled_.set(solid);
        return open;
    }

    // The same of a name: of its masks' runs that are not settled, or of
    // its clip when the painter draws it.
    QRect nameUnsettled(const PlacedName &name, const QRect &within) const
    {
        const QRect clip = name.Clip & within;
        if (!blendsStraight(canvas_, name))
            return settled_.unsettled(clip);
        QRect open;
        const QRect in = clip & settled_.area();
        QRect masks;
        for (const PixelRuns &layer : name.Name->Masks->Layers)
            masks |= QRect(name.At + layer.Origin, layer.Size);
        if (settled_.all(masks & in))
            return open;
        for (const PixelRuns &layer : name.Name->Masks->Layers) {
            const QPoint at = name.At + layer.Origin;
            if (settled_.all(QRect(at, layer.Size) & in))
                continue;
            for (auto run = rowsFrom(layer.Runs, in.top() - at.y()); run != layer.Runs.end(); ++run) {
                const int y = at.y() + run->Y;
                if (y > in.bottom())
                    break;
                const int left = std::max(at.x() + run->First, clip.left());
                const int right = std::min(at.x() + run->Last, clip.right());
                if (left <= right && !settled_.allSpan(y, left, right))
                    open |= QRect(QPoint(left, y), QPoint(right, y));
            }
        }
        return open;
    }

    void settleName(const PlacedName &name, const QRect &within)
    {
        if (!blendsStraight(canvas_, name))
            return;
        const NameMasks &masks = *name.Name->Masks;
        const QPoint at = name.At + masks.Layers.front().Origin;
        const QRect in = name.Clip & within & settled_.area();
        for (auto run = rowsFrom(masks.OpaqueRuns, in.top() - at.y()); run != masks.OpaqueRuns.end(); ++run) {
            const int y = at.y() + run->Y;
            if (y > in.bottom())
                break;
            settled_.setSpan(y, std::max(at.x() + run->First, in.left()), std::min(at.x() + run->Last, in.right()));
        }
    }

private:
    // Span(y, left, right, mask, written) and Column(x, top, bottom,
    // written) for the pixels that the grid line draws, as far as they lie
    // in the area and within Within: its dashes, written, where the canvas
    // writes them straight into the image, else every pixel that the
    // painter's stroke may reach, none of them written for certain. A span
    // holds the pixels that Mask(k) selects in the area's word k.
    template <typename Span, typename Column>
    void forDashes(const GridLine &line, const QRect &within, Span span, Column column) const
    {
        const QRect area = within & settled_.area();
        if (area.isEmpty())
            return;
        int n = 0;
        const std::vector<std::pair<int, int>> *dashes = canvas_.directDashes(line.X, line.Y, line.Length,
                                                                             line.Horizontal, n);
        auto clamped = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
        if (!dashes) {
            const int64_t reach = std::max<int64_t>(line.Length, 1) + 1;
            const int64_t along = line.Horizontal ? line.X : line.Y;
            const QRect box = line.Horizontal ? QRect(QPoint(clamped(along - 1), clamped(line.Y)),
                                                      QPoint(clamped(along + reach - 1), clamped(line.Y)))
                                              : QRect(QPoint(clamped(line.X), clamped(along - 1)),
                                                      QPoint(clamped(line.X), clamped(along + reach - 1)));
            const QRect in = box & area;
            if (in.isEmpty())
                return;
            if (line.Horizontal)
                span(in.top(), in.left(), in.right(), [](int) { return ~uint64_t(0); }, false);
            else
                column(in.left(), in.top(), in.bottom(), false);
            return;
        }
        const int x = static_cast<int>(line.X), y = static_cast<int>(line.Y);
        const int along = line.Horizontal ? x : y;
        const int from = std::max(0, (line.Horizontal ? area.left() : area.top()) - along);
        const int to = std::min(n - 1, (line.Horizontal ? area.right() : area.bottom()) - along);
        if (line.Horizontal ? (y < area.top() || y > area.bottom()) : (x < area.left() || x > area.right()))
            return;
        if (from > to || dashes->empty())
            return;
        if (line.Horizontal) {
            const std::vector<uint64_t> &bits = dashBits(*dashes);
            const int64_t start = int64_t(settled_.area().left()) - along;  // word 0's first pixel on the strip
            span(y, along + from, along + to, [&](int k) { return bitsFrom(bits, start + 64 * int64_t(k)); }, true);
            return;
        }
        auto run = std::upper_bound(dashes->begin(), dashes->end(), from,
                                    [](int v, const std::pair<int, int> &r) { return v < r.first + r.second; });
        for (; run != dashes->end() && run->first <= to; ++run)
            column(x, along + std::max(run->first, from), along + std::min(run->first + run->second - 1, to), true);
    }

    // The pixels of a strip of dashes, a bit each from its start.
    const std::vector<uint64_t> &dashBits(const std::vector<std::pair<int, int>> &runs) const
    {
        if (&runs == dashRuns_ && runs.size() == dashRunCount_)
            return dashBits_;
        dashRuns_ = &runs;
        dashRunCount_ = runs.size();
        dashBits_.assign(static_cast<size_t>(runs.back().first + runs.back().second + 63) / 64, 0);
        for (const auto &[first, length] : runs)
            for (int p = first; p < first + length; ++p)
                dashBits_[static_cast<size_t>(p) / 64] |= uint64_t(1) << (p % 64);
        return dashBits_;
    }

    // Bits At to At + 63 of Bits; none before the first or past the last.
    static uint64_t bitsFrom(const std::vector<uint64_t> &bits, int64_t at)
    {
        if (at <= -64 || at >= int64_t(bits.size()) * 64)
            return 0;
        if (at < 0)
            return bits[0] << -at;
        const size_t i = static_cast<size_t>(at) / 64;
        const int shift = static_cast<int>(at % 64);
        uint64_t word = bits[i] >> shift;
        if (shift != 0 && i + 1 < bits.size())
            word |= bits[i + 1] << (64 - shift);
        return word;
    }

    // The first of Runs, in order of their rows Y, whose row is Y or below.
    template <typename Run>
    static typename std::vector<Run>::const_iterator rowsFrom(const std::vector<Run> &runs, int y)
    {
        return std::lower_bound(runs.begin(), runs.end(), y, [](const Run &run, int at) { return run.Y < at; });
    }

    static std::array<QRect, 4> outline(const QRect &box)
    {
        return Canvas::outlineBands(box.left(), box.top(), box.right() + 1, box.bottom() + 1, kItemPen);
    }

    Canvas &canvas_;
    Settled settled_;
    const TPaintResult &f_;
    mutable const std::vector<std::pair<int, int>> *dashRuns_ = nullptr;
    mutable size_t dashRunCount_ = 0;
    mutable std::vector<uint64_t> dashBits_;
    std::vector<QRect> solids_;  // of one item's LEDs, reused
};

// Whether the hatches of selected and unselected rows set the same pixels,
// opaquely, as the settled pixels take them to.
bool hatchesAlike(Canvas &canvas)
{
    const Hatch &selected = canvas.hatch(CanvasColor::Yellow), &other = canvas.hatch(CanvasColor::Red);
    return selected.Opaque && other.Opaque && selected.Columns == other.Columns;
}

}  // namespace

BandRows hiddenRows(Canvas &canvas, NameCache &names, const PaintPlan &plan, const std::vector<int32_t> &rows)
{
    BandRows band;
    if (rows.size() < kLeastRowsLooked || !canvas.exact() || !canvas.view().Image || canvas.visible().isEmpty() ||
        !hatchesAlike(canvas))
        return band;
    const TPaintInput &in = plan.In;
    const QRect &visible = canvas.visible();
    band.Looked = true;
    band.From = 0;
    Cover cover(canvas, canvas.hatch(CanvasColor::Yellow), plan.F);
    size_t looked = 0, gained = 0;
    for (size_t k = rows.size(); k-- > 0; ++looked) {
        if (looked % kLookStep == 0 && looked > 0 && gained * kWorthLooking < looked) {
            band.From = k + 1;
            break;
        }
        const PaintPlan::ShownRow &shown = plan.Shown[rows[k]];
        if (shown.Last < visible.top() || shown.First > visible.bottom()) {
            ++gained;
            continue;
        }
        const bool drawsItem = shown.Index != in.ItemIndex && !plan.Again[rows[k]];
        // Every pixel the row draws lies in its reach but for LEDs that
        // reach out of it; what it draws there outside Open is settled.
        const QRect open = cover.unsettled(cover.reach(shown.Rect, drawsItem));
        const bool ledsOut = drawsItem && !shown.LedsWithin;
        if (open.isEmpty() && !ledsOut) {
            ++gained;
            continue;
        }
        const TItem &item = *in.Rows[shown.Index].Item;
        const QRect marks = ledsOut ? cover.area() : open;
        BandRows::Row row;
        row.K = k;
        if (in.PreviewText && !open.isEmpty())
            row.Name = locateName(canvas, names, item, shown.Rect);
        // The name is drawn over the item: it is looked at before the item
        // settles what it writes. A name's masks are needed only where it
        // may change a pixel.
        if (row.Name.Name && !cover.settled(row.Name.Clip & open)) {
            findMasks(canvas, names, row.Name);
            row.NameBox = cover.nameUnsettled(row.Name, open);
        }
        if (drawsItem)
            row.ItemBox = cover.claimItem(item, shown.Rect, marks);
        // Left out, or drawn over less than half its rectangle in sight.
        const QRect drawn = row.ItemBox | row.NameBox;
        const QRect whole = cover.inSight(shown.Rect);
        if (int64_t(drawn.width()) * drawn.height() * 2 < int64_t(whole.width()) * whole.height())
            ++gained;
        if (!drawn.isNull())
            band.Drawn.push_back(row);
        // What a name writes where nothing is left to settle settles
        // nothing more.
        if (!row.NameBox.isNull())
            cover.settleName(row.Name, open);
    }
    return band;
}
