#include "tools/common/TreeCopy.h"

#include "framework/core/Thread.h"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace toolparts {

void TreeCopy::PassOver(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) passedOver_.push_back({st.st_dev, st.st_ino});
}

bool TreeCopy::Seen(const Id& id) const {
    auto has = [&id](const std::vector<Id>& v) { return std::find(v.begin(), v.end(), id) != v.end(); };
    return has(ancestors_) || has(destinations_) || has(passedOver_);
}

bool TreeCopy::Copy(const std::string& source, const OpenFolder& destination) {
    struct stat src {
    }, dst{};
    if (!destination.IsOpen() || stat(source.c_str(), &src) != 0 || !S_ISDIR(src.st_mode) ||
        fstat(destination.Descriptor(), &dst) != 0)
        return false;
    const Id srcId{src.st_dev, src.st_ino}, dstId{dst.st_dev, dst.st_ino};
    if (srcId == dstId) return false; // a folder cannot be copied onto itself
    ancestors_.push_back(srcId);
    destinations_.push_back(dstId);
    const bool result = CopyEntries(source, destination);
    ancestors_.pop_back();
    return result;
}

bool TreeCopy::CopyEntries(const std::string& source, const OpenFolder& destination) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(source.c_str()), closedir);
    if (!dir) return false;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    bool result = true;
    for (const std::string& name : names) {
        const std::string path = source + "/" + name;
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) continue; // a dangling link is passed over
        if (!S_ISDIR(st.st_mode)) {
            result = destination.CopyFileIn(name, path) && result;
        } else if (!Seen({st.st_dev, st.st_ino})) {
            OpenFolder inside = destination.Folder(name);
            result = inside.IsOpen() && Copy(path, inside) && result;
        }
        fw::YieldToNextThread();
    }
    return result;
}

} // namespace toolparts
