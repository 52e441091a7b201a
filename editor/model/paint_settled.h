#pragma once

// What the overlap warnings and the rows of a band keep of the pixels that
// later ones wrote opaquely (paint_warnings.cpp, paint_hidden.cpp).

#include "editor/model/paint_canvas.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <utility>
#ifdef PELLIX_CHECKED_PIXELS
#include <cstdio>
#include <cstdlib>
#endif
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

    // A rectangle of 64-bit edges (L, T, R, B), covering L .. R - 1 and
    // T .. B - 1, as a QRect, its far edges moved to just outside the
    // area: what lies in the area stays the same, with room for a pen that
    // straddles an edge.
    QRect near(int64_t l, int64_t t, int64_t r, int64_t b) const
    {
        constexpr int64_t kRoom = 16;
        auto clampTo = [](int64_t v, int64_t lo, int64_t hi) { return static_cast<int>(std::clamp(v, lo, hi)); };
        const int64_t left = int64_t(area_.left()) - kRoom, right = int64_t(area_.right()) + kRoom;
        const int64_t top = int64_t(area_.top()) - kRoom, bottom = int64_t(area_.bottom()) + kRoom;
        return QRect(QPoint(clampTo(l, left, right), clampTo(t, top, bottom)),
                     QPoint(clampTo(r - 1, left - 1, right), clampTo(b - 1, top - 1, bottom)));
    }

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

    // Whether every pixel of R that Mask(y) selects in each word of row y
    // is settled.
    template <typename Mask>
    bool allOfRows(const QRect &r, Mask mask) const
    {
        const QRect in = r & area_;
        if (in.isEmpty())
            return true;
        const Words w = wordsOf(in);
        for (int y = in.top(); y <= in.bottom(); ++y)
            if (open(rowOf(y), w, mask(y)))
                return false;
        return true;
    }

    bool all(const QRect &r) const
    {
        return allOfRows(r, [](int) { return ~uint64_t(0); });
    }

    // The smallest rectangle that holds every pixel of R that Mask(y)
    // selects in each word of row y and that is not settled; an empty one
    // when there is none.
    template <typename Mask>
    QRect unsettled(const QRect &r, Mask mask) const
    {
        const QRect in = r & area_;
        if (in.isEmpty())
            return {};
        const Words w = wordsOf(in);
        int top = -1, bottom = -1, left = INT_MAX, right = -1;  // left and right: from the area's left edge
        for (int y = in.top(); y <= in.bottom(); ++y) {
            const uint64_t *row = rowOf(y);
            const uint64_t m = mask(y);
            bool any = false;
            for (int k = w.K0; k <= w.K1; ++k) {
                uint64_t open = ~row[k] & m;
                if (k == w.K0)
                    open &= w.First;
                if (k == w.K1)
                    open &= w.Last;
                if (!open)
                    continue;
                any = true;
                left = std::min(left, 64 * k + __builtin_ctzll(open));
                right = std::max(right, 64 * k + 63 - __builtin_clzll(open));
            }
            if (any) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        if (top < 0)
            return {};
        return QRect(QPoint(area_.left() + left, top), QPoint(area_.left() + right, bottom));
    }

    QRect unsettled(const QRect &r) const
    {
        return unsettled(r, [](int) { return ~uint64_t(0); });
    }

    // Whether the pixels Left to Right of row Y are all settled; what
    // lies out of the area counts as settled.
    bool allSpan(int y, int left, int right) const
    {
        if (!clipSpan(y, left, right))
            return true;
        return !open(rowOf(y), wordsOf(left, right), ~uint64_t(0));
    }

    // The smallest rectangle that holds the pixels of column X, rows Top
    // to Bottom, that lie in the area and are not settled.
    QRect unsettledColumn(int x, int top, int bottom) const
    {
        if (x < area_.left() || x > area_.right())
            return {};
        const int k = (x - area_.left()) / 64;
        const uint64_t bit = uint64_t(1) << ((x - area_.left()) % 64);
        int first = -1, last = -1;
        for (int y = std::max(top, area_.top()); y <= std::min(bottom, area_.bottom()); ++y)
            if (!(rowOf(y)[k] & bit)) {
                if (first < 0)
                    first = y;
                last = y;
            }
        return first < 0 ? QRect() : QRect(QPoint(x, first), QPoint(x, last));
    }

    // Settles the pixels of column X, rows Top to Bottom, that lie in the
    // area.
    void setColumn(int x, int top, int bottom)
    {
        if (x < area_.left() || x > area_.right())
            return;
        const int k = (x - area_.left()) / 64;
        const uint64_t bit = uint64_t(1) << ((x - area_.left()) % 64);
        for (int y = std::max(top, area_.top()); y <= std::min(bottom, area_.bottom()); ++y)
            rowOf(y)[k] |= bit;
    }

    // Settles the pixels Left to Right of row Y, where they lie in the area.
    void setSpan(int y, int left, int right)
    {
        if (!clipSpan(y, left, right))
            return;
        settle(rowOf(y), wordsOf(left, right), ~uint64_t(0));
    }

    // Settles the pixels of R that Mask(y) selects in every word.
    template <typename Mask>
    void set(const QRect &r, Mask mask)
    {
        const QRect in = r & area_;
        if (in.isEmpty())
            return;
        const Words w = wordsOf(in);
        for (int y = in.top(); y <= in.bottom(); ++y)
            settle(rowOf(y), w, mask(y));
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
    // The words of a row that a span of the area covers, and the bits of
    // the first and the last of them that it covers.
    struct Words
    {
        int K0, K1;
        uint64_t First, Last;
    };
    Words wordsOf(int left, int right) const
    {
        const int a = left - area_.left(), b = right - area_.left();
#ifdef PELLIX_CHECKED_PIXELS
        if (a < 0 || a > b || b >= area_.width())
            stop("columns", left, right);
#endif
        return {a / 64, b / 64, ~uint64_t(0) << (a % 64), ~uint64_t(0) >> (63 - b % 64)};
    }
    Words wordsOf(const QRect &in) const { return wordsOf(in.left(), in.right()); }

    // The bits of M, in the words W of Row, that are not settled.
    static uint64_t open(const uint64_t *row, const Words &w, uint64_t m)
    {
        if (w.K0 == w.K1)
            return ~row[w.K0] & m & w.First & w.Last;
        uint64_t missing = (~row[w.K0] & m & w.First) | (~row[w.K1] & m & w.Last);
        for (int k = w.K0 + 1; k < w.K1; ++k)
            missing |= ~row[k] & m;
        return missing;
    }
    // Settles the bits of M in the words W of Row.
    static void settle(uint64_t *row, const Words &w, uint64_t m)
    {
        if (w.K0 == w.K1) {
            row[w.K0] |= m & w.First & w.Last;
            return;
        }
        row[w.K0] |= m & w.First;
        for (int k = w.K0 + 1; k < w.K1; ++k)
            row[k] |= m;
        row[w.K1] |= m & w.Last;
    }

    // Clips a span of row Y to the area: false when nothing of it is left.
    bool clipSpan(int y, int &left, int &right) const
    {
        if (y < area_.top() || y > area_.bottom())
            return false;
        left = std::max(left, area_.left());
        right = std::min(right, area_.right());
        return left <= right;
    }

    // Row Y's words. In the checked builds, as for the pixels of an image
    // (ImageRows), a row or columns out of the area stop the program.
    const uint64_t *rowOf(int y) const
    {
#ifdef PELLIX_CHECKED_PIXELS
        if (y < area_.top() || y > area_.bottom())
            stop("row", y, y);
#endif
        return bits_.data() + static_cast<size_t>(y - area_.top()) * words_;
    }
    uint64_t *rowOf(int y) { return const_cast<uint64_t *>(std::as_const(*this).rowOf(y)); }

#ifdef PELLIX_CHECKED_PIXELS
    [[noreturn]] void stop(const char *what, int first, int last) const
    {
        std::fprintf(stderr, "settled pixels: %s %d to %d out of the area (%d, %d) %d x %d\n", what, first, last,
                     area_.left(), area_.top(), area_.width(), area_.height());
        std::abort();
    }
#endif

    QRect area_;
    int words_;
    std::vector<uint64_t> bits_;
    QPoint hatchOrigin_;
    std::array<uint64_t, kHatchPeriod> hatchWords_{};
};
