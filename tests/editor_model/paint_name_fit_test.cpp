#include "editor/model/paint_name_fit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

TEST(PaintNameFit, CanvasNames)
{
    EXPECT_EQ(canvasName("Volume Buttons", 1), "Volume");
    EXPECT_EQ(canvasName("Pad (A-B)", 2), "Pad AB#2");
    EXPECT_EQ(canvasName("R\xC3\xA9glage-1.(x)&y", 1), "Rglage1xy");
    EXPECT_EQ(canvasName("  buttons , 7/8 BUTTONS ", 1), ", 7/8");
    EXPECT_EQ(canvasName("Keys", 0), "Keys");
    EXPECT_EQ(canvasName("", 12), "#12");
}

TEST(PaintNameFit, NameFontSize)
{
    EXPECT_EQ(nameFontSize(120, 40), 12);
    EXPECT_EQ(nameFontSize(300, 96), 16);
    EXPECT_EQ(nameFontSize(1000, 1000), 166);
}

// Every character 10 pixels wide.
int32_t tenEach(const std::string &s) { return static_cast<int32_t>(s.size()) * 10; }

TEST(PaintNameFit, NameFitting)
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

TEST(PaintNameFit, NameFittingMatchesCuttingOneCharacterAtATime)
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

TEST(PaintNameFit, NamePositionCentresOnTheRectangle)
{
    EXPECT_EQ(namePosition({10, 20, 110, 60}, 50, 20), QPoint(35, 30));
    // A text wider than the rectangle starts left of it (div truncates).
    EXPECT_EQ(namePosition({10, 20, 40, 30}, 61, 15), QPoint(-5, 18));
    // At the end of the pixel range the position saturates.
    EXPECT_EQ(namePosition({INT32_MIN, INT32_MIN, INT32_MIN + 10, INT32_MIN + 10}, 50, 30),
              QPoint(INT32_MIN, INT32_MIN));
}

}  // namespace
