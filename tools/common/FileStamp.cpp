#include "tools/common/FileStamp.h"

#include "framework/core/FolderItem.h"
#include "tools/common/Fnv1a.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace toolrecords {
namespace {

// FNV-1a over a regular file's bytes, read in blocks so that a file of any size costs one
// block of memory. Anything else (a FIFO, a device) digests as nothing: its bytes are no
// version of a file, and reading them would hold the window's thread for as long as their
// writer likes. It is opened without waiting, in case it became such a node after the look.
uint64_t DigestOf(const std::string& path, const struct stat& looked) {
    toolparts::Fnv1a hash;
    if (!S_ISREG(looked.st_mode)) return hash.Value();
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat opened {};
    if (fd >= 0 && fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
        std::vector<char> block(1 << 16);
        for (;;) {
            const ssize_t n = read(fd, block.data(), block.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            hash.Add(std::string_view(block.data(), static_cast<size_t>(n)));
        }
    }
    if (fd >= 0) close(fd);
    return hash.Value();
}

} // namespace

FileStamp FileStamp::Of(const fw::Text& path) {
    FileStamp stamp;
    const fw::FolderItemPtr item = fw::FolderItem::FromPath(path);
    struct stat st {};
    if (!item || stat(item->NativePath().Bytes().c_str(), &st) != 0) return stamp;
    stamp.exists_ = true;
    stamp.device_ = static_cast<uint64_t>(st.st_dev);
    stamp.inode_ = static_cast<uint64_t>(st.st_ino);
    stamp.size_ = static_cast<int64_t>(st.st_size);
    stamp.seconds_ = static_cast<int64_t>(st.st_mtim.tv_sec);
    stamp.nanoseconds_ = static_cast<int64_t>(st.st_mtim.tv_nsec);
    stamp.digest_ = DigestOf(item->NativePath().Bytes(), st);
    return stamp;
}

bool FileStamp::StreamAt(const fw::Text& path) {
    const fw::FolderItemPtr item = fw::FolderItem::FromPath(path);
    struct stat st {};
    return item && stat(item->NativePath().Bytes().c_str(), &st) == 0 &&
           (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

} // namespace toolrecords
