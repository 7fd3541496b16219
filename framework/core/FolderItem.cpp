// File items: paths, queries and folder entries.
#include "framework/core/FolderItem.h"

#include "framework/core/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fw {
namespace {

// Doubles the buffer while getcwd reports ERANGE; any other failure, such as a removed working
// folder, falls back to "/".
std::string CurrentFolder() {
    std::vector<char> buf(PATH_MAX);
    while (getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE) return "/";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

// Absolute, without empty or "." elements and without a trailing "/".
// ".." stays as written: resolving it by text would be wrong across links.
std::string Normalize(const std::string& path) {
    // A relative path is anchored at the working folder when the item is built. With working
    // folder /home/u, "a//./b/" becomes "/home/u/a/b".
    const std::string full = !path.empty() && path[0] == '/' ? path : CurrentFolder() + "/" + path;
    std::string out;
    size_t i = 0;
    while (i < full.size()) {
        size_t j = full.find('/', i);
        if (j == std::string::npos) j = full.size();
        const std::string_view element(full.data() + i, j - i);
        if (!element.empty() && element != ".") {
            out += '/';
            out += element;
        }
        i = j + 1;
    }
    // Only a path of slashes and "." elements, such as "/./", leaves out empty and becomes the
    // root.
    return out.empty() ? "/" : out;
}

std::vector<std::string> SortedEntries(const std::string& folder, int& error) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) {
        error = errno;
        return names;
    }
    // Cleared on a successful open, so lastError_ reflects only the latest listing; sorting gives
    // the same order for the same folder contents.
    error = 0;
    while (dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

FolderItem::FolderItem(std::string nativePath) : path_(Normalize(nativePath)) {}

FolderItemPtr FolderItem::FromPath(const Text& path) {
    const std::string native = NativePathBytes(path);
    // A NUL byte cannot reach the system calls, so such a path gives no item; an empty path gives
    // SpecialFolder::ApplicationFolder().
    if (native.find('\0') != std::string::npos) return nullptr;
    if (native.empty()) return SpecialFolder::ApplicationFolder();
    return std::make_shared<FolderItem>(native);
}

bool FolderItem::Exists() const {
    struct stat st {};
    // lstat, unlike the stat used by IsFolder and IsRegularFile, does not follow a link, so a
    // dangling link still exists.
    return lstat(path_.c_str(), &st) == 0;
}

bool FolderItem::IsFolder() const {
    struct stat st {};
    return stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FolderItem::IsLink() const {
    struct stat st {};
    return lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool FolderItem::IsWriteable() const {
    return access(path_.c_str(), W_OK) == 0;
}

bool FolderItem::IsRegularFile() const {
    struct stat st {};
    return stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FolderItem::Length() const {
    struct stat st {};
    // Folders and paths that cannot be stat'ed report length 0.
    if (stat(path_.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 0;
    return static_cast<int64_t>(st.st_size);
}

Text FolderItem::NativePath() const {
    return Text(path_);
}

Text FolderItem::Name() const {
    return path_ == "/" ? Text() : Text(path_.substr(path_.rfind('/') + 1));
}

FolderItemPtr FolderItem::Parent() const {
    if (path_ == "/") return nullptr;
    const size_t slash = path_.rfind('/');
    // For "/etc" the last slash is at 0, so the parent is "/" rather than an empty path.
    return std::make_shared<FolderItem>(slash == 0 ? std::string("/") : path_.substr(0, slash));
}

FolderItemPtr FolderItem::Child(const Text& name) const {
    const std::string element = NativePathBytes(name);
    // One path element only: a name cannot lead out of this folder.
    if (element.empty() || element == "." || element == ".." ||
        element.find_first_of(std::string("/\0", 2)) != std::string::npos)
        return nullptr;
    return std::make_shared<FolderItem>(path_ == "/" ? "/" + element : path_ + "/" + element);
}

int64_t FolderItem::Count() const {
    // Each count or index lists the folder afresh, so results follow changes on disk between
    // calls.
    return static_cast<int64_t>(SortedEntries(path_, lastError_).size());
}

std::vector<Text> FolderItem::EntryNames() const {
    std::vector<Text> names;
    for (std::string& name : SortedEntries(path_, lastError_))
        names.emplace_back(std::move(name));
    return names;
}

FolderItemPtr FolderItem::TrueItem(int64_t index) const {
    const std::vector<std::string> names = SortedEntries(path_, lastError_);
    // Indexes start at 1: with entries a, b, c, TrueItem(1) gives a, while TrueItem(4) gives null
    // with lastError_ set to ENOENT unless the listing itself failed.
    if (index < 1 || index > static_cast<int64_t>(names.size())) {
        if (lastError_ == 0) lastError_ = ENOENT;
        return nullptr;
    }
    return Child(Text(names[static_cast<size_t>(index - 1)]));
}

FolderItemPtr FolderItem::Item(int64_t index) const {
    FolderItemPtr entry = TrueItem(index);
    if (!entry || !entry->IsLink()) return entry;
    // A link gives the item it leads to; a dangling link gives none.
    std::unique_ptr<char, void (*)(void*)> target(realpath(entry->path_.c_str(), nullptr), std::free);
    if (!target) {
        lastError_ = errno;
        return nullptr;
    }
    return std::make_shared<FolderItem>(std::string(target.get()));
}

bool FolderItem::Visible() const {
    // A name starting with '.' is hidden; the root's empty name finds no dot and counts as
    // visible.
    return Name().Bytes().rfind('.', 0) != 0;
}

} // namespace fw
