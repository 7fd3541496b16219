/*
 * Measures a run in a fresh child process. The child reads its own processor time and peak
 * resident size from the kernel and prints them as one line. The parent forks, points the child's
 * standard output into a pipe, runs the program with execv, reads that line back and waits for the
 * child to exit. mkdtemp gives each run a new folder.
 */
#include "bench/common/FreshProcess.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace pairedruns {

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

size_t PeakKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    size_t kib = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %zu kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

void SayChildRun(double seconds) {
    // Prints a line such as "0.250000000 20480", in the form RunChild's sscanf expects.
    std::printf("%.9f %zu\n", seconds, PeakKiB());
}

ChildRun RunChild(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execv(args[0], args.data());
        // Runs only when execv fails; the exit status 127 is nonzero, so the parent aborts.
        _exit(127);
    }
    // The parent closes its copy of the write end so that read can see end of file if the child
    // writes nothing.
    close(fds[1]);
    char reply[128] = {};
    const ssize_t got = read(fds[0], reply, sizeof reply - 1);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ChildRun run;
    size_t kib = 0;
    if (got <= 0 || status != 0 || std::sscanf(reply, "%lf %zu", &run.seconds, &kib) != 2) std::abort();
    // For example, 20480 KiB becomes 20.0 MiB.
    run.peakMiB = kib / 1024.0;
    return run;
}

std::string NewRunFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so pattern now holds the new folder's path.
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

} // namespace pairedruns
