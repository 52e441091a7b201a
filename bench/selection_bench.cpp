// Selecting and moving every item of a large skin in the main window, each
// with the repaint that follows it (the timer's repaint of the canvas and
// the item list's own), measured next to opening the same skin in the same
// window with its repaint, in turns (bench_ratio.h). Scenes at 10,000 and
// 100,000 items: Select All from a list with only its current row selected,
// and Move Right of every item with all of them selected. Two skins: items
// stacked in copies of one another over a busy picture, which the paint
// draws mostly once, and items all different, of random overlapping
// rectangles over a plain picture, each of which draws its own hatch and
// its name in its own size. A last line for each skin compares the
// resident memory after a Select All and a move with the resident memory
// after opening, at 100,000 items, in a process of its own that ran
// nothing else. Each line: "SCENE: ours X, reference Y, ratio R, goal G".
//
// `selection_bench --skin N PATH [CATALOGUE]` writes a skin of N stacked
// items (and its picture) to PATH for trying the window by hand, its items of the types
// of CATALOGUE (say build/bin/tarvik.lst), and does nothing else.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#if defined(__linux__)
#include <unistd.h>
#else
#include <sys/resource.h>
#endif

extern char **environ;

#include "bench/bench_ratio.h"
#include "bench/panel_picture.h"
#include "editor/main_window.h"
#include "editor/model/item.h"
#include "editor/model/skin_file.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "tools/strings_list.h"

namespace {

constexpr int kCodes = 60;

void writeCatalogue(const std::string &path)
{
    TStringList lines;
    for (int code = 1; code <= kCodes; ++code)
        lines.Add(std::to_string(code) + ": Item " + std::to_string(code) + ": 16, 4, 4, 0, 0, 0, 0, 8");
    lines.SaveToFile(path);
}

std::vector<int32_t> ownCodes()
{
    std::vector<int32_t> codes;
    for (int code = 1; code <= kCodes; ++code)
        codes.push_back(code);
    return codes;
}

// A skin of ITEMS items of 4 x 2 blocks spread over an 80 x 30 grid (every
// third with a LED rectangle of its own), their codes taken from CODES in
// turn, and a 1 MP panel picture beside it.
void writeSkin(const std::string &skinPath, int items, const std::vector<int32_t> &codes)
{
    TStringList skin;
    skin.Add(kSkinHeader);
    skin.Add("80 30 2 2 50 50 10 10 255 65280");
    for (int i = 0; i < items; ++i) {
        const int x = i % 76, y = (i / 76) % 28;
        std::string line = std::to_string(codes[std::size_t(i) % codes.size()]) + " 16 4 4 16 " + std::to_string(x)
                         + " " + std::to_string(y) + " " + std::to_string(x + 4) + " " + std::to_string(y + 2) + " 1";
        if (i % 3 == 0)
            line += " 50 20 30 12";
        skin.Add(line);
    }
    skin.SaveToFile(skinPath);
    SaveSkinPicture(panelPicture(1250, 800), SkinPicturePath(skinPath));
}

// A skin of ITEMS items of random rectangles, overlapping, on a 30 x 14
// grid (every third with a LED rectangle of its own), their codes taken
// from CODES in turn, and a plain 1500 x 700 picture beside it: nearly
// every item differs from every other in its rectangle. The same items on
// every run and every system: the numbers come from a fixed generator.
void writeDistinctSkin(const std::string &skinPath, int items, const std::vector<int32_t> &codes)
{
    constexpr int kW = 30, kH = 14;
    uint64_t state = 0x2545f4914f6cdd1dull;
    auto below = [&state](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return int((state >> 33) % uint64_t(n));
    };
    TStringList skin;
    skin.Add(kSkinHeader);
    skin.Add(std::to_string(kW) + " " + std::to_string(kH) + " 2 2 50 50 10 10 255 65280");
    for (int i = 0; i < items; ++i) {
        const int x = below(kW), y = below(kH);
        const int x2 = x + 1 + below(kW - x), y2 = y + 1 + below(kH - y);
        std::string line = std::to_string(codes[std::size_t(i) % codes.size()]) + " 16 4 4 16 " + std::to_string(x)
                         + " " + std::to_string(y) + " " + std::to_string(x2) + " " + std::to_string(y2) + " 1";
        if (i % 3 == 0)
            line += " 50 20 30 12";
        skin.Add(line);
    }
    skin.SaveToFile(skinPath);
    QImage picture(1500, 700, QImage::Format_RGB32);
    picture.fill(QColor(64, 68, 76));
    SaveSkinPicture(picture, SkinPicturePath(skinPath));
}

// The skin for trying the window by hand: with the item types of the
// catalogue given, or of the benchmark's own.
int writeSkinForHand(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    std::vector<int32_t> codes = ownCodes();
    if (argc == 5) {
        TStringList lines;
        lines.LoadFromFile(argv[4]);
        codes.clear();
        const TCatalogueRead read = ReadCatalogue(lines);
        for (const TItem *type : read.Catalogue.Items())
            codes.push_back(type->Code);
        if (codes.empty())
            return 1;
    }
    writeSkin(argv[3], std::atoi(argv[2]), codes);
    return 0;
}

// Resident memory of this process now, in MiB (the peak where the system
// tells no more).
double residentMiB()
{
#if defined(__linux__)
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / (1024.0 * 1024.0);  // bytes on macOS
#endif
}

// The program folder with the catalogue, and the window over it.
struct Workspace
{
    QTemporaryDir dir;
    TScriptedDialogs dialogs;
    std::unique_ptr<TfrmMain> window;

