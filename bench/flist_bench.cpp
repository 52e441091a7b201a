// Folder and archive listing against the system's own listers on the same
// inputs, process against process: our lister (flist_list, FList in a small
// program that prints its lines) on a folder of 10,000 files next to
// `ls -aUs`, and on a ZIP of 10,000 entries next to `unzip -l`. Times are
// wall-clock, from starting the process to its end, output thrown away.
// The folder's reference is ls in directory order with sizes, since FList
// reads each entry's size, date and attributes; `ls -f`, which reads names
// only, is timed in the benchmark table for scale.

#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int entryCount = 10000;

std::uint32_t crc32(const std::string &data)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put16(std::string &s, unsigned v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string &s, std::uint32_t v)
{
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// A ZIP of stored entries with a central directory, as unzip expects it.
void writeZip(const std::string &path)
{
    std::string out, central;
    for (int i = 0; i < entryCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "d%02d/f%05d.txt", i % 50, i);
        const std::string data = "entry " + std::to_string(i) + " of the benchmark archive\n";
        const std::uint32_t crc = crc32(data);
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        const auto common = [&](std::string &s) {
            put16(s, 10);
            put16(s, 0);
            put16(s, 0);
            put16(s, 0);
            put16(s, 0x21);
            put32(s, crc);
            put32(s, static_cast<std::uint32_t>(data.size()));
            put32(s, static_cast<std::uint32_t>(data.size()));
            put16(s, static_cast<unsigned>(std::string(name).size()));
            put16(s, 0);
        };
        put32(out, 0x04034B50);
        common(out);
        out += name;
        out += data;
        put32(central, 0x02014B50);
        put16(central, 20);
        common(central);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += name;
    }
    const std::uint32_t centralOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    put16(out, entryCount);
    put16(out, entryCount);
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    std::ofstream(path, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

// The inputs, made once for the whole run.
struct Inputs
{
    QTemporaryDir dir;
    std::string folder;
    std::string zip;
    Inputs()
    {
        const std::string root = dir.path().toStdString();
        folder = root + "/files";
        zip = root + "/entries.zip";
        ::mkdir(folder.c_str(), 0755);
        for (int i = 0; i < entryCount; ++i)
            std::ofstream(folder + "/file" + std::to_string(i) + ".txt") << i;
        writeZip(zip);
    }
};

Inputs &inputs()
{
    static Inputs in;
    return in;
}

// Runs a program with its arguments, its output thrown away; no shell.
// True when it ran and exited with 0.
bool run(std::vector<std::string> args)
{
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int status = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status == 0;
}

// Our lister, built beside this program.
std::string lister()
{
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, n > 0 ? static_cast<std::size_t>(n) : 0);
    return path.substr(0, path.find_last_of('/') + 1) + "flist_list";
}

void check(bool ran, const char *what)
{
    if (!ran) {
        std::fprintf(stderr, "%s failed\n", what);
        std::exit(1);
    }
}

void listFolder() { check(run({lister(), inputs().folder}), "flist_list"); }
void lsFolder() { check(run({"ls", "-aUs", inputs().folder}), "ls -aUs"); }
void lsNames() { check(run({"ls", "-f", inputs().folder}), "ls -f"); }
void listZip() { check(run({lister(), "-a", inputs().zip}), "flist_list -a"); }
void unzipZip() { check(run({"unzip", "-l", inputs().zip}), "unzip -l"); }

void FListFolder10000(benchmark::State &state)
{
    for (auto _ : state)
        listFolder();
}

void LsAUsFolder10000(benchmark::State &state)
{
    for (auto _ : state)
        lsFolder();
}

void LsFFolder10000(benchmark::State &state)
{
    for (auto _ : state)
        lsNames();
}

void FListZip10000(benchmark::State &state)
{
    for (auto _ : state)
        listZip();
}

void UnzipLZip10000(benchmark::State &state)
{
    for (auto _ : state)
        unzipZip();
}

BENCHMARK(FListFolder10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LsAUsFolder10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LsFFolder10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FListZip10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UnzipLZip10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    inputs();  // made before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatio("folder of 10,000 files, flist_list vs ls -aUs, warm cache", TimeInTurns(21, listFolder, lsFolder), 1.5);
    PrintRatio("ZIP of 10,000 entries, flist_list -a vs unzip -l, warm cache", TimeInTurns(21, listZip, unzipZip),
               1.5);
    return 0;
}
