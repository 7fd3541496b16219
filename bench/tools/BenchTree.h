#pragma once
// Folder trees for the builder-tool benchmarks: a source of many files of mixed content
// (half text, half random bytes, so that compression has real work), and running a command.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace benchtree {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& path, size_t bytes, std::mt19937_64& random, bool text) {
    std::string data(bytes, ' ');
    for (size_t i = 0; i < bytes; ++i)
        data[i] = text ? static_cast<char>('a' + random() % 26 + (i % 61 == 60 ? -87 : 0))
                       : static_cast<char>(random() & 0xff);
    std::ofstream(path, std::ios::binary) << data;
}

// files files of totalBytes / files bytes each, 50 to a sub-folder.
inline void MakeSource(const fs::path& root, size_t files, size_t totalBytes) {
    std::mt19937_64 random(42);
    for (size_t i = 0; i < files; ++i) {
        const fs::path folder = root / ("dir" + std::to_string(i / 50));
        fs::create_directories(folder);
        WriteFile(folder / ("file" + std::to_string(i) + ".dat"), totalBytes / files, random, i % 2 == 0);
    }
}

// Runs a command given as an argument vector; false unless it ended with exit code 0.
inline bool Run(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& a : argv) {
        std::string quoted = "'";
        for (char c : a)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += quoted + "' ";
    }
    return std::system(line.c_str()) == 0;
}

// 64,000 empty folders, 40 to a level, three levels deep.
inline void MakeFolders(const fs::path& root) {
    for (int a = 0; a < 40; ++a)
        for (int b = 0; b < 40; ++b)
            for (int c = 0; c < 40; ++c)
                fs::create_directories(root / std::to_string(a) / std::to_string(b) / std::to_string(c));
}

} // namespace benchtree
