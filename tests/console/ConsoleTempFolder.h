/*
 * Makes a unique folder with mkdtemp when built and deletes its whole tree when destroyed; tests
 * build paths in it with operator/ and write or read whole files as raw bytes.
 */
#pragma once
// A fresh folder under the temporary folder, removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

class ConsoleTempFolder {
  public:
    ConsoleTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "console-XXXXXX").string();
        // mkdtemp fills in the X's in place, so the string's own buffer is passed; a failure
        // throws rather than leaving an empty path.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ConsoleTempFolder() {
        // The error_code form keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted, so two objects never remove the same folder.
    ConsoleTempFolder(const ConsoleTempFolder&) = delete;
    ConsoleTempFolder& operator=(const ConsoleTempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string p = *this / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::string path_;
};
