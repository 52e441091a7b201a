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
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.500001), 3);
    EXPECT_EQ(roundHalfEven(1e12), INT32_MAX);
    EXPECT_EQ(roundHalfEven(-1e12), INT32_MIN);
    EXPECT_EQ(roundHalfEven(std::nan("")), 0);
    // The quick path gives what the library's rounding gives, on halves,
    // on their neighbours and at the ends of the 32-bit range.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> any(-2147483648.0, 2147483648.0);
    for (int i = 0; i < 200000; ++i) {
        const double base = i < 100000 ? std::floor(any(random) / 4) + 0.5 : any(random);
        for (double v : {base, std::nextafter(base, -1e300), std::nextafter(base, 1e300), base / 1024, -base})
            ASSERT_EQ(roundHalfEven(v), static_cast<int32_t>(std::clamp(std::nearbyint(v), -2147483648.0,
                                                                        2147483647.0)))
                << v;
    }
    for (double v : {2147483646.5, 2147483646.49, 2147483647.0, -2147483647.5, -2147483646.5, 0.49999999999999994})
        EXPECT_EQ(roundHalfEven(v), static_cast<int32_t>(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0)))
            << v;
    EXPECT_EQ(blockToPixel(1, 2.5), 2);
    EXPECT_EQ(blockToPixel(3, 2.5), 8);
    EXPECT_EQ(pixelToBlock(5, 2.0), 2);
    EXPECT_EQ(pixelToBlock(7, 2.0), 4);
}

TEST(PaintGeometry, DrawableItemsAndStrictOverlap)
{
    EXPECT_TRUE(isDrawable(itemAt(0, 0, 1, 1)));
    EXPECT_FALSE(isDrawable(itemAt(0, 0, 1, 1, 0, 1)));
    EXPECT_FALSE(isDrawable(itemAt(0, 0, 1, 1, 1, 0)));
    EXPECT_FALSE(isDrawable(itemAt(2, 0, 2, 1)));
    EXPECT_FALSE(isDrawable(itemAt(0, 3, 1, 2)));

    const TItem a = itemAt(0, 0, 10, 10);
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
    EXPECT_EQ(itemPixelRect(item, 2.5, 10), (TEdges{2, 20, 8, 50}));
    // One pixel in at the left and top, rounded after adding.
    EXPECT_EQ(currentItemFrame(item, 2.5, 10), (TEdges{4, 21, 8, 50}));
}

TEST(PaintGeometry, IntersectionAndWarningSquare)
{
    EXPECT_EQ(intersection({0, 0, 100, 80}, {60, 40, 200, 200}), (TEdges{60, 40, 100, 80}));
    EXPECT_EQ(intersection({0, 0, 10, 10}, {10, 0, 20, 10}), (TEdges{}));
    EXPECT_EQ(warningSquare({60, 40, 100, 80}), (TEdges{70, 50, 90, 70}));
    EXPECT_EQ(warningSquare({0, 0, 21, 9}), (TEdges{8, 2, 12, 6}));
    EXPECT_EQ(warningSquare({}), (TEdges{}));
    // Items far beyond the grid saturate rather than overflow.
    const TEdges huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_EQ(huge.width(), INT32_MAX);
    EXPECT_EQ(warningSquare(huge).width(), 2 * (INT32_MAX / 4));
}

