#include "tools/common/SourceTreeCheck.h"

#include "kit/FileIdentity.h"
#include "tools/common/FolderPlace.h"
#include "tools/common/ToolMessage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace toolparts {
namespace {

struct FolderId {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId&) const = default;
};

std::string Unreadable(const std::string& path, int error) {
    return "cannot read \"" + path + "\": " + std::strerror(error);
}

const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "no file";
}

// An entry that is neither a folder nor a regular file, reached directly or through a link.
std::string NoContent(const std::string& path, mode_t followed) {
    struct stat own {};
    const bool link = lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    return (link ? "the link \"" + path + "\" leads to " : "\"" + path + "\" is ") + KindOf(followed);
}

class TreeWalk {
  public:
    TreeWalk(TopLevelHidden hidden, const std::string& output) : hidden_(hidden), output_(output) {
        struct stat st {};
        if (!output.empty() && stat(output.c_str(), &st) == 0) outputId_ = FolderId{st.st_dev, st.st_ino};
    }

    std::string outputEntry; // the entry that leads into the output folder, once found

    std::string Folder(const std::string& path, const struct stat& st, bool topLevel) {
        const FolderId id{st.st_dev, st.st_ino};
        // The source folder itself as the output is the field checks' to refuse.
        if (!topLevel && outputId_ && id == *outputId_) return IntoOutput(path);
        for (const FolderId& open : open_)
            if (open == id) return "the folder link \"" + path + "\" leads back to a folder that holds it";
        std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path.c_str()), closedir);
        if (!dir) return Unreadable(path, errno);
        open_.push_back(id);
        std::string problem;
        while (problem.empty()) {
            errno = 0;
            const dirent* entry = readdir(dir.get());
            if (!entry) {
                if (errno) problem = Unreadable(path, errno);
                break;
            }
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            if (topLevel && name[0] == '.' && hidden_ == TopLevelHidden::LeftOut) continue;
            problem = Entry(path + "/" + name, entry->d_type);
        }
        open_.pop_back();
        return problem;
    }

  private:
    std::string IntoOutput(const std::string& path) {
        outputEntry = path;
        return "\"" + path + "\" leads to the output folder";
    }

    // A link found in the walk that leads to the output folder or anything inside it.
    bool LinkIntoOutput(const std::string& path, unsigned char type) const {
        if (!outputId_ || (type != DT_LNK && type != DT_UNKNOWN)) return false;
        struct stat own {};
        return lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode) &&
               FileIdentity::IsWithin(fw::Text(path), fw::Text(output_ + "/."));
    }

    std::string Entry(const std::string& path, unsigned char type) {
        if (LinkIntoOutput(path, type)) return IntoOutput(path);
        // A regular file named in the folder (no link) needs only its read access checked.
        if (type == DT_REG) {
            if (faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0) return Unreadable(path, errno);
            return "";
        }
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) return Unreadable(path, errno);
        if (S_ISDIR(st.st_mode)) return Folder(path, st, false);
        if (!S_ISREG(st.st_mode)) return NoContent(path, st.st_mode);
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return Unreadable(path, errno);
        close(fd);
        return "";
    }

    TopLevelHidden hidden_;
    std::string output_;
    std::optional<FolderId> outputId_;
    std::vector<FolderId> open_; // the folders from the source down to the one being read
};

} // namespace

std::string SourceTreeProblem(const std::string& folder, TopLevelHidden hidden, const std::string& output,
                              std::string* outputEntry) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) return Unreadable(folder, errno);
    if (!S_ISDIR(st.st_mode)) return "\"" + folder + "\" is not a folder";
    TreeWalk walk(hidden, output);
    std::string problem = walk.Folder(folder, st, true);
    if (outputEntry) *outputEntry = walk.outputEntry;
    return problem;
}

void ReportProblem(const std::string& failure, const std::string& problem) {
    const size_t end = !failure.empty() && failure.back() == '.' ? failure.size() - 1 : failure.size();
    std::fprintf(stderr, "%s: %s\n", failure.substr(0, end).c_str(), problem.c_str());
}

bool SourceTreeWhole(const fw::Text& folder, TopLevelHidden hidden, const std::string& failure) {
    const std::string problem = SourceTreeProblem(folder.ToUTF8(), hidden);
    if (!problem.empty()) ReportProblem(failure, problem);
    return problem.empty();
}

bool SourceTreeReady(const fw::Text& folder, TopLevelHidden hidden, const std::string& failure,
                     const fw::Text& output) {
    std::string entry;
    const std::string problem = SourceTreeProblem(folder.ToUTF8(), hidden, output.ToUTF8(), &entry);
    if (problem.empty()) return true;
    ReportProblem(failure, problem);
    ViewConst::ToolMessage(entry.empty() ? fw::Text(failure)
                                         : fw::Text(kOutputInsideSource) + "\n\n" + fw::Text(entry));
    return false;
}

} // namespace toolparts
