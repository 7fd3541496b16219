#pragma once
// Switches the kit's debug log on for a test and gives back the lines it added; the log
// file (and the desktop folder, when the test had to make it) is restored afterwards.
#include "kit/KitDebugLog.h"
#include "kit/KitGlobals.h"
#include "tests/kit/KitTestSupport.h"

#include <sstream>
#include <vector>

namespace kittest {

class LogCapture {
  public:
    LogCapture() {
        fw::FolderItemPtr file = ViewConst::DebugLogFile();
        path_ = file ? file->NativePath().Bytes() : std::string();
        folder_ = path_.substr(0, path_.rfind('/'));
        madeFolder_ = !std::filesystem::exists(folder_);
        if (madeFolder_) std::filesystem::create_directories(folder_);
        existed_ = std::filesystem::exists(path_);
        before_ = existed_ ? TempFolder::Read(path_) : std::string();
        ViewConst::gDebugConsole = true;
    }
    ~LogCapture() {
        ViewConst::gDebugConsole = false;
        std::error_code ec;
        if (existed_)
            WriteBytes(path_, before_);
        else
            std::filesystem::remove(path_, ec);
        if (madeFolder_) std::filesystem::remove_all(folder_, ec);
    }
    const std::string& Path() const { return path_; }
    // The lines added since the capture began.
    std::vector<std::string> Lines() const {
        const std::string all = std::filesystem::exists(path_) ? TempFolder::Read(path_) : std::string();
        std::istringstream in(all.substr(before_.size()));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

  private:
    std::string path_, folder_, before_;
    bool existed_ = false, madeFolder_ = false;
};

} // namespace kittest