// The overlapping pairs must be exactly those, in the order, of comparing
// every rectangle of positive area with every other one.
TEST(PaintGeometry, OverlappingPairsAsEveryPairIsCompared)
{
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
        // Touching tiles, some one block wider: edges shared, few overlaps.
        {"tiles", [&](int i) {
             const int32_t x = (i % 20) * 5, y = (i / 20) * 6;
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
            EXPECT_EQ(overlappingPairs(rects), everyPair(rects));
        }
}

TEST(PaintGeometry, CellsAreCountedRowByRow)
{
    const TItem item = itemAt(1, 2, 7, 6, 3, 2);  // cells of 2 x 2 blocks
    const TCellSize cell = cellSize(item, 10, 5);
    EXPECT_DOUBLE_EQ(cell.W, 20);
    EXPECT_DOUBLE_EQ(cell.H, 10);
    // Edges far apart: the width is taken beyond 32 bits.
    EXPECT_DOUBLE_EQ(cellSize(itemAt(-5, INT32_MIN, INT32_MAX, 0), 1, 1).W, 2147483652.0);
    EXPECT_DOUBLE_EQ(cellSize(itemAt(-5, INT32_MIN, INT32_MAX, 0), 1, 1).H, 2147483648.0);
    EXPECT_EQ(cellCorner(item, 0, 10, 5), QPointF(10, 10));
    EXPECT_EQ(cellCorner(item, 2, 10, 5), QPointF(50, 10));
    EXPECT_EQ(cellCorner(item, 3, 10, 5), QPointF(10, 20));
    // Unrounded cells: a third of 10 pixels.
    const TItem thirds = itemAt(0, 0, 1, 1, 3, 1);
    EXPECT_NEAR(cellCorner(thirds, 1, 10, 10).x(), 10.0 / 3, 1e-12);
}

TEST(PaintGeometry, CellFrameIsInsetFiveAndFour)
{
    EXPECT_EQ(cellFrame(QPointF(100, 200), {40, 40}), (TEdges{105, 205, 136, 236}));
    EXPECT_EQ(cellFrame(QPointF(0.5, 1.5), {20, 20}), (TEdges{6, 6, 16, 18}));
}

TEST(PaintGeometry, LedRectangleOfACell)
{
    EXPECT_EQ(ledPixelRect(QPointF(100, 200), {40, 40}, {50, 50, 10, 10}),
              (TEdges{118, 217, 122, 221}));
    EXPECT_EQ(ledPixelRect(QPointF(0, 0), {100, 50}, {80, 76, 10, 10}),
              (TEdges{75, 35, 85, 39}));
}

TEST(PaintGeometry, LedRuleAndRectangleChoice)
{
    TItem item = itemAt(0, 0, 3, 2, 3, 2);
    item.Count = 4;
    item.LEDs = 3;
    EXPECT_TRUE(cellHasLed(item, 0));
    EXPECT_TRUE(cellHasLed(item, 2));
    EXPECT_FALSE(cellHasLed(item, 3));
    item.Sub = 3;
    EXPECT_TRUE(cellHasLed(item, 0));
    EXPECT_FALSE(cellHasLed(item, 1));
    item.LEDs = 0;
    item.Sub = 1;
    EXPECT_FALSE(cellHasLed(item, 0));

    item.LedX = 1, item.LedY = 2, item.LedW = 3, item.LedH = 4;
    const TLedRect global{80, 76, 10, 10};
    EXPECT_EQ(ledRectOf(item, global).X, 80);
    item.ItemLED = true;
    EXPECT_EQ(ledRectOf(item, global).H, 4);
}

TEST(PaintGeometry, DotSizeRule)
{
    using enum TDotStyle;
    struct Case { TDotStyle style; int height, w, h; bool drawing; int d; };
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

TEST(PaintGeometry, CanvasNames)
{
    EXPECT_EQ(canvasName("Volume Buttons", 1), "Volume");
    EXPECT_EQ(canvasName("Pad (A-B)", 2), "Pad AB#2");
    EXPECT_EQ(canvasName("R\xC3\xA9glage-1.(x)&y", 1), "Rglage1xy");
    EXPECT_EQ(canvasName("  buttons , 7/8 BUTTONS ", 1), ", 7/8");
    EXPECT_EQ(canvasName("Keys", 0), "Keys");
    EXPECT_EQ(canvasName("", 12), "#12");
}

TEST(PaintGeometry, NameFontSize)
{
    EXPECT_EQ(nameFontSize(120, 40), 12);
    EXPECT_EQ(nameFontSize(300, 96), 16);
    EXPECT_EQ(nameFontSize(1000, 1000), 166);
}

// Every character 10 pixels wide.
int32_t tenEach(const std::string &s) { return static_cast<int32_t>(s.size()) * 10; }

TEST(PaintGeometry, NameFitting)
{
    EXPECT_EQ(fitName("Volume", 66, tenEach), "Volume");
    // 60 + 6 > 65: cut from the front until ".." and the tail fit.
    EXPECT_EQ(fitName("Volume", 65, tenEach), "..ume");
    EXPECT_EQ(fitName("Volume", 46, tenEach), "..me");
    EXPECT_EQ(fitName("Volume", 26, tenEach), "..");
    EXPECT_EQ(fitName("Volume", 25, tenEach), "");
    EXPECT_EQ(fitName("", 3, tenEach), "");
}

// The fitting done the long way: one character off the front at a time.
std::string fitByCutting(std::string text, int32_t available,
                         const std::function<int32_t(const std::string &)> &textWidth)
{
    if (textWidth(text) + 6 <= available)
        return text;
    for (;;) {
        if (textWidth(".." + text) + 6 <= available)
            return ".." + text;
        if (text.empty())
            return {};
        text.erase(0, 1);
    }
}

// Characters of uneven widths, as in a proportional font.
int32_t uneven(const std::string &s)
{
    int32_t w = 0;
    for (char c : s)
        w += c == 'W' ? 15 : (c == 'i' || c == 'l' || c == '.') ? 4 : (c >= '0' && c <= '9') ? 9 : 8;
    return w;
}

TEST(PaintGeometry, NameFittingMatchesCuttingOneCharacterAtATime)
{
    // Halving measures only a few widths, yet the result is that of cutting
    // one character at a time, and Width receives the result's width.
    const std::string text = "WiiWill 12 lWW";
    for (int32_t available : {150, 128, 127, 90, 61, 40, 21, 20, 14, 13, 0}) {
        SCOPED_TRACE("available " + std::to_string(available));
        int32_t width = -1;
        const std::string fitted = fitName(text, available, uneven, &width);
        EXPECT_EQ(fitted, fitByCutting(text, available, uneven));
        if (!fitted.empty()) {
            EXPECT_EQ(width, uneven(fitted));
        }
    }
}

TEST(PaintGeometry, NamePositionCentresOnTheRectangle)
{
    EXPECT_EQ(namePosition({10, 20, 110, 60}, 50, 20), QPoint(35, 30));
    // A text wider than the rectangle starts left of it (div truncates).
    EXPECT_EQ(namePosition({10, 20, 40, 30}, 61, 15), QPoint(-5, 18));
    // At the end of the pixel range the position saturates.
    EXPECT_EQ(namePosition({INT32_MIN, INT32_MIN, INT32_MIN + 10, INT32_MIN + 10}, 50, 30),
              QPoint(INT32_MIN, INT32_MIN));
}

TEST(PaintGeometry, TabLineStart)
{
    EXPECT_EQ(tabLineX(1, 20), 0);
    EXPECT_EQ(tabLineX(2, 20), 20);
    EXPECT_EQ(tabLineX(3, 20), 40);
    EXPECT_EQ(tabLineX(4, 2.25), 4);
}

}  // namespace
