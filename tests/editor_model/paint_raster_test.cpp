#include "editor/model/paint_raster.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <random>

namespace {

// Names are blended eight pixels at a time where the processor can, four
// elsewhere: both give the pixels of the painter's drawImage() of the
// coverage's image, for runs of every length and coverage, zero gaps of
// every width, and clips that cut runs anywhere.
TEST(CanvasRaster, BlendsEightAtATimeGiveThePixelsOfFourAtATimeAndOfThePainter)
{
    std::mt19937 random(7);
    QImage mask(61, 23, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const int alpha = random() % 3 == 0 ? 0 : random() % 4 == 0 ? 255 : static_cast<int>(random() % 256);
            mask.setPixel(x, y, scaledPixel(0xffffffff, static_cast<unsigned>(alpha)));
        }
    const CoverageRuns runs = CoverageRuns::of(mask, QPoint(-3, 2));
    ASSERT_EQ(runs.image(0xffffffff), mask.copy(QRect(QPoint(), runs.Size)));
    const QRgb color = qRgb(201, 37, 118);

    QImage backdrop(120, 60, QImage::Format_RGB32);
    for (int y = 0; y < backdrop.height(); ++y)
        for (int x = 0; x < backdrop.width(); ++x)
            backdrop.setPixel(x, y, qRgb((x * 47 + y * 13) & 255, (x * 11 + y * 71) & 255, (x * 89 + y * 29) & 255));
    for (const QRect clip : {QRect(0, 0, 120, 60), QRect(5, 3, 37, 11), QRect(14, 9, 3, 40), QRect(58, 0, 1, 60)}) {
        auto blend = [&](bool wide) {
            QImage image = backdrop.copy();
            QPainter painter(&image);
            const DeviceView view(painter);
            blendCoverage(view, QPoint(9, 4), runs, color, clip, wide);
            blendCoverage(view, QPoint(40, 30), runs, color, clip, wide);
            return image;
        };
        QImage painted = backdrop.copy();
        {
            QPainter painter(&painted);
            painter.setClipRect(clip);
            for (const QPoint at : {QPoint(9, 4), QPoint(40, 30)})
                painter.drawImage(at + runs.Origin, runs.image(color));
        }
        const QImage narrow = blend(false);
        EXPECT_NE(narrow, backdrop);
        EXPECT_EQ(narrow, painted) << clip.x() << ", " << clip.y();
        EXPECT_EQ(blend(true), narrow) << clip.x() << ", " << clip.y();
    }
}

}  // namespace
