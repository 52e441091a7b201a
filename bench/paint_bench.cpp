// One paint of the canvas as the window does it at full HD: the stretched
// picture and the overlay of items over it, in one paint, band by band.
// The reference is the stretched picture alone as a picture control draws
// it (one drawImage(), which Qt spreads over threads of its own), timed in
// turns with ours in the same run
// after an untimed paint of each (warm: fonts loaded, caches filled, as in
// a running window). Each scene ends with its ratio line.

#include "bench/bench_ratio.h"
#include "bench/paint_scenes.h"
#include "editor/model/paint.h"
#include "editor/model/paint_bands.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include <string>

namespace {

const QSize kCanvas(1920, 1080);

using Scene = PaintScene;

// At full HD, one item in 25 overlapping its neighbour.
Scene tiled(int count, int columns, int width, int height, int screenW, int screenH)
{
    return tiledScene(kCanvas, count, columns, width, height, screenW, screenH);
}

// Ten items of a tenth of the picture each, in two rows of five, names in
// large type.
Scene large() { return tiled(10, 5, 8, 15, 40, 30); }

// A scene's paint as the window does it, and the picture alone.
struct Painter
{
    Scene scene;
    QImage picture = skinPicture();
    QImage canvas{kCanvas, QImage::Format_ARGB32_Premultiplied};

    // The canvas draws the stretched picture under its overlay, band by
    // band, as the window's canvas does.
    void ours()
    {
        QPainter painter(&canvas);
        scene.input.Backdrop = &picture;
        const TPaintResult result = paintCanvas(painter, scene.input);
        benchmark::DoNotOptimize(result.ScaleX);
    }

    void reference()
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(canvas.rect(), picture);
    }
};

struct SceneKind
{
    const char *Title;
    Scene (*Make)();
    double Goal;
};

Scene items500() { return tiled(500, 40, 5, 6, 200, 100); }
// The same density on 800 x 600 blocks: 10,000 items fill half the picture,
// 20,000 all of it, so the cost per item is alike and only the count grows.
Scene items10000() { return tiled(10000, 200, 4, 6, 800, 600); }
Scene items20000() { return tiled(20000, 200, 4, 6, 800, 600); }

// A paint takes a few milliseconds and the load of a shared machine shifts
// from one to the next: medians of many rounds move less from run to run
// than medians of a few.
constexpr int kRounds = 201;

// The goal of 20,000 items is twice that of 10,000: linear growth.
const SceneKind kScenes[] = {
    {"paint, 10 large items, 1920x1080, picture included, warm", large, 1.5},
    {"paint, 500 items, 1920x1080, picture included, warm", items500, 2.0},
    {"paint, 10,000 items, 1920x1080, picture included, warm", items10000, 4.0},
    {"paint, 20,000 items, 1920x1080, picture included, warm", items20000, 8.0},
};

void BM_Paint(benchmark::State &state)
{
    Painter p{kScenes[state.range(0)].Make()};
    for (auto _ : state)
        p.ours();
}
BENCHMARK(BM_Paint)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_PictureAlone(benchmark::State &state)
{
    Painter p{large()};
    for (auto _ : state)
        p.reference();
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
    for (const SceneKind &kind : kScenes) {
        Painter p{kind.Make()};
        // The overlay is drawn on this many threads; the picture alone as
        // the painter draws it.
        const std::string title = std::string(kind.Title) + ", overlay on up to " +
                                  std::to_string(canvasThreads()) + " threads";
        PrintRatio(title.c_str(), TimeInTurns(kRounds, [&] { p.ours(); }, [&] { p.reference(); }), kind.Goal);
    }
    return 0;
}
