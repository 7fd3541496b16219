#include "tools/common/FolderLock.h"

#include "framework/core/FolderItem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace toolrecords {

FolderLock::FolderLock(const fw::Text& path) {
    const fw::FolderItemPtr item = fw::FolderItem::FromPath(path);
    if (!item) return;
    std::filesystem::path folder = std::filesystem::path(item->NativePath().Bytes()).parent_path();
    if (folder.empty()) folder = ".";
    fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    int result;
    do
        result = flock(fd_, LOCK_EX);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        close(fd_);
        fd_ = -1;
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) close(fd_); // closing releases the lock
}

} // namespace toolrecords
