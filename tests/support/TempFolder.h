#pragma once
// A fresh folder under the temporary folder (or a given root), removed with everything in it
// at the end, with small helpers to name, write and read files in it.
#include "framework/core/FolderItem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

#include <sys/stat.h>

class TempFolder {
  public:
    explicit TempFolder(const std::string& root = std::filesystem::temp_directory_path().string()) {
        std::string pattern = root + "/fwtest-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed under " + root);
        path_ = pattern;
    }
    // A test may have taken the owner's rights away from the folder: they come back first, so
    // that the folder can be removed.
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // The path of a file or folder inside.
    std::string Path(const std::string& name) const { return path_ + "/" + name; }
    std::string operator/(const std::string& name) const { return Path(name); }
    fw::FolderItemPtr Item(const std::string& name) const { return fw::FolderItem::FromPath(Path(name)); }

    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string p = Path(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // A file's bytes by its full path (empty when it cannot be read).
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Whether anything is at the path, a link to nothing included.
    static bool Exists(const std::string& path) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0;
    }

  private:
    std::string path_;
};
