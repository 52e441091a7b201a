#include "editor/model/paint_raster.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <random>

namespace {

// Names are blended eight pixels at a time where the processor can, four
// elsewhere: both give the pixels the painter gives drawing the same image,
// for runs of every length and alpha, clear gaps of every width, and clips
// that cut runs anywhere; from whole pixels, and from grays kept in two
// bytes, as every pixel of a name is gray.
TEST(CanvasRaster, BlendsEightAtATimeGiveThePixelsOfFourAtATime)
{
    for (const bool gray : {false, true}) {
        SCOPED_TRACE(gray ? "grays" : "whole pixels");
        std::mt19937 random(7);
        QImage mask(61, 23, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) {
                const int alpha = random() % 3 == 0 ? 0 : static_cast<int>(random() % 256);
                const int r = static_cast<int>(random() % 256);
                const QRgb pixel = gray ? qRgba(r, r, r, 255) : qRgba(r, random() % 256, random() % 256, 255);
                mask.setPixel(x, y, alpha == 255 ? pixel : scaledPixel(pixel, static_cast<unsigned>(alpha)));
            }
        const PixelRuns runs = PixelRuns::of(mask, QPoint(-3, 2));
        ASSERT_EQ(runs.Grays.empty(), !gray);
        ASSERT_EQ(runs.image(), mask.copy(QRect(QPoint(), runs.Size)));

        QImage backdrop(120, 60, QImage::Format_RGB32);
        for (int y = 0; y < backdrop.height(); ++y)
            for (int x = 0; x < backdrop.width(); ++x)
                backdrop.setPixel(x, y,
                                  qRgb((x * 47 + y * 13) & 255, (x * 11 + y * 71) & 255, (x * 89 + y * 29) & 255));
        for (const QRect clip :
             {QRect(0, 0, 120, 60), QRect(5, 3, 37, 11), QRect(14, 9, 3, 40), QRect(58, 0, 1, 60)}) {
            auto blend = [&](bool wide) {
                QImage image = backdrop.copy();
                QPainter painter(&image);
                const DeviceView view(painter);
                blendRuns(view, QPoint(9, 4), runs, clip, wide);
                blendRuns(view, QPoint(40, 30), runs, clip, wide);
                return image;
            };
            QImage painted = backdrop.copy();
            {
                QPainter painter(&painted);
                painter.setClipRect(clip);
                for (const QPoint at : {QPoint(9, 4), QPoint(40, 30)})
                    painter.drawImage(at + runs.Origin, runs.image());
            }
            const QImage narrow = blend(false);
            EXPECT_NE(narrow, backdrop);
            EXPECT_EQ(narrow, painted) << clip.x() << ", " << clip.y();
            EXPECT_EQ(blend(true), narrow) << clip.x() << ", " << clip.y();
        }
    }
}

}  // namespace
