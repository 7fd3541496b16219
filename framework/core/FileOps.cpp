// Whole-file replacement through a temporary file, and checked reading.
#include "framework/core/FileOps.h"

#include "framework/core/AtomicFile.h"
#include "framework/core/NamedTarget.h"
#include "framework/core/NativePath.h"
#include "framework/core/NoLinkPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// Reads to the end straight into out's free room (a regular file's whole length was reserved);
// a file that grows past the limit while being read is refused. The room is made once per
// growth, so each byte is cleared once however short the reads are (a pipe gives a few KiB at a
// time). Within what was reserved it grows by pieces small enough to stay in the cache, so the
// read writes over cleared bytes there rather than in memory a second time.
ReadRefusal ReadAll(int fd, int64_t maxBytes, std::string& out) {
    // One byte past the limit tells a file that is too large.
    const size_t limit = maxBytes >= 0 ? static_cast<size_t>(maxBytes) + 1 : SIZE_MAX;
    constexpr size_t kFirstRoom = 65536;
    constexpr size_t kPiece = size_t{256} << 10;
    size_t used = out.size();
    for (;;) {
        if (used == out.size()) {
            const size_t room = out.capacity() > used ? std::min(out.capacity(), used + kPiece)
                                                      : std::max(out.size() * 2, used + kFirstRoom);
            out.resize(std::min(limit, room));
        }
        const ssize_t n = read(fd, out.data() + used, out.size() - used);
        if (n < 0 && errno == EINTR) continue;
        used += static_cast<size_t>(std::max<ssize_t>(n, 0));
        if (n <= 0 || used >= limit) {
            out.resize(used);
            if (n < 0) return ReadRefusal::Unreadable;
            return n == 0 ? ReadRefusal::None : ReadRefusal::TooLarge;
        }
    }
}

int64_t Nanoseconds(const struct timespec& time) {
    return int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileStamp StampOf(const struct stat& st) {
    return FileStamp{uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size), Nanoseconds(st.st_mtim),
                     Nanoseconds(st.st_ctim)};
}

} // namespace

std::optional<FileStamp> SettledStamp(const std::optional<FileStamp>& stamp, int64_t lookedAtNs) {
    constexpr int64_t kGranularityNs = 2'000'000'000;
    if (!stamp || lookedAtNs - std::max(stamp->modifiedNs, stamp->changedNs) < kGranularityNs)
        return std::nullopt;
    return stamp;
}

int64_t NowRealtimeNs() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

FileReplacement::FileReplacement(const Text& path, ReplaceOptions options)
    : FileReplacement(NativePathBytes(path), options, Native{}) {}

