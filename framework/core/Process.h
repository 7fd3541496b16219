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
    int exitCode = -1;      // -1 when it did not start or was killed by a signal
    int termSignal = 0;     // the signal that killed it, 0 otherwise
    std::string output;     // standard output and standard error
};

// Runs argv[0] (looked up on PATH when it holds no "/"), writes input to its standard
// input, closes it, drains its output and waits for the end.
ProcessResult RunProgram(const std::vector<Text>& argv, const std::string& input = std::string());
// Starts a program detached (not waited for). False when it could not start.
bool StartDetached(const std::vector<Text>& argv);

} // namespace fw
