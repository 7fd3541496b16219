#pragma once
// A folder a build writes in, held open for the whole build. Its sub-folders are opened
// through it without following links, and every file is written relative to it, so a link
// swapped in for one of its entries after the build began is never followed: nothing is
// written outside the folder. Each entry is named by one name inside the folder: a name
// holding "/", or "." or "..", fails with EINVAL.
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace toolparts {

class OpenFolder {
  public:
    OpenFolder() = default;
    // The folder at the path as the user named it (a link there leads to the folder chosen).
    static OpenFolder AtPath(const std::string& path);
    ~OpenFolder();
    OpenFolder(OpenFolder&& other) noexcept;
    OpenFolder& operator=(OpenFolder&& other) noexcept;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The same folder through a descriptor of its own.
    OpenFolder Duplicate() const;
    int Descriptor() const { return fd_; }
    // The entry as a path that a program this process starts reaches through this open
    // folder, whatever is at the folder's own path by then.
    std::string PathOf(const std::string& name) const;

    // The real folder of that name inside this one, made when missing (mode 0777 less the
    // umask). Not open (errno ELOOP or ENOTDIR) when a link or a file is there.
    OpenFolder Folder(const std::string& name) const;
    // The real folder of that name already there (ENOENT when none).
    OpenFolder Existing(const std::string& name) const;
    // The same, but only a folder made now: one already there gives EEXIST.
    OpenFolder NewFolder(const std::string& name) const;

    // The folder at the name (not a link) when it is this user's and nobody else can write
    // in it.
    OpenFolder OwnFolder(const std::string& name) const;
    // A fresh folder with a temporary name, mode 0700: only this user writes in it. Its
    // name goes to `name`. It carries the mark of its own name and is locked while it stays
    // open. Such folders left by a build that ended while its tool wrote (its exact name,
    // this user's, its own mark, its lock free) are removed first; nothing else is.
    OpenFolder PrivateFolder(std::string& name) const;
    // Removes the folders here that PrivateFolder's rule proves left by a build that ended
    // (those of earlier versions of the tools, which built in such folders).
    void RemoveLeftoverFolders() const;

    // Writes the bytes to a temporary file beside the name (a short name of its own, so any
    // legal name can be written) and renames it over the name; the file gets the permission
    // bits given. False with errno.
    bool WriteFile(const std::string& name, std::string_view bytes, mode_t mode) const;
    // The same with the bits a new file gets here (0666 less the umask) and execute for
    // everyone added, all set through the file's descriptor.
    bool WriteExecutable(const std::string& name, std::string_view bytes) const;
    // Copies the content and permission bits (set-user and set-group bits left off) of the
    // regular file at the path (links followed) the same way. A folder at the name is never
    // replaced. False with errno.
    bool CopyFileIn(const std::string& name, const std::string& fromPath) const;
    bool Rename(const std::string& from, const std::string& to) const;
    // Moves the entry to the name in the other folder (renameat: an entry there is replaced,
    // a link as itself, never followed). False with errno.
    bool MoveInto(const std::string& from, const OpenFolder& folder, const std::string& to) const;
    // The first entry a removal left, as its path below the folder, and the cause it met.
    struct Stayed {
        std::string path;
        int error = 0;
    };
    // Removes the entry: a file or a link as itself, a folder with everything in it, no
    // link inside followed. True when nothing is left at the name; otherwise, given `stayed`,
    // the first entry that stayed goes there.
    bool Remove(const std::string& name, Stayed* stayed = nullptr) const;
    // The names of the entries in the folder ("." and ".." left out).
    std::vector<std::string> Names() const;

  private:
    explicit OpenFolder(int fd) : fd_(fd) {}
    enum class Make { Never, WhenMissing, Always };
    OpenFolder OpenChild(const std::string& name, Make make) const;
    // The permission bits a written file ends with: exactly `mode`, or (when `executable`)
    // those it was made with and execute for everyone.
    struct Bits {
        mode_t mode;
        bool executable;
    };
    bool WriteFrom(const std::string& name, int fromFd, std::string_view bytes, Bits bits) const;
    int fd_ = -1;
};

} // namespace toolparts
