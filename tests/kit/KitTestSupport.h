#pragma once
// Small helpers for the kit's tests: the shared temporary folder, file bytes written to a path,
// a file's mode.
#include "tests/support/TempFolder.h"

#include <fstream>
#include <string>

#include <sys/stat.h>

namespace kittest {

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline int ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

} // namespace kittest
