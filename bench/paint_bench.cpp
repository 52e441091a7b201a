// One paint of the canvas overlay on full HD with a crowded skin, next to
// drawing the stretched picture alone, which is shown under it.

#include "editor/model/item.h"
#include "editor/model/paint.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

#include <cstring>
#include <deque>

namespace {

const QSize kCanvas(1920, 1080);

// A picture of the skin's own size, shown stretched as the picture control
// does.
QImage skinPicture()
{
    QImage picture(1280, 720, QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient g(0, 0, 1280, 720);
    g.setColorAt(0, QColor(30, 30, 50));
    g.setColorAt(1, QColor(120, 140, 170));
    p.fillRect(picture.rect(), g);
    return picture;
}

// 500 checked items of 4 x 4 cells with LEDs on a 200 x 100 grid: rows of
// touching 5 x 6 items, every 25th one block wider so that it overlaps its
// neighbour. Names of various lengths, some too long for their item.
struct Scene
{
    std::deque<TItem> items;
    TPaintInput input;

    Scene()
    {
        input.Picture = QSize(1280, 720);
        input.Canvas = kCanvas;
        input.ScreenWidth = 200;
        input.ScreenHeight = 100;
        input.TabOn = false;
        input.Preview = true;
        input.PreviewText = true;
        input.Dot = 3;
        input.GlobalLed = {80, 76, 10, 10};
        const char *names[] = {"Volume Buttons", "Pad (A-B)", "Keys", "Style Selection Buttons",
                               "Tempo", "Joystick"};
        for (int i = 0; i < 500; ++i) {
            TItem &item = items.emplace_back();
            item.Name = names[i % 6];
            item.Max = 16;
            item.W = 4;
            item.H = 4;
            item.Count = 16;
            item.Sub = 1 + i % 3;
            item.LEDs = 16;
            item.X1 = (i % 40) * 5;
            item.Y1 = (i / 40) * 7;
            item.X2 = item.X1 + (i % 25 == 0 ? 6 : 5);
            item.Y2 = item.Y1 + 6;
            input.Rows.push_back({&item, true, i % 7 == 0});
        }
        input.ItemIndex = 42;
    }
};

void BM_Paint(benchmark::State &state)
{
    Scene scene;
    QImage shown(kCanvas, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(shown.rect(), skinPicture());
    }
    QImage canvas(kCanvas, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Each paint goes over a fresh picture, as on screen.
        state.PauseTiming();
        std::memcpy(canvas.bits(), shown.constBits(), static_cast<size_t>(shown.sizeInBytes()));
        state.ResumeTiming();
        QPainter painter(&canvas);
        const TPaintResult result = paintCanvas(painter, scene.input);
        benchmark::DoNotOptimize(result.ScaleX);
    }
}
BENCHMARK(BM_Paint)->Unit(benchmark::kMillisecond);

void BM_PictureAlone(benchmark::State &state)
{
    const QImage picture = skinPicture();
    QImage canvas(kCanvas, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(canvas.rect(), picture);
    }
}
BENCHMARK(BM_PictureAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
