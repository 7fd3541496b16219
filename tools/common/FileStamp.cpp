#include "tools/common/FileStamp.h"

#include "framework/core/FolderItem.h"
#include "tools/common/Fnv1a.h"

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

namespace toolrecords {
namespace {

// FNV-1a over the file's bytes, read in blocks so that a file of any size costs one block of
// memory.
uint64_t DigestOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    toolparts::Fnv1a hash;
    std::vector<char> block(1 << 16);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
        hash.Add(std::string_view(block.data(), static_cast<size_t>(in.gcount())));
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
    stamp.digest_ = DigestOf(item->NativePath().Bytes());
    return stamp;
}

} // namespace toolrecords
