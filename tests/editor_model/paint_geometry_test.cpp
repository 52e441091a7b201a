/*
 * Tests the integer geometry behind item painting: half-to-even rounding that saturates at the
 * int32 ends, block and pixel conversion, which items can be drawn and when two overlap, item
 * rectangles, intersection and the centred warning square, an overlap index, the dot size rule and
 * where tab lines start. Rounding and the overlap index are checked against plain references over
 * many seeded random inputs, so any failure repeats from run to run.
 */
#include "editor/model/item.h"
#include "editor/model/paint_geometry.h"
#include "tests/editor_model/paint_test_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace {

TItem itemAt(int x1, int y1, int x2, int y2, int w = 1, int h = 1)
{
    return paintTestItem(x1, y1, x2, y2, w, h);
}

TEST(PaintGeometry, RoundsHalvesToEven)
{
    // Exact halves go to the even neighbour, whatever their sign; anything past a half rounds away
    // from it.
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.500001), 3);
    // Values beyond the int32 range saturate to its ends, and NaN gives 0.
    EXPECT_EQ(roundHalfEven(1e12), INT32_MAX);
    EXPECT_EQ(roundHalfEven(-1e12), INT32_MIN);
    EXPECT_EQ(roundHalfEven(std::nan("")), 0);
    // The quick path gives what the library's rounding gives, on halves,
    // on their neighbours and at the ends of the 32-bit range.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> any(-2147483648.0, 2147483648.0);
    for (int i = 0; i < 200000; ++i) {
        // Half the bases are exact halves, a whole number plus 0.5, and the rest any double in
        // range; each is also tried one ULP either side, scaled down and negated.
        const double base = i < 100000 ? std::floor(any(random) / 4) + 0.5 : any(random);
        for (double v : {base, std::nextafter(base, -1e300), std::nextafter(base, 1e300), base / 1024, -base})
            ASSERT_EQ(roundHalfEven(v), static_cast<int32_t>(std::clamp(std::nearbyint(v), -2147483648.0,
                                                                        2147483647.0)))
                << v;
    }
    // Halves and near-halves at both ends of the range, and the largest double below 0.5, which
    // adding 0.5 and flooring would round up to 1.
    for (double v : {2147483646.5, 2147483646.49, 2147483647.0, -2147483647.5, -2147483646.5, 0.49999999999999994})
        EXPECT_EQ(roundHalfEven(v), static_cast<int32_t>(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0)))
            << v;
    // Blocks times the scale, rounded half to even: 2.5 becomes 2 and 7.5 becomes 8; dividing
    // back, 2.5 and 3.5 become 2 and 4.
    EXPECT_EQ(blockToPixel(1, 2.5), 2);
    EXPECT_EQ(blockToPixel(3, 2.5), 8);
    EXPECT_EQ(pixelToBlock(5, 2.0), 2);
    EXPECT_EQ(pixelToBlock(7, 2.0), 4);
}

TEST(PaintGeometry, DrawableItemsAndStrictOverlap)
{
    // A W or H of zero, equal x edges or inverted y edges each make an item undrawable.
    EXPECT_TRUE(isDrawable(itemAt(0, 0, 1, 1)));
    EXPECT_FALSE(isDrawable(itemAt(0, 0, 1, 1, 0, 1)));
    EXPECT_FALSE(isDrawable(itemAt(0, 0, 1, 1, 1, 0)));
    EXPECT_FALSE(isDrawable(itemAt(2, 0, 2, 1)));
    EXPECT_FALSE(isDrawable(itemAt(0, 3, 1, 2)));

    const TItem a = itemAt(0, 0, 10, 10);
    // Overlap needs shared area and holds from either side; touching edges or corners do not
    // count.
    EXPECT_TRUE(itemsOverlap(a, itemAt(9, 9, 20, 20)));
    EXPECT_TRUE(itemsOverlap(itemAt(9, 9, 20, 20), a));
    EXPECT_TRUE(itemsOverlap(a, itemAt(2, 2, 3, 3)));   // inside
    EXPECT_FALSE(itemsOverlap(a, itemAt(10, 0, 20, 10)));  // shares an edge
    EXPECT_FALSE(itemsOverlap(a, itemAt(10, 10, 20, 20)));  // shares a corner
    EXPECT_FALSE(itemsOverlap(a, itemAt(0, 10, 10, 20)));
}

TEST(PaintGeometry, ItemAndCurrentFrameRectangles)
{
    const TItem item = itemAt(1, 2, 3, 5);
    // Columns 1 and 3 times 2.5 give 2.5 and 7.5, rounded to even as 2 and 8; rows times 10 are
    // exact.
    EXPECT_EQ(itemPixelRect(item, 2.5, 10), (TEdges{2, 20, 8, 50}));
    // One pixel in at the left and top, rounded after adding.
    EXPECT_EQ(currentItemFrame(item, 2.5, 10), (TEdges{4, 21, 8, 50}));
}

TEST(PaintGeometry, IntersectionAndWarningSquare)
{
    EXPECT_EQ(intersection({0, 0, 100, 80}, {60, 40, 200, 200}), (TEdges{60, 40, 100, 80}));
    // Rectangles that only touch meet in the default, empty TEdges.
    EXPECT_EQ(intersection({0, 0, 10, 10}, {10, 0, 20, 10}), (TEdges{}));
    // The expected square reaches a quarter of the shorter side, in whole pixels, either way from
    // the centre: for 21 x 9 that is 9 / 4 = 2 around (10, 4), giving {8, 2, 12, 6}.
    EXPECT_EQ(warningSquare({60, 40, 100, 80}), (TEdges{70, 50, 90, 70}));
    EXPECT_EQ(warningSquare({0, 0, 21, 9}), (TEdges{8, 2, 12, 6}));
    EXPECT_EQ(warningSquare({}), (TEdges{}));
    // Items far beyond the grid saturate rather than overflow.
    const TEdges huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_EQ(huge.width(), INT32_MAX);
    // The side is twice INT32_MAX / 4, taken from the saturated width and height.
    EXPECT_EQ(warningSquare(huge).width(), 2 * (INT32_MAX / 4));
}

