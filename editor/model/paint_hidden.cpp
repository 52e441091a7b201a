#include "editor/model/paint_hidden.h"

#include "editor/model/item.h"
#include "editor/model/paint_colors.h"
#include "editor/model/paint_items.h"
#include "editor/model/paint_settled.h"

#include <algorithm>

// On a skin of many items that overlap, each draws its hatch, outline,
// grid lines, LEDs and name over those before it, and only the last few
// layers show. So a band first goes through its rows from the last one,
// keeping one bit a pixel of its sight: set once a later row has written
// the pixel opaquely (its outline, its hatch's lines, its LEDs, the opaque
// pixels of its name). Of each row, its item and its name are each drawn
// only within the smallest rectangle that holds the pixels they write and
// no later row settled, and not at all when there are none: what is left
// out changes no pixel, as the last opaque write of each pixel is kept and
// every blend after it.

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

    // Whether every pixel of the item's pixel rectangle R is settled, and,
    // when it draws its item, of the outline around it: all that the row
    // draws but LEDs that reach out of R.
    bool rectangleSettled(const TEdges &r, bool drawsItem) const
    {
        const int64_t out = drawsItem ? (kItemPen - 1) / 2 : 0;
        return settled_.all(settled_.near(int64_t(r.Left) - out, int64_t(r.Top) - out, int64_t(r.Right) + out,
                                          int64_t(r.Bottom) + out));
    }

    // The part of the pixel rectangle R in sight.
    QRect inSight(const TEdges &r) const { return settled_.near(r.Left, r.Top, r.Right, r.Bottom) & settled_.area(); }

    // The smallest rectangle that holds every pixel not settled that the
    // item with pixel rectangle R draws: its hatch, outline, grid lines and
    // LEDs.
    QRect itemUnsettled(const TItem &item, const TEdges &r) const
    {
        const QRect box = settled_.near(r.Left, r.Top, r.Right, r.Bottom);
        QRect open = settled_.unsettled(box, [&](int y) { return settled_.hatchWord(y); });
        for (const QRect &band : outline(box))
            if (band.height() > 0)
                open |= settled_.unsettled(band);
        forItemMarks(
            item, r, f_, settled_.area(),
            [&](const GridLine &line) {
                forDashes(
                    line,
                    [&](int y, int left, int right) {
                        if (!settled_.allSpan(y, left, right))
                            open |= QRect(QPoint(left, y), QPoint(right, y));
                    },
                    [&](int x, int top, int bottom) { open |= settled_.unsettledColumn(x, top, bottom); });
            },
            [&](const QRect &area, bool) { open |= settled_.unsettled(area); });
        return open;
    }

    void settleItem(const TItem &item, const TEdges &r)
    {
        const QRect box = settled_.near(r.Left, r.Top, r.Right, r.Bottom);
        settled_.set(box, [&](int y) { return settled_.hatchWord(y); });
        for (const QRect &band : outline(box))
            if (band.height() > 0)
                settled_.set(band);
        forItemMarks(
            item, r, f_, settled_.area(),
            [&](const GridLine &line) {
                forDashes(
                    line, [&](int y, int left, int right) { settled_.setSpan(y, left, right); },
                    [&](int x, int top, int bottom) { settled_.setColumn(x, top, bottom); }, true);
            },
            [&](const QRect &area, bool solid) {
                if (solid)
                    settled_.set(area);
            });
    }

    // The same of a name: of its masks' runs that are not settled, or of
    // its clip when the painter draws it.
    QRect nameUnsettled(const PlacedName &name) const
    {
        const QRect &clip = name.Clip;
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

    void settleName(const PlacedName &name)
    {
        if (!blendsStraight(canvas_, name))
            return;
        const NameMasks &masks = *name.Name->Masks;
        const QPoint at = name.At + masks.Layers.front().Origin;
        const QRect in = name.Clip & settled_.area();
        for (auto run = rowsFrom(masks.OpaqueRuns, in.top() - at.y()); run != masks.OpaqueRuns.end(); ++run) {
            const int y = at.y() + run->Y;
            if (y > in.bottom())
                break;
            settled_.setSpan(y, std::max(at.x() + run->First, in.left()), std::min(at.x() + run->Last, in.right()));
        }
    }

private:
    // Span(y, left, right) for the spans of pixels that the grid line
    // draws, as far as they lie in the area: its dashes where the canvas
    // writes them straight into the image, else every pixel that the
    // painter's stroke may reach (none of which is written for certain,
    // so none when Written).
    template <typename Span, typename Column>
    void forDashes(const GridLine &line, Span span, Column column, bool written = false) const
    {
        const QRect &area = settled_.area();
        int n = 0;
        const std::vector<std::pair<int, int>> *dashes = canvas_.directDashes(line.X, line.Y, line.Length,
                                                                             line.Horizontal, n);
        auto clamped = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
        if (!dashes) {
            if (written)
                return;
            const int64_t reach = std::max<int64_t>(line.Length, 1) + 1;
            const int64_t along = line.Horizontal ? line.X : line.Y;
            const QRect box = line.Horizontal ? QRect(QPoint(clamped(along - 1), clamped(line.Y)),
                                                      QPoint(clamped(along + reach - 1), clamped(line.Y)))
                                              : QRect(QPoint(clamped(line.X), clamped(along - 1)),
                                                      QPoint(clamped(line.X), clamped(along + reach - 1)));
            const QRect in = box & area;
            if (line.Horizontal)
                span(in.top(), in.left(), in.right());
            else if (!in.isEmpty())
                column(in.left(), in.top(), in.bottom());
            return;
        }
        const int x = static_cast<int>(line.X), y = static_cast<int>(line.Y);
        const int along = line.Horizontal ? x : y;
        const int from = std::max(0, (line.Horizontal ? area.left() : area.top()) - along);
        const int to = std::min(n - 1, (line.Horizontal ? area.right() : area.bottom()) - along);
        if (line.Horizontal ? (y < area.top() || y > area.bottom()) : (x < area.left() || x > area.right()))
            return;
        auto run = std::upper_bound(dashes->begin(), dashes->end(), from,
                                    [](int v, const std::pair<int, int> &r) { return v < r.first + r.second; });
        for (; run != dashes->end() && run->first <= to; ++run) {
            const int first = along + std::max(run->first, from);
            const int last = along + std::min(run->first + run->second - 1, to);
            if (line.Horizontal)
                span(y, first, last);
            else
                column(x, first, last);
        }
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
};

// Whether the hatches of selected and unselected rows set the same pixels,
// opaquely, as the settled pixels take them to.
bool hatchesAlike(Canvas &canvas)
{
    const Hatch &selected = canvas.hatch(CanvasColor::Yellow), &other = canvas.hatch(CanvasColor::Red);
    return selected.Opaque && other.Opaque && selected.Columns == other.Columns;
}

}  // namespace

