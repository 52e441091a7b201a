// Opening a skin (reading its lines against the catalogue, decoding its
// picture, the first layout), measured next to decoding the same picture
// alone with Qt's image reader, in turns (bench_ratio.h). Scenes: the
// library alone (LoadSkin, LoadSkinPicture, the layout arithmetic) and the
// main window's Open, at 100 and 10,000 items with a 1 MP picture, and the
// library at 100 items with 12 and 50 MP pictures. The program ends with one
// line per scene: "SCENE: ours X, reference Y, ratio R, goal G".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/panel_picture.h"
#include "editor/main_window.h"
#include "editor/model/layout.h"
#include "editor/model/skin_file.h"
#include "platform/dialogs.h"

namespace {

constexpr int kCodes = 60;

// A program folder with the catalogue, and skins of several sizes in it.
struct Workspace
{
    QTemporaryDir dir;
    TCatalogue catalogue;

    Workspace()
    {
        TStringList lines;
        for (int code = 1; code <= kCodes; ++code)
            lines.Add(std::to_string(code) + ": Item " + std::to_string(code) + ": 16, 4, 4, 0, 0, 0, 0, 8");
        lines.SaveToFile(path("tarvik.lst"));
        catalogue = ReadCatalogue(lines).Catalogue;
    }

    std::string path(const std::string &name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    // NAME.Skin with ITEMS item lines and a WIDTH x HEIGHT picture beside it.
    std::string makeSkin(const std::string &name, int items, int width, int height) const
    {
        TStringList skin;
        skin.Add(kSkinHeader);
        skin.Add("80 30 2 2 50 50 10 10 255 65280");
        for (int i = 0; i < items; ++i) {
            const int x = i % 76, y = (i / 76) % 28;
            std::string line = std::to_string(1 + i % kCodes) + " 16 4 4 16 " + std::to_string(x) + " "
                             + std::to_string(y) + " " + std::to_string(x + 4) + " " + std::to_string(y + 2) + " 1";
            if (i % 3 == 0)
                line += " 50 20 30 12";
            skin.Add(line);
        }
        const std::string skinPath = path(name + ".Skin");
        skin.SaveToFile(skinPath);
        SaveSkinPicture(panelPicture(width, height), SkinPicturePath(skinPath));
        return skinPath;
    }
};

Workspace *workspace = nullptr;
// Each scene's times, printed as ratio lines once every scene has run.
std::vector<std::pair<const char *, TRatioTimes>> results;

void decodeReference(const std::string &skinPath)
{
    QImageReader reader(QString::fromStdString(SkinPicturePath(skinPath)), "jpeg");
    QImage image;
    if (!reader.read(&image))
        std::abort();
    benchmark::DoNotOptimize(image.constBits());
}

struct Scene
{
    const char *title;
    int items;
    int width, height;
    bool window;
    double goal;
    int rounds;
};

// Runs SCENE's rounds and keeps its times; the benchmark's own time is our
// median.
void runScene(benchmark::State &state, const Scene &scene)
{
    const std::string skinPath = workspace->makeSkin("scene", scene.items, scene.width, scene.height);
    std::unique_ptr<TfrmMain> window;
    TScriptedDialogs dialogs;
    if (scene.window) {
        TfrmMain::TStartup startup;
        startup.ProgramPath = workspace->path("pellix-skin-editor");
        window = std::make_unique<TfrmMain>(startup);
        window->resize(1400, 800);
        window->show();
        QApplication::processEvents();
    }
    const std::function<void()> ours = [&] {
        if (window) {
            window->Open(skinPath);
            return;
        }
        const TSkinAndPicture loaded = LoadSkinAndPicture(skinPath, workspace->catalogue);
        if (int(loaded.Skin.Items.size()) != scene.items || !loaded.Picture)
            std::abort();
        const QImage &picture = *loaded.Picture;
        benchmark::DoNotOptimize(layoutPass(TZoomMode::Fit, QSize(1400, 800), picture.size()));
    };
    const std::function<void()> reference = [&] { decodeReference(skinPath); };

    for (auto _ : state) {
        const TRatioTimes times = TimeInTurns(scene.rounds, ours, reference);
        state.SetIterationTime(times.Ours / 1000);
        results.emplace_back(scene.title, times);
    }
    if (!dialogs.Requests.empty())
        std::printf("warning: opening showed %zu messages\n", dialogs.Requests.size());
}

const Scene kScenes[] = {
    {"open 100 items, 1 MP picture, library, warm cache", 100, 1250, 800, false, 1.05, 101},
    {"open 10,000 items, 1 MP picture, library, warm cache", 10000, 1250, 800, false, 1.10, 101},
    {"open 100 items, 1 MP picture, window, warm cache", 100, 1250, 800, true, 1.20, 101},
    {"open 10,000 items, 1 MP picture, window, warm cache", 10000, 1250, 800, true, 1.20, 101},
    {"open 100 items, 12 MP picture, library, warm cache", 100, 4240, 2830, false, 1.05, 15},
    {"open 100 items, 50 MP picture, library, warm cache", 100, 8660, 5774, false, 1.05, 7},
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellix Skin Editor"));
    benchmark::Initialize(&argc, argv);
    Workspace w;
    workspace = &w;
    for (const Scene &scene : kScenes)
        benchmark::RegisterBenchmark(scene.title, [&scene](benchmark::State &state) { runScene(state, scene); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto &[title, times] : results)
        for (const Scene &scene : kScenes)
            if (title == scene.title)
                PrintRatio(scene.title, times, scene.goal);
    benchmark::Shutdown();
    return 0;
}
