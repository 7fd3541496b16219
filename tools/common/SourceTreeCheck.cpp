#include "tools/common/SourceTreeCheck.h"

#include "kit/FileIdentity.h"
#include "tools/common/FolderPlace.h"
#include "tools/common/ToolMessage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>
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

// The walk reads each folder once, through a descriptor opened relative to the folder above
// it: a real folder costs its open, its identity, its listing and its close. The identity
// comes from the open folder, never from the listing's inode number: a folder mounted on an
// entry (a bind mount of the output folder, or of a folder above) is listed with the inode
// of the entry it covers.
// One entry of a listing as the system call gives it.
struct Dirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[256];
};

class TreeWalk {
  public:
    TreeWalk(TopLevelHidden hidden, const std::vector<std::string>& written, size_t rootLength,
             std::vector<std::string>* entries)
        : hidden_(hidden), rootLength_(rootLength), entries_(entries) {
        for (const std::string& folder : written) {
            struct stat st {};
            if (folder.empty() || stat(folder.c_str(), &st) != 0) continue;
            if (written_.empty()) {
                output_ = folder;
                written_.insert({st.st_dev, st.st_ino});
                continue;
            }
            // The build writes into every folder the application folder (or AppDir, or work
            // folder) already holds: the move puts files in them, or the old AppDir goes with
            // them. A source that is one of them, or reaches one by a bind mount, would pack or
            // copy the build's own result too.
            const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0) Held(fd);
        }
    }

    std::string outputEntry; // the entry that leads into the output folder, once found

    // The problem when the folder of that id is one the build writes in, whatever route led to
    // it (a bind mount, a link, the source itself): the build would pack or copy what it writes.
    std::string Written(const std::string& path, const FolderId& id) {
        return written_.count({id.device, id.inode}) ? IntoOutput(path) : "";
    }

    // Walks the folder open at fd (taken over, closed when done), found at path, of that id.
    // The listing is read straight from the descriptor, a block at a time, into the block of
    // this depth (made once per depth and walk: the folder's own subfolders read into the next).
    std::string Folder(int fd, const std::string& path, const FolderId& id, bool topLevel) {
        open_.push_back(id);
        std::string problem;
        if (blocks_.size() < open_.size()) blocks_.emplace_back(32 * 1024);
        std::vector<char>& block = blocks_[open_.size() - 1];
        while (problem.empty()) {
            const long got = syscall(SYS_getdents64, fd, block.data(), block.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) problem = Unreadable(path, errno);
            if (got <= 0) break;
            for (long at = 0; at < got && problem.empty();) {
                const auto* entry = reinterpret_cast<const Dirent64*>(block.data() + at);
                at += entry->d_reclen;
                const std::string name = entry->d_name;
                if (name == "." || name == "..") continue;
                if (topLevel && name[0] == '.' && hidden_ == TopLevelHidden::LeftOut) continue;
                problem = Entry(fd, path + "/" + name, name, entry->d_type);
            }
        }
        open_.pop_back();
        close(fd);
        return problem;
    }

  private:
    // The folder open at fd (taken over, closed when done) and every real folder below it,
    // links not followed, as folders the build writes in. One it cannot read is passed over:
    // the build cannot write into it either.
    void Held(int fd) {
        struct stat st {};
        if (fstat(fd, &st) != 0 || !written_.insert({st.st_dev, st.st_ino}).second) {
            close(fd);
            return;
        }
        std::unique_ptr<DIR, int (*)(DIR*)> dir(fdopendir(fd), closedir);
        if (!dir) {
            close(fd);
            return;
        }
        while (const dirent* entry = readdir(dir.get())) {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN))
                continue;
            const int inner =
                openat(dirfd(dir.get()), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0) Held(inner);
        }
    }

    // A folder or file met, by its path below the source (a folder's with a final "/").
    void Met(const std::string& path, bool folder) {
        if (!entries_ || path.size() <= rootLength_ + 1) return;
        entries_->push_back(path.substr(rootLength_ + 1) + (folder ? "/" : ""));
    }

    std::string IntoOutput(const std::string& path) {
        outputEntry = path;
        return "\"" + path + "\" leads to the output folder";
    }

    // A link found in the walk that leads to the output folder or anything inside it.
    bool LinkIntoOutput(const std::string& path) const {
        return !output_.empty() && FileIdentity::IsWithin(fw::Text(path), fw::Text(output_ + "/."));
    }

    // Whether the folder of that id is one of the folders from the source down to here.
    bool Above(const FolderId& id) const { return std::find(open_.begin(), open_.end(), id) != open_.end(); }

    std::string Entry(int folder, const std::string& path, const std::string& name, unsigned char type) {
        // A regular file named in the folder (no link) needs only its read access checked.
        if (type == DT_REG) {
            if (faccessat(folder, name.c_str(), R_OK, AT_EACCESS) != 0) return Unreadable(path, errno);
            Met(path, false);
            return "";
        }
        if (type == DT_DIR) return RealFolder(folder, path, name);
        return Followed(path, type);
    }

    // A folder named in the folder (no link), or a folder mounted there.
    std::string RealFolder(int folder, const std::string& path, const std::string& name) {
        const int fd = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return Unreadable(path, errno);
        struct stat st {};
        std::string refused;
        if (fstat(fd, &st) != 0)
            refused = Unreadable(path, errno);
        else
            refused = Written(path, {st.st_dev, st.st_ino});
        if (refused.empty() && Above({st.st_dev, st.st_ino}))
            refused = "\"" + path + "\" leads back to a folder that holds it";
        if (!refused.empty()) {
            close(fd);
            return refused;
        }
        Met(path, true);
        return Folder(fd, path, FolderId{st.st_dev, st.st_ino}, false);
    }

    // A link, or an entry of a kind the listing did not give: looked at through its path.
    std::string Followed(const std::string& path, unsigned char type) {
        struct stat own {};
        const bool link =
            (type == DT_LNK || type == DT_UNKNOWN) && lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
        if (link && LinkIntoOutput(path)) return IntoOutput(path);
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) return Unreadable(path, errno);
        if (S_ISDIR(st.st_mode)) {
            const FolderId id{st.st_dev, st.st_ino};
            if (std::string refused = Written(path, id); !refused.empty()) return refused;
            if (Above(id)) return "the folder link \"" + path + "\" leads back to a folder that holds it";
            const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) return Unreadable(path, errno);
            Met(path, true);
            return Folder(fd, path, id, false);
        }
        if (!S_ISREG(st.st_mode)) return NoContent(path, st.st_mode);
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return Unreadable(path, errno);
        close(fd);
        Met(path, false);
        return "";
    }

    TopLevelHidden hidden_;
    std::string output_;                        // the output folder: a link into it is refused by its path
    std::set<std::pair<dev_t, ino_t>> written_; // the folders the build writes in
    size_t rootLength_;
    std::vector<std::string>* entries_;
    std::vector<FolderId> open_; // the folders from the source down to the one being read
    // A listing block per depth being read; a deque, so that a deeper one added keeps the
    // blocks above it where they are.
    std::deque<std::vector<char>> blocks_;
};

} // namespace

std::string SourceTreeProblem(const std::string& folder, TopLevelHidden hidden,
                              const std::vector<std::string>& written, std::string* outputEntry,
                              std::vector<std::string>* entries) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) return Unreadable(folder, errno);
    if (!S_ISDIR(st.st_mode)) return "\"" + folder + "\" is not a folder";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Unreadable(folder, errno);
    TreeWalk walk(hidden, written, folder.size(), entries);
    std::string problem = walk.Written(folder, FolderId{st.st_dev, st.st_ino});
    if (problem.empty())
        problem = walk.Folder(fd, folder, FolderId{st.st_dev, st.st_ino}, true);
    else
        close(fd);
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
                     const std::vector<std::string>& written) {
    std::string entry;
    const std::string problem = SourceTreeProblem(folder.ToUTF8(), hidden, written, &entry);
    return problem.empty() || RefuseSource(failure, problem, entry);
}

bool RefuseSource(const std::string& failure, const std::string& problem, const std::string& outputEntry) {
    ReportProblem(failure, problem);
    ViewConst::ToolMessage(outputEntry.empty()
                               ? fw::Text(failure)
                               : fw::Text(kOutputInsideSource) + "\n\n" + fw::Text(outputEntry));
    return false;
}

} // namespace toolparts
