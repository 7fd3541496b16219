// The shell plug-in: runs "/bin/sh -c command", collects standard output and error and
// waits for the end. Its C table is returned by fw_plugin_shell_entry.
#include "framework/core/Process.h"
#include "framework/core/ShellPluginTable.h"

#include <cstdlib>
#include <cstring>

namespace {

int RunCommand(const char* command, char** output, size_t* outputLength) {
    if (output) *output = nullptr;
    if (outputLength) *outputLength = 0;
    if (!command) return -1;
    try {
        const fw::ProcessResult result =
            fw::RunProgram({fw::Text("/bin/sh"), fw::Text("-c"), fw::Text(command)});
        if (!result.started) return -1;
        if (output) {
            *output = static_cast<char*>(std::malloc(result.output.size() + 1));
            if (*output) {
                std::memcpy(*output, result.output.data(), result.output.size());
                (*output)[result.output.size()] = '\0';
                if (outputLength) *outputLength = result.output.size();
            }
        }
        // Like the shell's own "$?": a command killed by a signal reports 128 + signal.
        return result.termSignal ? 128 + result.termSignal : result.exitCode;
    } catch (...) {
        return -1; // no exception crosses the C table
    }
}

void FreeOutput(char* output) {
    std::free(output);
}

const FwShellTable kTable = {1, RunCommand, FreeOutput};

} // namespace

// Every plug-in entry has the same C type and returns its table as an untyped pointer.
extern "C" __attribute__((visibility("default"))) const void* fw_plugin_shell_entry(void) {
    return &kTable;
}
