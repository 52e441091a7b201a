#include "editor/model/item.h"
#include "editor/model/paint.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <deque>
#include <functional>

namespace {

const char *const kNames[] = {"Volume Buttons", "Pad (A-B)", "Keys", "Style Selection Buttons", "Tempo"};

// Items of 4 x 4 cells tiled in rows, every fifth one block wider so that
// it overlaps its neighbour, every seventh selected; names on.
struct Scene
{
    std::deque<TItem> items;
    TPaintInput input;

    Scene(QSize canvas, int count, int columns, int width, int height, int screenW, int screenH)
    {
        input.Picture = QSize(1280, 720);
        input.Canvas = canvas;
        input.Grid.ScreenW = screenW;
        input.Grid.ScreenH = screenH;
        input.TabOn = true;
        input.Grid.TabH = 3;
        input.Grid.TabCount = 2;
        input.Preview = true;
        input.PreviewText = true;
        for (int i = 0; i < count; ++i) {
            const int x = (i % columns) * width, y = (i / columns) * height;
            TItem &item = items.emplace_back();
            item.Name = kNames[i % 5];
            item.W = item.H = 4;
            item.Max = item.Count = item.LEDs = 16;
            item.Sub = 1 + i % 3;
            item.X1 = x;
            item.Y1 = y;
            item.X2 = x + width + (i % 5 == 0 ? 1 : 0);
            item.Y2 = y + height;
            input.Rows.push_back({&item, true, i % 7 == 0});
        }
        input.ItemIndex = count / 2;
    }
};

// The overlay painted on one thread and in bands on several must give the
// very same pixels: bands of odd heights, edges crossed by items, names,
// dashed grid and tab lines, dots of every style and warning marks, with a
// partial clip, a shifted painter and lines that start above the image.
TEST(CanvasBands, BandsPaintThePixelsOfOneThread)
{
    struct Case
    {
        const char *What;
        std::function<Scene()> Make;
    };
    const QSize full(1920, 1080);
    const Case cases[] = {
        {"500 items", [&] { return Scene(full, 500, 40, 5, 6, 200, 100); }},
        {"large names", [&] { return Scene(full, 10, 5, 8, 15, 40, 30); }},
        {"crowded", [&] { return Scene(full, 3000, 100, 4, 6, 400, 200); }},
        {"odd size", [&] { return Scene(QSize(1013, 977), 120, 12, 7, 5, 83, 71); }},
    };
    struct Setup
    {
        const char *What;
        QPoint Shift;
        QRect Clip;
        int Dpi;
    };
    const Setup setups[] = {
        {"whole", {}, {}, 0},
        {"clip", {}, QRect(37, 101, 1500, 877), 0},
        {"shifted", QPoint(17, 31), QRect(0, 0, 1920, 1080), 0},
        {"above", QPoint(-9, -53), {}, 120},
    };
    for (const Case &c : cases)
        for (const Setup &setup : setups)
            for (int dot = 0; dot <= 4; ++dot) {
                // Two more passes: a drag, and dots of the second row of
                // styles without preview.
                if (dot == 0 && setup.Shift.isNull() && setup.Clip.isNull())
                    continue;
                Scene scene = c.Make();
                scene.input.Dot = dot;
                scene.input.Preview = dot != 2;
                scene.input.Drawing = dot == 4 && setup.Clip.isNull();
                scene.input.DragStart = QPoint(3, 2);
                scene.input.DragEnd = QPoint(scene.input.Grid.ScreenW - 5, scene.input.Grid.ScreenH - 3);
                auto paint = [&](int threads) {
                    QImage image(scene.input.Canvas + QSize(40, 60), QImage::Format_ARGB32_Premultiplied);
                    if (setup.Dpi > 0) {
                        image.setDotsPerMeterX(qRound(setup.Dpi / 0.0254));
                        image.setDotsPerMeterY(qRound(setup.Dpi / 0.0254));
                    }
                    image.fill(QColor(40, 70, 100));
                    QPainter painter(&image);
                    painter.translate(setup.Shift);
                    if (!setup.Clip.isNull())
                        painter.setClipRect(setup.Clip);
                    const TPaintResult result = paintCanvas(painter, scene.input, threads);
                    EXPECT_TRUE(result.Painted);
                    return std::pair{image, result.Status};
                };
                const auto [one, status] = paint(1);
                for (int threads : {2, 3, 7, 8}) {
                    const auto [banded, bandedStatus] = paint(threads);
                    EXPECT_EQ(status, bandedStatus);
                    ASSERT_TRUE(one == banded) << c.What << ", " << setup.What << ", dot style " << dot << ", "
                                               << threads << " threads";
                }
            }
}

// The picture drawn under the overlay by the paint itself, band by band,
// gives the pixels of the picture drawn first as a picture control draws
// it, then the overlay; also where the painter is shifted and clipped.
TEST(CanvasBands, TheBackdropDrawnWithTheOverlayIsThePictureDrawnFirst)
{
    QImage picture(1280, 720, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x ^ y) % 256));
    for (const QRect clip : {QRect(), QRect(37, 101, 1500, 877)})
        for (int threads : {1, 3, 8}) {
            Scene scene(QSize(1920, 1080), 500, 40, 5, 6, 200, 100);
            auto paint = [&](bool backdrop) {
                QImage image(scene.input.Canvas + QSize(40, 60), QImage::Format_ARGB32_Premultiplied);
                image.fill(QColor(40, 70, 100));
                QPainter painter(&image);
                painter.translate(17, 31);
                if (!clip.isNull())
                    painter.setClipRect(clip);
                scene.input.Backdrop = backdrop ? &picture : nullptr;
                if (!backdrop) {
                    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                    painter.drawImage(QRect(QPoint(0, 0), scene.input.Canvas), picture);
                    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
                }
                paintCanvas(painter, scene.input, threads);
                return image;
            };
            ASSERT_TRUE(paint(false) == paint(true)) << threads << " threads, clip " << !clip.isNull();
        }
}

}  // namespace
