/*
 * Builds a paint's plan in steps that must run in order: startPlan sizes every vector once,
 * shareAgain fixes the shares, planPart fills each part of Shown and sorts its rows into shares,
 * and planAgain, run per share only after every part is done, marks rows drawn again alike. Parts
 * and shares touch disjoint slots of Shown, ShareRows and Again, so threads can each take parts,
 * then shares. planAllParts does all of it on one thread.
 */
#include "editor/model/paint_plan.h"

#include "editor/model/item.h"
#include "editor/model/paint_cells.h"
#include "editor/model/paint_items.h"

#include <algorithm>
#include <array>

namespace {

// All that an item's hatch, outline, grid lines and LEDs depend on in one
// paint, besides the paint's own values.
struct OtherItemLook
{
    // The fifteen values, the selection flag among them as 0 or 1, compared whole by the defaulted
    // ==.
    std::array<int32_t, 15> Fields;
    bool operator==(const OtherItemLook &) const = default;
};

OtherItemLook lookOf(const TItem &item, bool selected)
{
    return {{item.X1, item.Y1, item.X2, item.Y2, item.W, item.H, item.Count, item.Sub, item.LEDs, item.ItemLED,
             item.LedX, item.LedY, item.LedW, item.LedH, selected}};
}

uint64_t hashOf(const OtherItemLook &look)
{
    // Folds each field in by xor and multiply, then mixes the bits, so both halves of the result
    // depend on every field; the upper half picks the share, the lower the slot.
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (int32_t v : look.Fields)
        h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}

}  // namespace

void shareAgain(PaintPlan &plan, size_t shares)
{
    plan.Shares = shares;
    // Clears every part's share lists, so it must come before any planPart.
    plan.ShareRows.assign(plan.parts() * shares, {});
}

void planAgain(PaintPlan &plan, size_t k)
{
    const TPaintInput &in = plan.In;
    size_t count = 0;
    for (size_t part = 0; part < plan.parts(); ++part)
        count += plan.ShareRows[part * plan.Shares + k].size();
    auto lookAt = [&](int32_t i) {
        const TPaintRow &row = in.Rows[plan.Shown[i].Index];
        return lookOf(*row.Item, row.Selected);
    };
    // The looks met so far, going back from the last row: for each, where
    // in Shown it was met first, open addressed by hash; -1 is free. Looks
    // are compared whole only where their hashes agree.
    size_t capacity = 16;
    // A power of two at least twice the rows, so masking gives a slot and the table stays at most
    // half full, which ends every probe; 20 rows gives 64 slots.
    while (capacity < 2 * count)
        capacity *= 2;
    std::vector<int32_t> met(capacity, -1);
    // Walking back from the last row, the first row met of a look is its last in paint order; each
    // earlier row of that look then finds it and is marked.
    for (size_t part = plan.parts(); part-- > 0;) {
        const std::vector<int32_t> &rows = plan.ShareRows[part * plan.Shares + k];
        for (auto at = rows.rbegin(); at != rows.rend(); ++at) {
            const int32_t i = *at;
            const uint64_t look = plan.Shown[i].Look;
            for (size_t slot = look & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
                if (met[slot] < 0) {
                    met[slot] = i;
                    break;
                }
                if (plan.Shown[met[slot]].Look == look && lookAt(met[slot]) == lookAt(i)) {
                    plan.Again[i] = 1;
                    break;
                }
            }
        }
    }
}

bool isShownRow(const TPaintInput &in, int32_t i)
{
    const TPaintRow &row = in.Rows[i];
    // With the preview on, every checked drawable row is shown; otherwise only selected ones and
    // the current one.
    return row.Checked && (in.Preview || row.Selected || i == in.ItemIndex) && isDrawable(*row.Item);
}

PaintPlan startPlan(const TPaintInput &in, const TPaintResult &f, int64_t gridH)
{
    PaintPlan plan{in, f, gridH, nullptr, {}, {}};
    const int32_t rowCount = static_cast<int32_t>(in.Rows.size());
    if (in.ItemIndex >= 0 && in.ItemIndex < rowCount && in.Rows[in.ItemIndex].Checked &&
        isDrawable(*in.Rows[in.ItemIndex].Item))
        plan.Current = in.Rows[in.ItemIndex].Item;
    // While drawing, Shown stays empty and parts() is zero, so nothing is planned.
    if (!in.Drawing && rowCount > 0) {
        plan.Shown.resize(static_cast<size_t>(rowCount));
        plan.Again.resize(static_cast<size_t>(rowCount));
        // One part per kPlanPart rows, rounded up: 8193 rows make two.
        plan.ShownCount.resize(static_cast<size_t>((rowCount - 1) / PaintPlan::kPlanPart + 1));
        shareAgain(plan, 1);
    }
    return plan;
}

void planPart(PaintPlan &plan, size_t k)
{
    const TPaintInput &in = plan.In;
    const TPaintResult &f = plan.F;
    const int32_t begin = static_cast<int32_t>(k) * PaintPlan::kPlanPart;
    const int32_t end =
        static_cast<int32_t>(std::min<int64_t>(in.Rows.size(), int64_t(begin) + PaintPlan::kPlanPart));
    PaintPlan::ShownRow *const shown = plan.Shown.data() + begin;
    int32_t count = 0;
    for (int32_t i = begin; i < end; ++i) {
        if (!isShownRow(in, i))
            continue;
        const TItem &item = *in.Rows[i].Item;
        const TEdges r = itemPixelRect(item, f.ScaleX, f.ScaleY);
        const auto [first, last] = rowReach(item, r, f);
        const uint64_t look = hashOf(lookOf(item, in.Rows[i].Selected));
        shown[count] = {i, r, first, last, look, ledsWithin(item, r, f)};
        // A look's share: its hash's upper half scaled to the shares.
        if (i != in.ItemIndex)
            plan.ShareRows[k * plan.Shares + (((look >> 32) * plan.Shares) >> 32)].push_back(begin + count);
        ++count;
    }
    plan.ShownCount[k] = count;
}

void planAllParts(PaintPlan &plan)
{
    for (size_t k = 0; k < plan.parts(); ++k)
        planPart(plan, k);
    for (size_t k = 0; k < plan.Shares; ++k)
        planAgain(plan, k);
}
