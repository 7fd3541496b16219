#include "tools/common/FileStamp.h"

#include "framework/core/FolderItem.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace toolrecords {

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
    std::ifstream in(item->NativePath().Bytes(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stamp.digest_ = std::hash<std::string>{}(bytes);
    return stamp;
}

} // namespace toolrecords
