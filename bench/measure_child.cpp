// Runs the command given on its command line, its output thrown away, and
// prints on standard error its wall-clock time in seconds and its peak
// resident size in KiB. A process started from a big one begins with that
// one's peak, so benchmarks start the programs they measure through this
// small one.

#include <chrono>
#include <cstdio>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    int status = -1;
    rusage usage{};
    if (posix_spawnp(&pid, argv[1], &actions, nullptr, argv + 1, environ) == 0)
        ::wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "%.6f %ld\n", seconds, usage.ru_maxrss);
    return status == 0 ? 0 : 1;
}
