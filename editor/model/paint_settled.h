#pragma once

// What the overlap warnings keep of the pixels that later warnings wrote
// opaquely (paint_warnings.cpp).

#include "editor/model/paint_canvas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <QPoint>
#include <QRect>

// Pixels of an area whose value nothing drawn before can change any more,
// as one bit a pixel, row by row, 64 pixels a word from the area's left
// edge; with the pixels of the diagonal cross hatch laid out from an origin
// at hand.
class Settled
{
public:
    Settled(const QRect &area, QPoint hatchOrigin, const Hatch &hatch)
        : area_(area), words_((area.width() + 63) / 64),
          bits_(static_cast<size_t>(words_) * static_cast<size_t>(std::max(0, area.height())), 0),
          hatchOrigin_(hatchOrigin)
    {
        // A word starts a whole number of periods from the area's left
        // edge, so the hatch's bits are alike in every word of a row.
        for (int phase = 0; phase < kHatchPeriod; ++phase) {
            uint64_t word = 0;
            for (int j = 0; j < 64; ++j)
                for (int column : hatch.Columns[phase])
                    if (hatchPhase(area.left() + j - hatchOrigin.x()) == column)
                        word |= uint64_t(1) << j;
            hatchWords_[phase] = word;
        }
    }

    const QRect &area() const { return area_; }

    // The hatch's pixels in row Y.
    uint64_t hatchWord(int y) const { return hatchWords_[hatchPhase(y - hatchOrigin_.y())]; }

    // Whether every pixel of R that Mask(y, word) selects is settled.
    template <typename Mask>
    bool all(const QRect &r, Mask mask) const
    {
        const QRect in = r & area_;
        if (in.isEmpty())
            return true;
        const int k0 = (in.left() - area_.left()) / 64, k1 = (in.right() - area_.left()) / 64;
        for (int y = in.top(); y <= in.bottom(); ++y) {
            const uint64_t *row = rowOf(y);
            for (int k = k0; k <= k1; ++k) {
                const uint64_t wanted = mask(y, k) & span(k, in.left(), in.right());
                if ((row[k] & wanted) != wanted)
                    return false;
            }
        }
        return true;
    }

    bool all(const QRect &r) const
    {
        return all(r, [](int, int) { return ~uint64_t(0); });
    }

    // Settles the pixels of R that Mask(y) selects in every word.
    template <typename Mask>
    void set(const QRect &r, Mask mask)
    {
        const QRect in = r & area_;
        if (in.isEmpty())
            return;
        const int k0 = (in.left() - area_.left()) / 64, k1 = (in.right() - area_.left()) / 64;
        for (int y = in.top(); y <= in.bottom(); ++y) {
            uint64_t *row = rowOf(y);
            const uint64_t m = mask(y);
            for (int k = k0; k <= k1; ++k)
                row[k] |= m & span(k, in.left(), in.right());
        }
    }

    void set(const QRect &r)
    {
        set(r, [](int) { return ~uint64_t(0); });
    }

    // The bits of word K for the pixels Left to Right.
    uint64_t span(int k, int left, int right) const
    {
        const int first = std::max(left - area_.left() - 64 * k, 0);
        const int last = std::min(right - area_.left() - 64 * k, 63);
        if (first > last)
            return 0;
        const uint64_t upTo = last == 63 ? ~uint64_t(0) : (uint64_t(1) << (last + 1)) - 1;
        return upTo & ~((uint64_t(1) << first) - 1);
    }

private:
    const uint64_t *rowOf(int y) const { return bits_.data() + static_cast<size_t>(y - area_.top()) * words_; }
    uint64_t *rowOf(int y) { return bits_.data() + static_cast<size_t>(y - area_.top()) * words_; }

    QRect area_;
    int words_;
    std::vector<uint64_t> bits_;
    QPoint hatchOrigin_;
    std::array<uint64_t, kHatchPeriod> hatchWords_{};
};
