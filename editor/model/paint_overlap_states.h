#pragma once

// What the overlap warnings know of each overlap they meet
// (paint_warnings.cpp).

#include "editor/model/paint_geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A run of pixels in a row of the stretched mark.
struct MarkRun
{
    int Y, First, Last;
};

// Of a stretched mark, the runs of the pixels it draws (not clear) and of
// those it draws opaquely.
struct MarkRuns
{
    std::vector<MarkRun> Drawn, Opaque;
};

// What is known of the warning over one overlap: met again and again, in
// pairs of items that overlap alike.
struct OverlapState
{
    bool MarkSettled = false;         // its mark touches settled pixels only
    bool OpaqueSettled = false;       // its mark's opaque pixels are settled
    int32_t Unsettled = 0;            // the run of its mark found unsettled last
    const MarkRuns *Runs = nullptr;   // its mark's runs, when it draws in sight
    uint32_t Id = 0;                  // in the order met
};

// Overlaps and their states, open addressed: asked millions of times a
// paint.
class OverlapStates
{
public:
    // The state of O, and whether it was met before.
    std::pair<OverlapState *, bool> find(const TEdges &o)
    {
        if (2 * (met_.size() + 1) > slots_.size())
            grow();
        Slot &slot = slotOf(o);
        if (slot.Used)
            return {&slot.State, true};
        slot = {o, {}, true};
        slot.State.Id = static_cast<uint32_t>(met_.size());
        met_.push_back(o);
        return {&slot.State, false};
    }

    // The overlap met as Id.
    const TEdges &operator[](uint32_t id) const { return met_[id]; }

private:
    struct Slot
    {
        TEdges Key;
        OverlapState State;
        bool Used = false;
    };

    static size_t hash(const TEdges &e)
    {
        uint64_t h = (uint64_t(uint32_t(e.Left)) << 32 | uint32_t(e.Top)) * 0x9e3779b97f4a7c15ull;
        h ^= (uint64_t(uint32_t(e.Right)) << 32 | uint32_t(e.Bottom)) * 0xff51afd7ed558ccdull;
        return static_cast<size_t>(h ^ (h >> 29));
    }

    // The slot of O, or the free one where it would go.
    Slot &slotOf(const TEdges &o)
    {
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash(o) & mask;; i = (i + 1) & mask)
            if (!slots_[i].Used || slots_[i].Key == o)
                return slots_[i];
    }

    void grow()
    {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<size_t>(64, 2 * old.size()), Slot{});
        for (const Slot &slot : old)
            if (slot.Used)
                slotOf(slot.Key) = slot;
    }

    std::vector<Slot> slots_;
    std::vector<TEdges> met_;  // by id
};