BandRows hiddenRows(Canvas &canvas, NameCache &names, const PaintPlan &plan, const std::vector<int32_t> &rows,
                    const std::vector<char> &again)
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
        const bool drawsItem = shown.Index != in.ItemIndex && !again[k];
        if (cover.rectangleSettled(shown.Rect, drawsItem) && (!drawsItem || shown.LedsWithin)) {
            ++gained;
            continue;
        }
        const TItem &item = *in.Rows[shown.Index].Item;
        BandRows::Row row;
        row.K = k;
        if (in.PreviewText)
            row.Name = placeName(canvas, names, item, shown.Rect);
        if (drawsItem)
            row.ItemBox = cover.itemUnsettled(item, shown.Rect);
        if (row.Name.Name)
            row.NameBox = cover.nameUnsettled(row.Name);
        // Left out, or drawn over less than half its rectangle in sight.
        const QRect drawn = row.ItemBox | row.NameBox;
        const QRect whole = cover.inSight(shown.Rect);
        if (int64_t(drawn.width()) * drawn.height() * 2 < int64_t(whole.width()) * whole.height())
            ++gained;
        if (!drawn.isNull())
            band.Drawn.push_back(row);
        // What a part writes where nothing is left to settle settles
        // nothing more.
        if (!row.ItemBox.isNull())
            cover.settleItem(item, shown.Rect);
        if (!row.NameBox.isNull())
            cover.settleName(row.Name);
    }
    return band;
}