// The index must find exactly the pairs of comparing every rectangle of
// positive area with every other one, each once and from the last.
TEST(PaintGeometry, OverlapIndexFindsThePairsOfComparingEveryPair)
{
    // Only rectangles of positive area take part, so an empty or inverted one must be neither
    // queried into pairs nor listed as a partner.
    auto positive = [](const TEdges &r) { return r.Left < r.Right && r.Top < r.Bottom; };
    auto everyPair = [&](const std::vector<TEdges> &rects) {
        std::vector<std::pair<int32_t, int32_t>> pairs;
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = 0; b < rects.size(); ++b)
                if (a != b && positive(rects[a]) && positive(rects[b]) && overlapStrictly(rects[a], rects[b]))
                    pairs.emplace_back(static_cast<int32_t>(a), static_cast<int32_t>(b));
        return pairs;
    };
    std::mt19937 random(11);
    auto below = [&](int n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
    struct Layout
    {
        const char *Name;
        std::function<TEdges(int)> Make;
    };
    const Layout layouts[] = {
        {"scattered", [&](int) {
             const int32_t x = below(200), y = below(100);
             return TEdges{x, y, x + 1 + below(20), y + 1 + below(10)};
         }},
        // Random rectangles over most of a small grid: each overlaps most
        // others, and lies in most buckets.
        {"crowded", [&](int) {
             const int32_t x = below(30), y = below(14);
             return TEdges{x, y, x + 1 + below(30 - x), y + 1 + below(14 - y)};
         }},
        // Touching tiles, some one block wider: edges shared, few overlaps.
        {"tiles", [&](int i) {
             const int32_t x = (i % 20) * 5, y = (i / 20) * 6;
             // Every seventh tile is one block wider and so overlaps the next tile in its row.
             return TEdges{x, y, x + 5 + (i % 7 == 0), y + 6};
         }},
        // Equal starts, empty and inverted rectangles, and outliers at the
        // ends of the range that stretch any evenly spaced grid.
        {"crafted", [&](int i) {
             switch (i % 6) {
             case 0: return TEdges{3, 3, 9, 9};
             case 1: return TEdges{below(10), below(10), below(10), below(10)};
             case 2: return TEdges{INT32_MIN, INT32_MIN, INT32_MIN + 5, INT32_MIN + 5};
             case 3: return TEdges{INT32_MAX - 5, 0, INT32_MAX, INT32_MAX};
             // Spanning every x, it overlaps any rectangle of positive area whose rows it shares.
             case 4: return TEdges{INT32_MIN, below(20), INT32_MAX, below(20) + 20};
             default: {
                 const int32_t x = below(30), y = below(30);
                 return TEdges{x, y, x + 3, y + 3};
             }
             }
         }},
    };
    for (const Layout &layout : layouts)
        for (int n : {0, 1, 2, 3, 17, 300}) {
            SCOPED_TRACE(std::string(layout.Name) + " " + std::to_string(n));
            std::vector<TEdges> rects;
            for (int i = 0; i < n; ++i)
                rects.push_back(layout.Make(i));
            const OverlapIndex index(rects);
            std::vector<std::pair<int32_t, int32_t>> pairs;
            std::vector<int32_t> found;
            for (int32_t a = 0; a < n; ++a) {
                index.overlapping(a, found);
                EXPECT_TRUE(std::is_sorted(found.rbegin(), found.rend()));
                // Walking backwards lists partners in ascending order, the order everyPair builds
                // them in.
                for (auto b = found.rbegin(); b != found.rend(); ++b)
                    pairs.emplace_back(a, *b);
            }
            // everyPair holds both (a, b) and (b, a), so each overlap must be reported from both
            // of its rectangles.
            EXPECT_EQ(pairs, everyPair(rects));
        }
}

TEST(PaintGeometry, DotSizeRule)
{
    using enum TDotStyle;
    struct Case { TDotStyle style; int height, w, h; bool drawing; int d; };
    // In these cases a dot comes only from the Big styles while not drawing, and not at height
    // 100.
    const Case cases[] = {
        {WhiteBig, 600, 40, 30, false, 4},
        {BlackBig, 600, 40, 30, false, 4},
        {WhiteBig, 600, 40, 30, true, 0},
        {WhiteSmall, 600, 40, 30, false, 0},
        {BlackSmall, 600, 40, 30, false, 0},
        {WhiteBig, 1080, 200, 100, false, 1},   // 8 div (200 div 32)
        {WhiteBig, 100, 40, 30, false, 0},
        {WhiteBig, 600, 10, 10, false, 4},      // a small grid divides by 1
    };
    for (const Case &c : cases)
        EXPECT_EQ(dotSize(c.style, c.height, c.w, c.h, c.drawing), c.d)
            << int(c.style) << " " << c.height << " " << c.w << "x" << c.h;
}

TEST(PaintGeometry, TabLineStart)
{
    // With whole widths each tab line starts one width after the one before, the first at 0.
    EXPECT_EQ(tabLineX(1, 20), 0);
    EXPECT_EQ(tabLineX(2, 20), 20);
    EXPECT_EQ(tabLineX(3, 20), 40);
    EXPECT_EQ(tabLineX(4, 2.25), 4);
}

}  // namespace
