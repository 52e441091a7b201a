// The file list window's refresh of a folder of 100,000 skin and part files
// (listing, sorting, filling the list and laying it out on screen) next to
// the listing inside it alone: FList of the same folder with the window's
// mask and options.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/bench_ratio.h"
#include "editor/file_list_window.h"
#include "tools/flist.h"
#include "tools/strings_list.h"

namespace {

constexpr int fileCount = 100000;

// A main window that is never there: the refresh asks nothing of it.
class TNoHost : public TFileListHost
{
public:
    const std::string &HostFileName() const override { return fileName_; }
    bool HostModified() const override { return false; }
    bool HostAskSave() override { return true; }
    void HostOpen(const std::string &) override {}
    TFileListSurroundings HostSurroundings() const override
    {
        return {QRect(0, 0, 1920, 1080), QRect(400, 100, 1200, 800), 780, QRect(400, 130, 267, 770)};
    }

private:
    std::string fileName_;
};

struct Inputs
{
    QTemporaryDir dir;
    std::string folder;
    Inputs()
    {
        folder = dir.path().toStdString();
        // Names in both letter cases, so that the sort has work to do.
        for (int i = 0; i < fileCount; ++i) {
            const int n = (i * 7919) % fileCount;
            char name[32];
            std::snprintf(name, sizeof name, i % 2 ? "panel %05d.Skin" : "Part %05d.PART", n);
            const int fd = ::open((folder + "/" + name).c_str(), O_CREAT | O_WRONLY, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }
};

Inputs &inputs()
{
    static Inputs in;
    return in;
}

struct Window
{
    TNoHost host;
    TfrmFileList list{&host};
    Window()
    {
        list.SetFolder(inputs().folder);
        list.show();
        QApplication::processEvents();
    }
    // What the user waits for: the lines listed and laid out on screen.
    void refresh()
    {
        list.Reload();
        QApplication::processEvents();
        if (list.LineCount() != fileCount)
            std::abort();
    }
};

// Made after the application object and released before it.
std::unique_ptr<Window> theWindow;

Window &window()
{
    if (!theWindow)
        theWindow = std::make_unique<Window>();
    return *theWindow;
}

void listing()
{
    TStringList lines;
    TFListInfo info;
    FList(info, inputs().folder, "*.Skin;*.Part", -1, lines, TFListOptionSet{foClear}, 0);
    if (lines.Count() != fileCount)
        std::abort();
}

void WindowRefresh100000(benchmark::State &state)
{
    for (auto _ : state)
        window().refresh();
}

void FListOfTheWindow100000(benchmark::State &state)
{
    for (auto _ : state)
        listing();
}

BENCHMARK(WindowRefresh100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FListOfTheWindow100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    window();  // the folder made and the window shown before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const TRatioTimes times = TimeInTurns(9, [] { window().refresh(); }, listing);
    theWindow.reset();
    PrintRatio("file list window refresh, 100,000 files, warm cache", times, 1.2);
    return 0;
}
