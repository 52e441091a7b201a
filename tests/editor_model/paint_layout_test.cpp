/*
 * Tests the layout model and the check-box images. The layout part derives the picture's displayed
 * size for each zoom mode, places and scrolls it in the view, and runs a second pass after reading
 * the client size again. It also checks the block panel size and its clamps. The image part
 * compares the two 16 x 16 check images with fixed counts and with a full per-pixel map.
 */
#include "editor/model/check_images.h"
#include "editor/model/layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PaintLayout, DisplayedSizeByMode)
{
    // The view is wider than the picture's aspect, so Fit is limited by height: 800 * 500 / 600 =
    // 666.67, which truncates to 666 wide.
    const QSize picture(800, 600), view(1000, 500);
    struct Case { TZoomMode mode; QSize size; };
    const Case cases[] = {
        {TZoomMode::Fit, {666, 500}},
        {TZoomMode::FitWidth, {1000, 750}},
        {TZoomMode::FitHeight, {666, 500}},
        {TZoomMode::Zoom100, {800, 600}},
        {TZoomMode::Zoom200, {1600, 1200}},
        {TZoomMode::Zoom300, {2400, 1800}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(displayedSize(c.mode, view, picture), c.size) << int(c.mode);
    // Fit to All fits the width when the height would make it too wide.
    EXPECT_EQ(displayedSize(TZoomMode::Fit, QSize(400, 500), picture), QSize(400, 300));
    // The result is an optional, and it is empty when there is no zoom mode or the picture has a
    // zero side.
    EXPECT_FALSE(displayedSize(TZoomMode::None, view, picture));
    EXPECT_FALSE(displayedSize(TZoomMode::Fit, view, QSize(0, 600)));
    EXPECT_FALSE(displayedSize(TZoomMode::Zoom100, view, QSize(800, 0)));
}

TEST(PaintLayout, PassCentresOrScrollsToTheMiddle)
{
    const QSize picture(800, 600), view(1000, 500);
    const auto fit = layoutPass(TZoomMode::Fit, view, picture);
    ASSERT_TRUE(fit);
    // A picture narrower than the view is centred, (1000 - 666) / 2 = 167, and its scroll values
    // do not move.
    EXPECT_EQ(fit->Bounds, QRect(167, 0, 666, 500));
    EXPECT_EQ(fit->Horizontal, (TScrollSetting{666, 0, 1000}));
    EXPECT_EQ(fit->Vertical, (TScrollSetting{500, 0, 500}));

    const auto width = layoutPass(TZoomMode::FitWidth, view, picture);
    ASSERT_TRUE(width);
    EXPECT_EQ(width->Bounds, QRect(0, 0, 1000, 750));
    // Content taller than the view starts scrolled to its middle: (750 - 500) / 2 = 125.
    EXPECT_EQ(width->Vertical, (TScrollSetting{750, 125, 500}));

    const auto zoom = layoutPass(TZoomMode::Zoom300, view, picture);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->Bounds, QRect(0, 0, 2400, 1800));
    // (2400 - 1000) / 2 = 700 and (1800 - 500) / 2 = 650, so both axes start at the centre.
    EXPECT_EQ(zoom->Horizontal, (TScrollSetting{2400, 700, 1000}));
    EXPECT_EQ(zoom->Vertical, (TScrollSetting{1800, 650, 500}));
}

TEST(PaintLayout, SecondPassReadsTheClientAgain)
{
    // After the first pass a vertical scroll bar takes 16 pixels of width.
    std::vector<QSize> clients{QSize(1000, 500), QSize(984, 500)};
    // Counts the client reads, so each call returns the next size in the list.
    size_t reads = 0;
    std::vector<TLayoutPass> applied;
    runLayout(TZoomMode::FitWidth, QSize(800, 600), [&] { return clients[reads++]; },
              [&](const TLayoutPass &pass) { applied.push_back(pass); });
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0].Vertical, (TScrollSetting{750, 125, 500}));
    // The second read gives 984 pixels of width, so the height becomes 984 * 600 / 800 = 738, and
    // the middle scroll becomes (738 - 500) / 2 = 119.
    EXPECT_EQ(applied[1].Bounds, QRect(0, 0, 984, 738));
    EXPECT_EQ(applied[1].Vertical, (TScrollSetting{738, 119, 500}));

    // Nothing at all for an empty picture or without a mode.
    runLayout(TZoomMode::Fit, QSize(0, 0), [&] { return QSize(10, 10); },
              [&](const TLayoutPass &pass) { applied.push_back(pass); });
    runLayout(TZoomMode::None, QSize(8, 8), [&] { return QSize(10, 10); },
              [&](const TLayoutPass &pass) { applied.push_back(pass); });
    // Neither call added a pass, so the count stays at the first run's two.
    EXPECT_EQ(applied.size(), 2u);
}

