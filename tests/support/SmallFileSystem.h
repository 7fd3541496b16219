#pragma once
// A small tmpfs mounted over a folder for one test (the tests run as root), so that a write
// can meet a full file system. Mounted() is false where no file system may be mounted; the
// test then skips. Declare it after the folder's owner, so that it is unmounted first.
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class SmallFileSystem {
  public:
    SmallFileSystem(const std::string& folder, size_t bytes) : folder_(folder) {
        mkdir(folder.c_str(), 0755);
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    // Takes every free byte with one file at the top; true when the file system is then full.
    bool Fill() const {
        const int fd = open(Filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return false;
        const std::string block(4096, 'f');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        close(fd);
        return full;
    }
    void Free() const { unlink(Filler().c_str()); }

  private:
    std::string Filler() const { return folder_ + "/filler"; }

    std::string folder_;
    bool mounted_ = false;
};
