/*
 * Walks a source folder's tree, following links, and returns the first problem found, or empty
 * text when there is none. A problem is an unreadable folder or file, or a folder link that leads
 * back to a folder above it. Names beginning with "." are skipped only at the top. TreeWalk keeps
 * the device and inode of each folder on the current path, so a looping link is caught before the
 * walk could descend forever.
 */
#include "tools/assembler/SourceTreeCheck.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace assembler {
namespace {

// Device and inode together identify a folder however it is reached, so a link back to an ancestor
// matches.
struct FolderId {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId&) const = default;
};

std::string Unreadable(const std::string& path, int error) {
    return "cannot read \"" + path + "\": " + std::strerror(error);
}

class TreeWalk {
  public:
    std::string Folder(const std::string& path, const struct stat& st, bool topLevel) {
        const FolderId id{st.st_dev, st.st_ino};
        for (const FolderId& open : open_)
            if (open == id) return "the folder link \"" + path + "\" leads back to a folder that holds it";
        std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path.c_str()), closedir);
        if (!dir) return Unreadable(path, errno);
        // The id is pushed only after opendir succeeds and popped after the loop, so open_ holds
        // exactly the folders on the current path.
        open_.push_back(id);
        std::string problem;
        while (problem.empty()) {
            // readdir returns null both at the end and on an error; only a set errno tells them
            // apart.
            errno = 0;
            const dirent* entry = readdir(dir.get());
            if (!entry) {
                if (errno) problem = Unreadable(path, errno);
                break;
            }
            const std::string name = entry->d_name;
            // topLevel is true only for the source itself, so "./.git" is skipped while "sub/.git"
            // is walked.
            if (name == "." || name == ".." || (topLevel && name[0] == '.')) continue;
            problem = Entry(path + "/" + name);
        }
        open_.pop_back();
        return problem;
    }

  private:
    std::string Entry(const std::string& path) {
        struct stat st {};
        // stat follows links, so a link to a folder is walked as a folder and a broken link fails
        // here.
        if (stat(path.c_str(), &st) != 0) return Unreadable(path, errno);
        if (S_ISDIR(st.st_mode)) return Folder(path, st, false);
        // Other kinds such as fifos, sockets and devices pass without being opened.
        if (!S_ISREG(st.st_mode)) return "";
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return Unreadable(path, errno);
        close(fd);
        return "";
    }

    std::vector<FolderId> open_; // the folders from the source down to the one being read
};

} // namespace

std::string SourceTreeProblem(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) return Unreadable(folder, errno);
    if (!S_ISDIR(st.st_mode)) return "\"" + folder + "\" is not a folder";
    return TreeWalk().Folder(folder, st, true);
}

} // namespace assembler
