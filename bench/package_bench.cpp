// The package build of a project of 50 skin files (one main skin, 49 parts)
// with 35 MB of JPEG pictures and a few control pictures, next to `zip -9 -j`
// packing the same files, process against process: ours is package_build, a
// small program that builds the package the way the editor's command does.
// Both are started through measure_child, which gives each one's wall-clock
// time and peak resident size (getrusage) untouched by this big process. The
// two run in turns, once each untimed so that the file cache is warm, then a
// fixed number of rounds (medians); then again, both bound to one processor
// (taskset -c 0). The last lines compare the package's size with zip's and
// package_build's peak memory with twice the largest file plus 16 MiB.

#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>


extern char **environ;

namespace {

constexpr int kProjectFiles = 50;
constexpr int kRounds = 7;

// A picture that deflate can hardly shrink, like a photograph: smooth
// shading under fine grain, saved as JPEG.
QByteArray photo(std::mt19937 &random, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::uniform_int_distribution<int> grain(-48, 48);
    const int phase = int(random() % 360);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int base = 128 + int(80.0 * std::sin((x + phase) / 97.0) * std::cos((y - phase) / 61.0));
            const auto channel = [&](int shift) { return std::clamp(base + shift + grain(random), 0, 255); };
            line[x] = qRgb(channel(0), channel(-20), channel(25));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

void writeFile(const std::string &path, const QByteArray &bytes)
{
    if (std::FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, size_t(bytes.size()), f);
        std::fclose(f);
    }
}

struct Project
{
    QTemporaryDir dir;
    std::vector<std::string> skins;  // main skin first
    std::vector<std::string> files;  // every file packed, as zip gets them
    uint64_t pictureBytes = 0;
    uint64_t largest = 0;

    Project()
    {
        const std::string folder = dir.path().toStdString() + "/";
        std::mt19937 random(2026);
        for (int i = 0; i < kProjectFiles; ++i) {
            const std::string base = folder + (i == 0 ? std::string("Bench") : "Bench#" + std::to_string(i));
            const std::string skin = base + (i == 0 ? ".Skin" : ".Part");
            QByteArray text("; Pellix Skin file\n30 14 0 1 50 18 24 10 255 65280\n");
            for (int line = 0; line < 150; ++line)
                text += QByteArray::number(line % 60) + ' ' + QByteArray::number(line * 7 % 31) + " 1 1 " +
                        QByteArray::number(i + line) + " 2 3 4 5 1\n";
            writeFile(skin, text);
            // Sizes from about 0.45 to 0.95 MB, 35 MB in all.
            const QByteArray jpeg = photo(random, 1150 + (i * 37) % 600, 820);
            writeFile(base + ".jpg", jpeg);
            pictureBytes += uint64_t(jpeg.size());
            largest = std::max<uint64_t>(largest, uint64_t(jpeg.size()));
            skins.push_back(skin);
            files.push_back(skin);
            files.push_back(base + ".jpg");
        }
        for (const char *name : {"Value", "Volume", "SliderH", "Joystick", "Black", "White"}) {
            QImage control(64, 48, QImage::Format_ARGB32);
            control.fill(qRgba(30, 60, 200, 160));
            const std::string path = folder + name + ".png";
            control.save(QString::fromStdString(path), "PNG");
            files.push_back(path);
        }
    }
    std::string out(const char *name) const { return dir.path().toStdString() + "/" + name; }
};

// The program NAME in this program's folder.
std::string beside(const std::string &name)
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string self = n > 0 ? std::string(path, size_t(n)) : std::string();
    return self.substr(0, self.rfind('/') + 1) + name;
}

struct Run
{
    long peakKiB = 0;
    bool ok = false;
};

