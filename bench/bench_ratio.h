#pragma once

// The figure a benchmark here ends with: our task and its reference on the
// same data, timed in turns within one run so that both see the same load
// on the machine, each run once untimed first so that the file cache is
// warm for both. The medians come from a fixed number of rounds and do not
// depend on the benchmark library's repetition flags.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

struct TRatioTimes
{
    double Ours = 0;       // median, milliseconds
    double Reference = 0;  // median, milliseconds
};

template <class Task>
double MillisecondsOf(Task &task)
{
    const auto start = std::chrono::steady_clock::now();
    task();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs OURS and REFERENCE once each untimed, then ROUNDS times each, the
// one going first changing every round.
template <class Ours, class Reference>
TRatioTimes TimeInTurns(int rounds, Ours &&ours, Reference &&reference)
{
    ours();
    reference();
    std::vector<double> a, b;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            a.push_back(MillisecondsOf(ours));
            b.push_back(MillisecondsOf(reference));
        } else {
            b.push_back(MillisecondsOf(reference));
            a.push_back(MillisecondsOf(ours));
        }
    }
    return {MedianOf(a), MedianOf(b)};
}

// Prints "SCENE: ours X ms, reference Y ms, ratio R, goal G", the line that
// scripts/bench collects; the goal is met when R <= G.
inline void PrintRatio(const char *scene, const TRatioTimes &times, double goal)
{
    std::printf("%s: ours %.2f ms, reference %.2f ms, ratio %.2f, goal %.2f\n", scene, times.Ours,
                times.Reference, times.Reference > 0 ? times.Ours / times.Reference : 0.0, goal);
    std::fflush(stdout);
}
