#pragma once
// A stand-in for xdg-open first on PATH that appends each address it gets to a file, so a
// test sees what the program handed to the desktop's default handler.
#include "tests/toolparts/TempTree.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

class FakeOpener {
  public:
    FakeOpener() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        const std::string script =
            tree_.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"" + Log() + "\"\n");
        chmod(script.c_str(), 0755);
        setenv("PATH", (tree_.Path() + ":" + oldPath_).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", oldPath_.c_str(), 1); }

    // Waits until `count` addresses have been opened (the opener runs detached).
    std::vector<std::string> Opened(size_t count) const {
        std::vector<std::string> lines;
        for (int i = 0; i < 1200; ++i) { // a minute at most
            lines = Lines();
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return lines;
    }

  private:
    std::string Log() const { return tree_ / "opened.log"; }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::string all = TempTree::Read(Log()), line;
        for (char ch : all) {
            if (ch != '\n') {
                line += ch;
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        return lines;
    }
    TempTree tree_;
    std::string oldPath_;
};