    Workspace()
    {
        writeCatalogue(path("tarvik.lst"));
        TfrmMain::TStartup startup;
        startup.ProgramPath = path("pellix-skin-editor");
        window = std::make_unique<TfrmMain>(startup);
        window->resize(1400, 800);
        window->show();
        QApplication::processEvents();
    }

    std::string path(const std::string &name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    std::string makeSkin(int items, bool distinct) const
    {
        const std::string skinPath =
            path(std::string(distinct ? "distinct" : "stacked") + std::to_string(items) + ".Skin");
        (distinct ? writeDistinctSkin : writeSkin)(skinPath, items, ownCodes());
        return skinPath;
    }

    // What follows a command in the running program: the timer's repaint of
    // the canvas, then the events queued meanwhile, the list's repaint
    // among them.
    void repaint() const
    {
        window->tmrTimerTimer();
        QApplication::processEvents();
    }

    void open(const std::string &skinPath) const
    {
        window->Open(skinPath);
        repaint();
    }

    bool allSelected() const { return window->chlMain->SelectedCount() == window->ItemCount(); }
};

enum class Task { SelectAll, Move };

struct Scene
{
    std::string title;
    int items;
    bool distinct;
    Task task;
    double goal;
    int rounds;
};

Workspace *workspace = nullptr;
std::vector<std::pair<const Scene *, TRatioTimes>> results;

// ROUNDS times: PREPARE untimed, then OURS and REFERENCE timed, the one going
// first changing every round; each is run once untimed first.
TRatioTimes timeWithPreparation(int rounds, const std::function<void()> &prepare, const std::function<void()> &ours,
                                const std::function<void()> &reference)
{
    prepare();
    ours();
    reference();
    std::vector<double> a, b;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            prepare();
            a.push_back(MillisecondsOf(ours));
            b.push_back(MillisecondsOf(reference));
        } else {
            b.push_back(MillisecondsOf(reference));
            prepare();
            a.push_back(MillisecondsOf(ours));
        }
    }
    return {MedianOf(a), MedianOf(b)};
}