// Runs ARGS through measure_child, which is beside this program.
Run run(std::vector<std::string> args)
{
    args.insert(args.begin(), beside("measure_child"));
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipe[2];
    Run r;
    if (::pipe(pipe) != 0)
        return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    pid_t pid;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        ::close(pipe[1]);
        char text[128] = {};
        size_t got = 0;
        for (ssize_t n; got < sizeof text - 1 && (n = ::read(pipe[0], text + got, sizeof text - 1 - got)) > 0;)
            got += size_t(n);
        ::waitpid(pid, &status, 0);
        r.ok = status == 0 && std::sscanf(text, "%*f %ld", &r.peakKiB) == 1;
    } else {
        ::close(pipe[1]);
    }
    ::close(pipe[0]);
    posix_spawn_file_actions_destroy(&actions);
    return r;
}

uint64_t fileSize(const std::string &path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? uint64_t(st.st_size) : 0;
}

struct Result
{
    TRatioTimes times;
    long oursPeakKiB = 0;
    uint64_t oursSize = 0, zipSize = 0;
    bool ok = true;
};

Result measure(const Project &project, bool oneCore)
{
    const std::vector<std::string> prefix =
        oneCore ? std::vector<std::string>{"taskset", "-c", "0"} : std::vector<std::string>{};
    std::vector<std::string> ours = prefix, zip = prefix;
    ours.insert(ours.end(), {beside("package_build"), project.out("Bench.Zuzez")});
    ours.insert(ours.end(), project.skins.begin(), project.skins.end());
    zip.insert(zip.end(), {"zip", "-9", "-j", "-q", project.out("bench.zip")});
    zip.insert(zip.end(), project.files.begin(), project.files.end());

    Result result;
    // Both start from no archive: zip would add to one that is there.
    const auto runOnce = [&](const std::vector<std::string> &args, const std::string &archive) {
        std::remove(archive.c_str());
        const Run r = run(args);
        result.ok = result.ok && r.ok;
        return r;
    };
    result.times = TimeInTurns(
        kRounds,
        [&] {
            const Run r = runOnce(ours, project.out("Bench.Zuzez"));
            result.oursPeakKiB = std::max(result.oursPeakKiB, r.peakKiB);
        },
        [&] { runOnce(zip, project.out("bench.zip")); });
    result.oursSize = fileSize(project.out("Bench.Zuzez"));
    result.zipSize = fileSize(project.out("bench.zip"));
    return result;
}

Result everyCore, oneCore;
uint64_t largestFile = 0, pictureBytes = 0;

void PackageBuildVsZip(benchmark::State &state)
{
    static const Project project;
    largestFile = project.largest;
    pictureBytes = project.pictureBytes;
    for (auto _ : state) {
        everyCore = measure(project, false);
        oneCore = measure(project, true);
    }
    if (!everyCore.ok || !oneCore.ok)
        state.SkipWithError("a package build failed");
}
BENCHMARK(PackageBuildVsZip)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("project: %d skin files, %.1f MB of JPEG, largest file %.2f MiB; package_build and zip started "
                "through measure_child; %d rounds in turns after one untimed, medians\n",
                kProjectFiles, double(pictureBytes) / 1e6, double(largestFile) / (1 << 20), kRounds);
    const double peakMiB = double(std::max(everyCore.oursPeakKiB, oneCore.oursPeakKiB)) / 1024;
    const double limitMiB = 2.0 * double(largestFile) / (1 << 20) + 16;
    std::printf("package size, package_build vs zip -9 -j: ours %llu bytes, reference %llu bytes, ratio %.4f, "
                "goal 1.0\n",
                static_cast<unsigned long long>(everyCore.oursSize), static_cast<unsigned long long>(everyCore.zipSize),
                double(everyCore.oursSize) / double(everyCore.zipSize));
    std::printf("peak memory of package_build vs twice the largest file + 16 MiB: ours %.1f MiB, reference %.1f MiB, "
                "ratio %.2f, goal 1.0\n",
                peakMiB, limitMiB, peakMiB / limitMiB);
    PrintRatio("package of 50 parts, 35 MB of JPEG, package_build vs zip -9 -j, one processor (taskset -c 0), warm cache",
               oneCore.times, 1.0);
    PrintRatio("package of 50 parts, 35 MB of JPEG, package_build vs zip -9 -j, every processor, warm cache",
               everyCore.times, 0.5);
    return 0;
}
