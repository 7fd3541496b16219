#pragma once
// A benchmark's side run in a fresh process of its own (the benchmark run again with arguments
// that name the work): the child measures its processor time and says it with its peak memory;
// the parent reads both back. And the folder a run keeps its files in, for its fresh processes.
#include <cstddef>
#include <string>
#include <vector>

namespace pairedruns {

// The process's processor time in seconds, user and kernel (page faults count).
double CpuSeconds();

// The process's peak resident memory in KiB (VmHWM: unlike the resource usage's maximum, it starts
// afresh with the new program).
size_t PeakKiB();

// In the child: the line the parent reads, its processor time for the work and its peak.
void SayChildRun(double seconds);

struct ChildRun {
    double seconds = 0, peakMiB = 0;
};

// Runs `argv` (argv[0] the program) and reads its line back; aborts when the child fails or
// says nothing readable, so no figure is made of a failed run.
ChildRun RunChild(const std::vector<std::string>& argv);

// A new folder of this run's own in the temporary folder ("<name>-XXXXXX", made by the system,
// never one that was there before: a fixed name there could be another user's, or another run's
// that the end of this one would remove).
std::string NewRunFolder(const char* name);

} // namespace pairedruns