void runScene(benchmark::State &state, const Scene &scene)
{
    Workspace &w = *workspace;
    TfrmMain &window = *w.window;
    const std::string skinPath = w.makeSkin(scene.items, scene.distinct);
    w.open(skinPath);
    std::function<void()> prepare, ours;
    if (scene.task == Task::SelectAll) {
        // From the first row current and selected alone, as opening leaves
        // the list, and as Select All leaves it when all were selected.
        prepare = [&] {
            if (w.allSelected()) {
                window.actSelectAll->Execute();
                w.repaint();
            }
        };
        ours = [&] {
            window.actSelectAll->Execute();
            w.repaint();
        };
    } else {
        prepare = [&] {
            if (!w.allSelected()) {
                window.actSelectAll->Execute();
                w.repaint();
            }
        };
        // Right and back left in turns, so that the items stay in the grid.
        ours = [&, right = true]() mutable {
            (right ? window.actMoveRight : window.actMoveLeft)->Execute();
            right = !right;
            w.repaint();
        };
    }
    const std::function<void()> reference = [&] { w.open(skinPath); };
    for (auto _ : state) {
        const TRatioTimes times = timeWithPreparation(scene.rounds, prepare, ours, reference);
        state.SetIterationTime(times.Ours / 1000);
        results.emplace_back(&scene, times);
    }
    if (!w.dialogs.Requests.empty())
        std::printf("warning: the window showed %zu messages\n", w.dialogs.Requests.size());
}

std::vector<Scene> scenes()
{
    std::vector<Scene> list;
    for (const bool distinct : {false, true})
        for (const auto &[items, name, rounds] :
             {std::tuple{10000, "10,000", 41}, std::tuple{100000, "100,000", 15}}) {
            const std::string what = std::string(name) + (distinct ? " distinct items" : " items");
            list.push_back({"select all, " + what + ", with the repaint", items, distinct, Task::SelectAll, 1.0,
                            rounds});
            list.push_back({"move all selected, " + what + ", with the repaint", items, distinct, Task::Move, 1.0,
                            rounds});
        }
    return list;
}

// Resident memory after opening the skin of 100,000 items, and after a Select
// All and a move then, each with its repaint, in a fresh window of a
// process that ran nothing else (`selection_bench --memory stacked|distinct`).
void printMemoryLine(bool distinct)
{
    Workspace w;
    const std::string skinPath = w.makeSkin(100000, distinct);
    w.open(skinPath);
    const double opened = residentMiB();
    w.window->actSelectAll->Execute();
    w.repaint();
    w.window->actMoveRight->Execute();
    w.repaint();
    const double after = residentMiB();
    std::printf("resident memory after select all and a move, 100,000%s items: ours %.1f MiB, reference %.1f MiB, "
                "ratio %.2f, goal %.2f\n",
                distinct ? " distinct" : "", after, opened, opened > 0 ? after / opened : 0.0, 1.2);
    std::fflush(stdout);
}

// The memory line of one skin from this program run anew, its output
// going where this one's goes.
void runMemoryLine(const char *program, const char *skin)
{
    const char *args[] = {program, "--memory", skin, nullptr};
    pid_t pid;
    int status = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, const_cast<char **>(args), environ) == 0)
        waitpid(pid, &status, 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--skin") == 0)
        return writeSkinForHand(argc, argv);
    // Each memory line first, in a process of its own that runs nothing else.
    if (argc == 3 && std::strcmp(argv[1], "--memory") == 0) {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Pellix Skin Editor"));
        printMemoryLine(std::strcmp(argv[2], "distinct") == 0);
        return 0;
    }
    std::fflush(stdout);
    runMemoryLine(argv[0], "stacked");
    runMemoryLine(argv[0], "distinct");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellix Skin Editor"));
    benchmark::Initialize(&argc, argv);
    Workspace w;
    workspace = &w;
    static const std::vector<Scene> kScenes = scenes();
    for (const Scene &scene : kScenes)
        benchmark::RegisterBenchmark(scene.title.c_str(), [&scene](benchmark::State &state) { runScene(state, scene); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto &[scene, times] : results)
        PrintRatio(scene->title.c_str(), times, scene->goal);
    benchmark::Shutdown();
    return 0;
}
