#pragma once
// Programs started directly with an argument vector (no shell in between). Arguments
// tagged UTF-8 or None pass their bytes unchanged; other encodings are converted to UTF-8.
// An argument holding a NUL byte cannot be passed: the program is then not started.
#include "framework/core/Text.h"
#include <string>
#include <vector>

namespace fw {

struct ProcessResult {
    bool started = false;
    int exitCode = -1;  // -1 when it did not start or was killed by a signal
    int termSignal = 0; // the signal that killed it, 0 otherwise
    std::string output; // standard output and standard error
};

// Runs argv[0] (looked up on PATH when it holds no "/"), writes input to its standard
// input, closes it, drains its output and waits for the end.
ProcessResult RunProgram(const std::vector<Text>& argv, const std::string& input = std::string());
// Starts a program detached (not waited for). False when it could not start.
bool StartDetached(const std::vector<Text>& argv);

// A program started with no input, so that the caller can work while it runs. Its standard
// output and error are collected when it is waited for. A program neither waited for nor
// ended by the time the object goes is ended (SIGKILL) and waited for then; one whose caller
// ends (a signal, a crash) is ended with it.
class RunningProgram {
  public:
    RunningProgram() = default;
    explicit RunningProgram(const std::vector<Text>& argv);
    ~RunningProgram();
    RunningProgram(RunningProgram&& other) noexcept;
    RunningProgram& operator=(RunningProgram&& other) noexcept;
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    // Whether the program has ended, without blocking: reads what output is there and looks
    // at the program, so that a caller's loop can go on while it runs. True once it ended (or
    // never started); Wait then returns at once.
    bool Ended();
    // Reads the output to its end and waits for the program to end.
    ProcessResult Wait();
    // Ends the program at once (SIGKILL) and waits for it.
    ProcessResult Kill();

  private:
    void CloseOutput();

    int pid_ = -1;
    int output_ = -1;
    std::string collected_; // output read by Ended
    int status_ = 0;
    bool reaped_ = false; // Ended saw the program end and took its status
};

} // namespace fw
