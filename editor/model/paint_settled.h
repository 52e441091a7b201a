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
          tileWords_((words_ + 63) / 64),
          whole_(static_cast<size_t>(tileWords_) * static_cast<size_t>((std::max(0, area.height()) + kTileRows - 1) /
                                                                      kTileRows),
                 0),
          hatchOrigin_(hatchOrigin)
    {
        // The bits past the area's right edge count as settled, so that
        // the tiles along that edge can be whole; nothing asks for them.
        if (area.width() % 64 != 0)
            for (size_t at = static_cast<size_t>(words_) - 1; at < bits_.size(); at += static_cast<size_t>(words_))
                bits_[at] = ~uint64_t(0) << (area.width() % 64);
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

    // R & S as QRect gives it (null when either is; a rectangle of negative
    // width or height taken as its normalized one), worked out inline: the
    // paint's hottest path asks for it at every row.
    static QRect meet(const QRect &r, const QRect &s)
    {
        if (r.isNull() || s.isNull())
            return {};
        auto normal = [](int first, int last) {
            return last < first - 1 ? std::pair{last + 1, first - 1} : std::pair{first, last};
        };
        const auto [l1, r1] = normal(r.left(), r.right());
        const auto [l2, r2] = normal(s.left(), s.right());
        if (l1 > r2 || l2 > r1)
            return {};
        const auto [t1, b1] = normal(r.top(), r.bottom());
        const auto [t2, b2] = normal(s.top(), s.bottom());
        if (t1 > b2 || t2 > b1)
            return {};
        return QRect(QPoint(std::max(l1, l2), std::max(t1, t2)), QPoint(std::min(r1, r2), std::min(b1, b2)));
    }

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
        return !forOpenWords(meet(r, area_), [&](int k, const uint64_t *word, int first, int last, uint64_t edges) {
            for (int y = first; y <= last; ++y, word += words_)
                if (~*word & edges & mask(y, k))
                    return true;
            return false;
        });
    }

    // Whether every pixel of R that Mask(y) selects in each word of row y
    // is settled.
    template <typename Mask>
    bool allOfRows(const QRect &r, Mask mask) const
    {
        return all(r, [&](int y, int) { return mask(y); });
    }

    bool all(const QRect &r) const
    {
        return all(r, [](int, int) { return ~uint64_t(0); });
    }

    // The smallest rectangle that holds every pixel of R that Mask(y)
    // selects in each word of row y and that is not settled; an empty one
    // when there is none.
    template <typename Mask>
    QRect unsettled(const QRect &r, Mask mask) const
    {
        int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;  // left and right: from the area's left edge
        forOpenWords(meet(r, area_), [&](int k, const uint64_t *word, int first, int last, uint64_t edges) {
            uint64_t open = 0;
            for (int y = first; y <= last; ++y, word += words_)
                if (const uint64_t bits = ~*word & edges & mask(y)) {
                    open |= bits;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            if (open) {
                left = std::min(left, 64 * k + __builtin_ctzll(open));
                right = std::max(right, 64 * k + 63 - __builtin_clzll(open));
            }
            return false;
        });
        if (right < 0)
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
        return unsettledSpan(y, left, right, [](int) { return ~uint64_t(0); }).isNull();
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

    // The smallest span of the pixels Left to Right of row Y that Mask(k)
    // selects in word k and that are not settled; an empty one when there
    // is none.
    template <typename Mask>
    QRect unsettledSpan(int y, int left, int right, Mask mask) const
    {
        if (!clipSpan(y, left, right))
            return {};
        const Words w = wordsOf(left, right);
        const uint64_t *row = rowOf(y);
        int first = INT_MAX, last = -1;
        for (int k = w.K0; k <= w.K1; ++k) {
            uint64_t open = ~row[k] & mask(k);
            if (k == w.K0)
                open &= w.First;
            if (k == w.K1)
                open &= w.Last;
            if (open) {
                first = std::min(first, 64 * k + __builtin_ctzll(open));
                last = 64 * k + 63 - __builtin_clzll(open);
            }
        }
        if (last < 0)
            return {};
        return QRect(QPoint(area_.left() + first, y), QPoint(area_.left() + last, y));
    }

    // Settles the pixels Left to Right of row Y that Mask(k) selects in
    // word k, where they lie in the area.
    template <typename Mask>
    void setSpan(int y, int left, int right, Mask mask)
    {
        if (!clipSpan(y, left, right))
            return;
        const Words w = wordsOf(left, right);
        uint64_t *row = rowOf(y);
        for (int k = w.K0; k <= w.K1; ++k)
            row[k] |= mask(k) & (k == w.K0 ? w.First : ~uint64_t(0)) & (k == w.K1 ? w.Last : ~uint64_t(0));
    }

    // Settles the pixels Left to Right of row Y, where they lie in the area.
    void setSpan(int y, int left, int right)
    {
        setSpan(y, left, right, [](int) { return ~uint64_t(0); });
    }

    // Settles the pixels of R that Mask(y) selects in every word.
    template <typename Mask>
    void set(const QRect &r, Mask mask)
    {
        const QRect in = meet(r, area_);
        if (in.isEmpty())
            return;
        const Words w = wordsOf(in);
        for (int y = in.top(); y <= in.bottom(); ++y)
            settle(rowOf(y), w, mask(y));
        wholeTiles(in.top(), in.bottom(), w.K0, w.K1);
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
        const auto ua = static_cast<unsigned>(a), ub = static_cast<unsigned>(b);  // neither is negative
        return {static_cast<int>(ua / 64), static_cast<int>(ub / 64), ~uint64_t(0) << (ua % 64),
                ~uint64_t(0) >> (63 - ub % 64)};
    }
    Words wordsOf(const QRect &in) const { return wordsOf(in.left(), in.right()); }

    // The pixels are also kept a tile at a time, a word wide and
    // kTileRows rows high: whole when every pixel of it is settled. What
    // asks for pixels not settled passes over whole tiles: most of the
    // area soon is. A tile is found whole when a rectangle is settled over
    // it, not a span or a column, which come many at a time: a tile not
    // yet found whole is only looked at pixel by pixel.
    static constexpr int kTileRows = 8;

    int tileOf(int y) const { return (y - area_.top()) / kTileRows; }
    bool whole(int t, int k) const
    {
        return (whole_[static_cast<size_t>(t) * tileWords_ + static_cast<unsigned>(k) / 64] >>
                (static_cast<unsigned>(k) % 64)) &
               1;
    }

    // Marks the tiles of words K0 .. K1 that meet rows Top to Bottom whole
    // where they have become so.
    void wholeTiles(int top, int bottom, int k0, int k1)
    {
        for (int t = tileOf(top); t <= tileOf(bottom); ++t) {
            const int first = area_.top() + t * kTileRows, last = std::min(first + kTileRows - 1, area_.bottom());
            for (int k = k0; k <= k1; ++k) {
                if (whole(t, k))
                    continue;
                int y = first;
                while (y <= last && rowOf(y)[k] == ~uint64_t(0))
                    ++y;
                if (y > last)
                    whole_[static_cast<size_t>(t) * tileWords_ + static_cast<unsigned>(k) / 64] |=
                        uint64_t(1) << (static_cast<unsigned>(k) % 64);
            }
        }
    }

    // Visit(k, word, first, last, edges) for each word K of the rows of
    // IN (in the area) that lies in a tile not whole, a tile at a time:
    // Word is row First's, the rows First to Last are Words apart, and
    // Edges are the word's bits within IN. Until Visit returns true;
    // whether it did.
    template <typename Visit>
    bool forOpenWords(const QRect &in, Visit visit) const
    {
        if (in.isEmpty())
            return false;
        const Words w = wordsOf(in);
        for (int t = tileOf(in.top()); t <= tileOf(in.bottom()); ++t) {
            const int first = std::max(in.top(), area_.top() + t * kTileRows);
            const int last = std::min(in.bottom(), area_.top() + t * kTileRows + kTileRows - 1);
            const uint64_t *row = rowOf(first);
            rowOf(last);  // in the checked builds, that it lies in the area
            const uint64_t *whole = whole_.data() + static_cast<size_t>(t) * tileWords_;
            for (int j = w.K0 / 64; j <= w.K1 / 64; ++j) {
                // The words of this tile row's j-th 64 in K0 .. K1 whose
                // tiles are not whole.
                uint64_t todo = ~whole[j];
                if (j == w.K0 / 64)
                    todo &= ~uint64_t(0) << (w.K0 % 64);
                if (j == w.K1 / 64)
                    todo &= ~uint64_t(0) >> (63 - w.K1 % 64);
                for (; todo; todo &= todo - 1) {
                    const int k = 64 * j + __builtin_ctzll(todo);
                    const uint64_t edges = (k == w.K0 ? w.First : ~uint64_t(0)) & (k == w.K1 ? w.Last : ~uint64_t(0));
                    if (visit(k, row + k, first, last, edges))
                        return true;
                }
            }
        }
        return false;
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
    int tileWords_;              // words of whole tiles a row of tiles
    std::vector<uint64_t> whole_;  // a bit a tile, row of tiles by row
    QPoint hatchOrigin_;
    std::array<uint64_t, kHatchPeriod> hatchWords_{};
};
