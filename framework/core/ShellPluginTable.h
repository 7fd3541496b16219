#pragma once
// The C entry table of the shell plug-in (entry function "fw_plugin_shell_entry").
#include <stddef.h>

extern "C" {
struct FwShellTable {
    int version;  // 1
    // Runs "/bin/sh -c command". Output (stdout and stderr) is malloc'ed into *output.
    // Returns the exit code, or -1 when the command could not run.
    int (*run)(const char* command, char** output, size_t* outputLength);
    void (*free_output)(char* output);
};
// The entry returns the table as const void* (every plug-in entry has this one type).
typedef const void* (*FwShellEntry)(void);
}