FileReplacement::FileReplacement(std::string target, ReplaceOptions options, Native)
    : target_(std::move(target)), options_(options), mode_(options.mode) {
    struct stat st {};
    if (options.keepMode && stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        mode_ = static_cast<int>(st.st_mode & 07777);
}

FileReplacement::~FileReplacement() = default;

bool FileReplacement::Fail(int error, std::string why) {
    file_.reset();
    stream_.reset();
    if (options_.failure)
        *options_.failure = why.empty() ? std::string(std::strerror(error)) : std::move(why);
    errno = error;
    return false;
}

bool FileReplacement::Open() {
    if (target_.empty() || target_.find('\0') != std::string::npos) return Fail(EINVAL, "");
    if (options_.noLinkInPath) {
        const int folder = OpenParentFolder(target_, FolderLinks::Refuse, name_);
        if (folder < 0) return Fail(errno, "");
        KeepFolder(folder);
        file_ = std::make_unique<AtomicFile>(folder, name_);
    } else {
        const FolderLinks links = options_.trustedLinksOnly ? FolderLinks::TrustedOnly : FolderLinks::Follow;
        NamedTarget target =
            NamedTarget::Resolve(target_, links, options_.readerWait, !options_.regularFileOnly);
        switch (target.GetKind()) {
        case NamedTarget::Kind::Refused:
            return Fail(target.Error(), target.Reason());
        case NamedTarget::Kind::Stream:
            if (options_.regularFileOnly) return Fail(ESPIPE, "not a regular file");
            stream_ = std::make_unique<NamedTarget>(std::move(target));
            return true;
        case NamedTarget::Kind::File:
            const int folder = target.TakeFolder();
            KeepFolder(folder);
            name_ = target.Name();
            file_ = std::make_unique<AtomicFile>(folder, name_);
            break;
        }
    }
    if (file_->Open()) return true;
    return Fail(errno, "");
}

bool FileReplacement::Write(std::string_view bytes) {
    if (stream_)
        return stream_->Write(bytes) || Fail(errno, errno == ETIMEDOUT ? "its reader took too long" : "");
    if (!file_) return Fail(EBADF, "");
    return file_->Write(bytes) || Fail(errno, "");
}

bool FileReplacement::Commit() {
    if (stream_) {
        const bool closed = stream_->Close();
        const int error = errno;
        stream_.reset();
        return closed || Fail(error, "");
    }
    if (!file_) return Fail(EBADF, "");
    if (recheck_ && !StillNamed()) return Redeliver();
    const bool committed = file_->Commit(mode_, options_.durable);
    if (!committed) return Fail(errno, "");
    file_.reset();
    return true;
}

// Commit looks at the path again: the folder the file is made in is known by its device and inode.
void FileReplacement::KeepFolder(int folder) {
    struct stat st {};
    recheck_ = fstat(folder, &st) == 0;
    folderDevice_ = st.st_dev;
    folderInode_ = st.st_ino;
}

// The path names, by the rule, a regular file (or nothing) of the same name in the same folder;
// with noLinkInPath, whatever entry of that name in the same folder (the entry is replaced).
bool FileReplacement::StillNamed() const {
    std::string name;
    int folder = -1;
    if (options_.noLinkInPath) {
        folder = OpenParentFolder(target_, FolderLinks::Refuse, name);
    } else {
        const FolderLinks links = options_.trustedLinksOnly ? FolderLinks::TrustedOnly : FolderLinks::Follow;
        NamedTarget now = NamedTarget::Resolve(target_, links, options_.readerWait, false);
        if (now.GetKind() != NamedTarget::Kind::File) return false;
        name = now.Name();
        folder = now.TakeFolder();
    }
    const Descriptor held(folder);
    struct stat st {};
    return folder >= 0 && name == name_ && fstat(folder, &st) == 0 && st.st_dev == folderDevice_ &&
           st.st_ino == folderInode_;
}

// The finished file's bytes, read back from it, written to what the path names now.
bool FileReplacement::Redeliver() {
    const Descriptor body(file_->ReadBack());
    if (body.Get() < 0) return Fail(errno, "");
    file_.reset(); // the unnamed file lives on through body
    ReplaceOptions options = options_;
    options.regularFileOnly = false;
    FileReplacement now(target_, options, Native{});
    return now.Open() && now.WriteFrom(body.Get()) && now.Commit();
}

bool FileReplacement::WriteFrom(int fd) {
    if (file_) return file_->WriteFrom(fd) || Fail(errno, "");
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(errno, "");
        if (n == 0) return true;
        if (!Write(std::string_view(buf, static_cast<size_t>(n)))) return false;
    }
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
    result.stamp = StampOf(st);
    result.refusal =
        result.stamp == options.unlessStamped ? ReadRefusal::Unchanged : CheckOpenFile(st, options);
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
        bytes.reserve(static_cast<size_t>(room) + 1); // the +1 lets the read see the end at once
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
    case ReadRefusal::Unchanged:
        return "the file has not changed since it was last read";
    case ReadRefusal::TooLarge:
        return "the file is too large";
    case ReadRefusal::Unreadable:
        return "the file cannot be read";
    }
    return "unknown";
}

} // namespace fw
