#pragma once
// A temporary folder (under /tmp unless told) for the file-transfer tests.
#include "tests/support/TempFolder.h"
#include <filesystem>
#include <string>
#include <sys/stat.h>

// A temporary folder with the extra looks the file-transfer tests need.
class TempTree : public TempFolder {
  public:
    explicit TempTree(const std::string& root = "/tmp") : TempFolder(root) {}

    // Entries directly in the folder (a left-over temporary file shows up here).
    size_t Count() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Path()))
            ++n;
        return n;
    }

    static dev_t Device(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
    }
};