TEST(PaintLayout, BlockPanelScreenSize)
{
    // 800 / 20 = 40 columns and 600 / 20 = 30 rows. When the flag is true the tab rows come off
    // the rows, giving 28 here and 22 with the last argument at 3.
    EXPECT_EQ(blockPanelScreen(QSize(800, 600), 20, 20, true, 2, 0), QSize(40, 28));
    EXPECT_EQ(blockPanelScreen(QSize(800, 600), 20, 20, false, 2, 0), QSize(40, 30));
    EXPECT_EQ(blockPanelScreen(QSize(800, 600), 20, 20, true, 2, 3), QSize(40, 22));
    // A block larger than the picture, and tab rows taller than the screen,
    // give the editors' lower bound; a tiny block their upper bound.
    EXPECT_EQ(blockPanelScreen(QSize(800, 600), 999, 999, false, 2, 0), QSize(1, 1));
    EXPECT_EQ(blockPanelScreen(QSize(800, 600), 20, 20, true, 499, 3), QSize(40, 1));
    // 5000 and 3000 blocks are each clamped to 999, and the height then loses the two tab rows,
    // giving 997.
    EXPECT_EQ(blockPanelScreen(QSize(5000, 3000), 1, 1, true, 2, 0), QSize(999, 997));
}

TEST(PaintCheckImages, BoxAndTick)
{
    const QImage box = checkImage(0), checked = checkImage(1);
    ASSERT_EQ(box.size(), QSize(16, 16));
    ASSERT_EQ(checked.size(), QSize(16, 16));
    // The outer ring of one pixel is fully transparent in the box image.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(qAlpha(box.pixel(i, 0)), 0);
        EXPECT_EQ(qAlpha(box.pixel(0, i)), 0);
        EXPECT_EQ(qAlpha(box.pixel(15, i)), 0);
        EXPECT_EQ(qAlpha(box.pixel(i, 15)), 0);
    }
    const QRgb gray = qRgb(129, 129, 129), white = qRgb(255, 255, 255);
    EXPECT_EQ(box.pixel(1, 1), gray);
    EXPECT_EQ(box.pixel(14, 7), gray);
    EXPECT_EQ(box.pixel(7, 14), gray);
    const QRgb tick = qRgb(0, 154, 189), light = qRgb(236, 236, 236);
    int ticks = 0, lights = 0, whites = 0;
    for (int y = 2; y <= 13; ++y)
        for (int x = 2; x <= 13; ++x) {
            EXPECT_EQ(box.pixel(x, y), white);
            ticks += checked.pixel(x, y) == tick;
            lights += checked.pixel(x, y) == light;
            whites += checked.pixel(x, y) == white;
        }
    // Counts the tick's pixels column band by column band over the 12 x 12 interior, 35 in all.
    EXPECT_EQ(ticks, 2 + 3 + 3 + 3 + 5 + 5 + 5 + 4 + 3 + 2);
    EXPECT_EQ(lights, 8);
    // The 12 x 12 interior holds only tick, light and white pixels.
    EXPECT_EQ(ticks + lights + whites, 144);
    EXPECT_EQ(checked.pixel(11, 3), tick);
    EXPECT_EQ(checked.pixel(4, 7), tick);
    EXPECT_EQ(checked.pixel(5, 7), white);
    EXPECT_EQ(checked.pixel(12, 5), light);
    EXPECT_EQ(checked.pixel(5, 12), light);
    EXPECT_EQ(checked.pixel(1, 1), gray);
    // The index 7, which is neither 0 nor 1, gives the plain box.
    EXPECT_EQ(checkImage(7), box);
}

TEST(PaintCheckImages, EveryPixel)
{
    // '.' transparent, 'g' the border's gray, 'w' white, 'T' the tick's
    // blue, 'l' the light gray beside it; image 0 is image 1 without the
    // tick.
    const char *const checked[16] = {
        "................",
        ".gggggggggggggg.",
        ".gwwwwwwwwwwwwg.",
        ".gwwwwwwwwwTTwg.",
        ".gwwwwwwwwTTTwg.",
        ".gwwwwwwwTTTlwg.",
        ".gwwwwwwTTTlwwg.",
        ".gwTTwwTTTlwwwg.",
        ".gwTTwTTTlwwwwg.",
        ".gwTTTTTlwwwwwg.",
        ".gwTTTTlwwwwwwg.",
        ".gwTTTlwwwwwwwg.",
        ".gwTTlwwwwwwwwg.",
        ".gwwwwwwwwwwwwg.",
        ".gggggggggggggg.",
        "................",
    };
    auto colour = [](char c) {
        switch (c) {
        case 'g': return qRgba(129, 129, 129, 255);
        case 'w': return qRgba(255, 255, 255, 255);
        case 'T': return qRgba(0, 154, 189, 255);
        case 'l': return qRgba(236, 236, 236, 255);
        default: return qRgba(0, 0, 0, 0);
        }
    };
    // Converting to ARGB32 makes pixel() return the non-premultiplied values that colour() builds,
    // including qRgba(0, 0, 0, 0) for the transparent ring.
    const QImage images[2] = {checkImage(0).convertToFormat(QImage::Format_ARGB32),
                              checkImage(1).convertToFormat(QImage::Format_ARGB32)};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const char c = checked[y][x];
            // Image 0 has white wherever image 1 has a tick or light pixel.
            const char plain = c == 'T' || c == 'l' ? 'w' : c;
            EXPECT_EQ(images[0].pixel(x, y), colour(plain)) << "image 0 at " << x << ", " << y;
            EXPECT_EQ(images[1].pixel(x, y), colour(c)) << "image 1 at " << x << ", " << y;
        }
}

}  // namespace
