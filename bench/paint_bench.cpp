// One paint of the canvas as the window does it at full HD: the stretched
// picture and the overlay of items over it, in one paint. The reference is
// the stretched picture alone, measured in the same run, interleaved with
// ours, after a warm-up (warm caches: the glyph and font caches are filled
// by the warm-up paints as they are in a running window). Each scene prints
// a line naming it and then "ours X, reference Y, ratio R, goal G", the
// times being medians of a fixed number of pairs, so no figure depends on
// Google Benchmark's repetition or time flags.

#include "editor/model/item.h"
#include "editor/model/paint.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

const QSize kCanvas(1920, 1080);
constexpr int kWarmPairs = 3;
constexpr int kPairs = 25;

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

const char *const kNames[] = {"Volume Buttons", "Pad (A-B)", "Keys", "Style Selection Buttons", "Tempo",
                              "Joystick"};

struct Scene
{
    std::deque<TItem> items;
    TPaintInput input;

    Scene(int screenW, int screenH)
    {
        input.Picture = QSize(1280, 720);
        input.Canvas = kCanvas;
        input.ScreenWidth = screenW;
        input.ScreenHeight = screenH;
        input.TabOn = false;
        input.Preview = true;
        input.PreviewText = true;
        input.Dot = 3;
        input.GlobalLed = {80, 76, 10, 10};
    }

    TItem &add(int i, int x1, int y1, int x2, int y2, int w, int h)
    {
        TItem &item = items.emplace_back();
        item.Name = kNames[i % 6];
        item.W = w;
        item.H = h;
        item.Max = item.Count = item.LEDs = w * h;
        item.Sub = 1 + i % 3;
        item.X1 = x1;
        item.Y1 = y1;
        item.X2 = x2;
        item.Y2 = y2;
        input.Rows.push_back({&item, true, i % 7 == 0});
        return item;
    }
};

// Items of 4 x 4 cells tiled in rows of Columns touching items of Width x
// Height blocks, every 25th one block wider so that it overlaps its
// neighbour: the overlaps grow with the count, one in 25.
Scene tiled(int count, int columns, int width, int height, int screenW, int screenH)
{
    Scene scene(screenW, screenH);
    for (int i = 0; i < count; ++i) {
        const int x = (i % columns) * width, y = (i / columns) * height;
        scene.add(i, x, y, x + width + (i % 25 == 0 ? 1 : 0), y + height, 4, 4);
    }
    scene.input.ItemIndex = std::min(42, count - 1);
    return scene;
}

// Ten items of a tenth of the picture each, in two rows of five, names in
// large type.
Scene large() { return tiled(10, 5, 8, 15, 40, 30); }

struct Result
{
    std::string Title;
    double Goal = 0;
    std::vector<double> Ours, Reference;
};
std::map<std::string, Result> results;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double millisecondsOf(auto work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs the scene's pairs once, whatever the iteration and repetition flags
// ask: the iteration count is fixed, and each run replaces the samples.
void measure(benchmark::State &state, const std::string &key, const std::string &title, double goal,
             Scene (*make)())
{
    const Scene scene = make();
    const QImage picture = skinPicture();
    QImage canvas(kCanvas, QImage::Format_ARGB32_Premultiplied);
    auto ours = [&] {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(canvas.rect(), picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const TPaintResult result = paintCanvas(painter, scene.input);
        benchmark::DoNotOptimize(result.ScaleX);
    };
    auto reference = [&] {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(canvas.rect(), picture);
    };
    for (int i = 0; i < kWarmPairs; ++i) {
        ours();
        reference();
    }
    Result &r = results[key];
    r = Result{title, goal, {}, {}};
    for (auto _ : state) {
        const double a = millisecondsOf(ours), b = millisecondsOf(reference);
        r.Ours.push_back(a);
        r.Reference.push_back(b);
        state.SetIterationTime(a / 1000);
    }
}

#define PAINT_SCENE(name, title, goal, make)                                        \
    void name(benchmark::State &state) { measure(state, #name, title, goal, make); } \
    BENCHMARK(name)->Iterations(kPairs)->UseManualTime()->Unit(benchmark::kMillisecond)

Scene items500() { return tiled(500, 40, 5, 6, 200, 100); }
// The same density on 800 x 600 blocks: 10,000 items fill half the picture,
// 20,000 all of it, so the cost per item is alike and only the count grows.
Scene items10000() { return tiled(10000, 200, 4, 6, 800, 600); }
Scene items20000() { return tiled(20000, 200, 4, 6, 800, 600); }

PAINT_SCENE(BM_PaintLarge, "paint, 10 large items, 1920x1080, picture included, warm", 1.5, large);
PAINT_SCENE(BM_Paint500, "paint, 500 items, 1920x1080, picture included, warm", 2.0, items500);
PAINT_SCENE(BM_Paint10000, "paint, 10,000 items, 1920x1080, picture included, warm", 4.0, items10000);
// Linear growth: twice the goal of 10,000 items.
PAINT_SCENE(BM_Paint20000, "paint, 20,000 items, 1920x1080, picture included, warm", 8.0, items20000);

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
    for (const char *key : {"BM_PaintLarge", "BM_Paint500", "BM_Paint10000", "BM_Paint20000"}) {
        const auto found = results.find(key);
        if (found == results.end())
            continue;
        const Result &r = found->second;
        const double ours = median(r.Ours), reference = median(r.Reference);
        std::printf("%s (median of %zu interleaved pairs)\n", r.Title.c_str(), r.Ours.size());
        std::printf("ours %.2f ms, reference %.2f ms, ratio %.2f, goal %.1f\n", ours, reference,
                    reference > 0 ? ours / reference : 0.0, r.Goal);
    }
    return 0;
}
