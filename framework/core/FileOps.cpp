// Whole-file replacement through a temporary file, and checked reading.
#include "framework/core/FileOps.h"

#include "framework/core/AtomicFile.h"
#include "framework/core/NativePath.h"
#include "framework/core/NoLinkPath.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {
namespace {

// Owns an open descriptor.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

ReadRefusal RefusalForOpenError(int error, bool noFollow) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ReadRefusal::Missing;
    case ELOOP:
        return noFollow ? ReadRefusal::Link : ReadRefusal::Unreadable;
    case ENXIO: // a socket or a device without its driver
        return ReadRefusal::NotRegular;
    default:
        return ReadRefusal::Unreadable;
    }
}

ReadRefusal CheckOpenFile(const struct stat& st, const CarefulReadOptions& options) {
    if (options.requireRegular && !S_ISREG(st.st_mode)) return ReadRefusal::NotRegular;
    if (options.requireOwnUser && st.st_uid != geteuid() && st.st_uid != 0) return ReadRefusal::WrongOwner;
    // With no name left, the file was removed or replaced after it was opened: it is gone.
    if (options.requireSingleLink && st.st_nlink == 0) return ReadRefusal::Missing;
    if (options.requireSingleLink && st.st_nlink > 1) return ReadRefusal::HardLinked;
    if (options.maxBytes >= 0 && st.st_size > options.maxBytes) return ReadRefusal::TooLarge;
    return ReadRefusal::None;
}

// Reads to the end; a file that grows past the limit while being read is refused.
ReadRefusal ReadAll(int fd, int64_t maxBytes, std::string& out) {
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReadRefusal::Unreadable;
        if (n == 0) return ReadRefusal::None;
        out.append(buf, static_cast<size_t>(n));
        if (maxBytes >= 0 && static_cast<int64_t>(out.size()) > maxBytes) return ReadRefusal::TooLarge;
    }
}

} // namespace

FileReplacement::FileReplacement(const Text& path, ReplaceOptions options)
    : mode_(options.mode), durable_(options.durable) {
    const std::string target = NativePathBytes(path);
    struct stat st {};
    if (options.keepMode && stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        mode_ = static_cast<int>(st.st_mode & 07777);
    const FolderLinks links = options.noLinkInPath       ? FolderLinks::Refuse
                              : options.trustedLinksOnly ? FolderLinks::TrustedOnly
                                                         : FolderLinks::Follow;
    if (!target.empty() && target.find('\0') == std::string::npos)
        file_ = std::make_unique<AtomicFile>(target, links);
}

FileReplacement::~FileReplacement() = default;

bool FileReplacement::Open() {
    if (!file_) {
        errno = EINVAL;
        return false;
    }
    if (file_->Open()) return true;
    file_.reset();
    return false;
}

bool FileReplacement::Write(std::string_view bytes) {
    if (!file_) {
        errno = EBADF;
        return false;
    }
    if (file_->Write(bytes)) return true;
    file_.reset();
    return false;
}

bool FileReplacement::Commit() {
    if (!file_) {
        errno = EBADF;
        return false;
    }
    const bool committed = file_->Commit(mode_, durable_);
    file_.reset();
    return committed;
}

bool ReplaceFileContents(const Text& path, const std::string& bytes, ReplaceOptions options) {
    FileReplacement file(path, options);
    return file.Open() && file.Write(bytes) && file.Commit();
}

std::string UntrustedFolderLink(const Text& path) {
    return UntrustedFolderLink(NativePathBytes(path));
}

bool RemoveFile(const Text& path, bool noLinkInPath) {
    const std::string native = NativePathBytes(path);
    if (native.empty() || native.find('\0') != std::string::npos) {
        errno = EINVAL;
        return false;
    }
    std::string name;
    Descriptor folder(
        OpenParentFolder(native, noLinkInPath ? FolderLinks::Refuse : FolderLinks::Follow, name));
    if (folder.Get() < 0) return errno == ENOENT;
    if (name.empty()) {
        errno = EISDIR;
        return false;
    }
    return unlinkat(folder.Get(), name.c_str(), 0) == 0 || errno == ENOENT;
}

CarefulRead ReadFileCarefully(const Text& path, CarefulReadOptions options) {
    CarefulRead result;
    const std::string native = NativePathBytes(path);
    if (native.empty() || native.find('\0') != std::string::npos) {
        result.refusal = ReadRefusal::Missing;
        return result;
    }
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    const bool noFollow = options.noFollow || options.noLinkInPath;
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (noFollow ? O_NOFOLLOW : 0);
    bool linkInFolders = false;
    Descriptor fd(options.noLinkInPath ? OpenWithoutLinks(native, flags, 0, &linkInFolders)
                                       : open(native.c_str(), flags));
    if (fd.Get() < 0) {
        result.refusal = linkInFolders ? ReadRefusal::LinkInPath : RefusalForOpenError(errno, noFollow);
        return result;
    }
    struct stat st {};
    if (fstat(fd.Get(), &st) != 0) {
        result.refusal = ReadRefusal::Unreadable;
        return result;
    }
    result.opened = FileKey{uint64_t(st.st_dev), uint64_t(st.st_ino)};
    result.refusal = CheckOpenFile(st, options);
    if (result.refusal != ReadRefusal::None) return result;
    if (S_ISDIR(st.st_mode)) {
        result.refusal = ReadRefusal::NotRegular;
        return result;
    }
    fcntl(fd.Get(), F_SETFL, fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    std::string bytes;
    // Room for the whole file at once (a regular file's length is known), so the text is not
    // moved while it grows.
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        const int64_t room =
            options.maxBytes >= 0 ? std::min<int64_t>(st.st_size, options.maxBytes + 1) : st.st_size;
        bytes.reserve(static_cast<size_t>(room));
    }
    result.refusal = ReadAll(fd.Get(), options.maxBytes, bytes);
    if (result.refusal == ReadRefusal::None) result.bytes = std::move(bytes);
    return result;
}

const char* RefusalText(ReadRefusal refusal) {
    switch (refusal) {
    case ReadRefusal::None:
        return "read";
    case ReadRefusal::Missing:
        return "the file does not exist";
    case ReadRefusal::Link:
        return "the file is a symbolic link";
    case ReadRefusal::LinkInPath:
        return "a folder on the path is a symbolic link";
    case ReadRefusal::HardLinked:
        return "the file has more than one name (a hard link)";
    case ReadRefusal::NotRegular:
        return "the file is not a regular file";
    case ReadRefusal::WrongOwner:
        return "the file belongs to another user";
    case ReadRefusal::TooLarge:
        return "the file is too large";
    case ReadRefusal::Unreadable:
        return "the file cannot be read";
    }
    return "unknown";
}

} // namespace fw
