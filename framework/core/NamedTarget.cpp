// The one rule for what a path named for writing stands for (see NamedTarget.h).
#include "framework/core/NamedTarget.h"
#include "framework/core/SigPipeBlocker.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace fw {
namespace {

// As many links as the system itself follows for one path.
constexpr int kMostLinks = 40;
// How often a FIFO is looked at again while its reader is awaited.
constexpr std::chrono::milliseconds kReaderLook{10};

constexpr char kUntrustedLink[] = "another user's link in a shared sticky folder";
constexpr char kUntrustedNode[] = "another user's FIFO or device in a shared sticky folder";

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A link in /proc that names an open pipe or socket ("pipe:[1234]") rather than a path.
bool NamesAnOpenObject(int folder, const std::string& target) {
    struct statfs fs {};
    return !target.starts_with('/') && fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// The pipe, FIFO or terminal of `copy` (a descriptor this code made and holds, whose object is
// `opened`), opened again through its own link in `folder` (/proc/self/fd) as a description of
// this process's own, non-blocking: the write then hands it as much as it takes, and waits for
// room only within its bound. The descriptor shared with whoever made it stays blocking: a pipe
// could be given no more than PIPE_BUF bytes each time it had room, and a terminal, whose room
// is not known, could hold a write for as long as it stopped reading. The copy's link, not the
// one named, is opened: the named number may be closed and taken again by another thread
// meanwhile, the copy's cannot. -1 when the open is refused (another user's pipe or terminal,
// no reader left) or reaches another object.
int ReopenedStream(int folder, int copy, const struct stat& opened) {
    const std::string link = std::to_string(copy);
    const int fd = openat(folder, link.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_dev == opened.st_dev && st.st_ino == opened.st_ino) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

// Whether `fd` (whose object is `opened`) is a terminal that its device number names alone, so
// that opening it again reaches that terminal. Not /dev/tty, /dev/console nor the pseudo-terminal
// multiplexer (their major number): an open of those reaches whatever terminal is the caller's
// or makes a new pair.
bool OneTerminal(int fd, const struct stat& opened) {
    constexpr unsigned kTerminalAliases = 5;
    return S_ISCHR(opened.st_mode) && major(opened.st_rdev) != kTerminalAliases && isatty(fd);
}

// A copy of this process's own descriptor that the link `name` in /proc/self/fd stands for,
// when it is open for writing on a regular file, a FIFO or a character device: written
// through as the shell writes into /dev/stdout (at its offset, appending where it was opened
// so, whoever made the pipe), never replaced; a pipe, a FIFO or a terminal, which have no
// offset, through a description of its own where it can be opened again (`shared` false).
// Other devices are not opened again (an open may act on the device). -1 otherwise.
int OwnDescriptorCopy(int folder, const std::string& name, bool& shared) {
    struct stat here {};
    struct stat own {};
    if (fstat(folder, &here) != 0 || stat("/proc/self/fd", &own) != 0 || here.st_dev != own.st_dev ||
        here.st_ino != own.st_ino)
        return -1;
    int number = 0;
    for (const char digit : name) {
        if (digit < '0' || digit > '9' || number > 100000000) return -1;
        number = number * 10 + (digit - '0');
    }
    const int flags = fcntl(number, F_GETFL);
    if (name.empty() || flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return -1;
    const int copy = fcntl(number, F_DUPFD_CLOEXEC, 0);
    struct stat opened {};
    const bool known = copy >= 0 && fstat(copy, &opened) == 0;
    shared = true;
    if (known && (S_ISFIFO(opened.st_mode) || OneTerminal(copy, opened))) {
        const int own = ReopenedStream(folder, copy, opened);
        if (own < 0) return copy;
        close(copy);
        shared = false;
        return own;
    }
    if (known && (S_ISREG(opened.st_mode) || S_ISCHR(opened.st_mode))) return copy;
    if (copy >= 0) close(copy);
    return -1;
}

// What a kind of node that is neither written into nor replaced is refused for.
const char* RefusalFor(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISSOCK(mode)) return "it is a socket";
    if (S_ISBLK(mode)) return "it is a block device";
    return "it is neither a file, a FIFO nor a character device";
}

int ErrorFor(mode_t mode) {
    if (S_ISDIR(mode)) return EISDIR;
    if (S_ISSOCK(mode)) return ENXIO;
    return EPERM;
}

} // namespace

NamedTarget::~NamedTarget() {
    if (folder_ >= 0) close(folder_);
    if (stream_ >= 0) close(stream_);
}

NamedTarget::NamedTarget(NamedTarget&& other) noexcept
    : kind_(other.kind_), folder_(std::exchange(other.folder_, -1)),
      stream_(std::exchange(other.stream_, -1)), shared_(other.shared_), name_(std::move(other.name_)),
      error_(other.error_), reason_(std::move(other.reason_)), wait_(other.wait_), waited_(other.waited_) {}

NamedTarget& NamedTarget::operator=(NamedTarget&& other) noexcept {
    if (this != &other) {
        NamedTarget gone(std::move(*this));
        kind_ = other.kind_;
        folder_ = std::exchange(other.folder_, -1);
        stream_ = std::exchange(other.stream_, -1);
        shared_ = other.shared_;
        name_ = std::move(other.name_);
        error_ = other.error_;
        reason_ = std::move(other.reason_);
        wait_ = other.wait_;
        waited_ = other.waited_;
    }
    return *this;
}

int NamedTarget::TakeFolder() {
    return std::exchange(folder_, -1);
}

NamedTarget NamedTarget::Refuse(int error, std::string reason) {
    NamedTarget refused;
    refused.error_ = error;
    refused.reason_ = reason.empty() ? std::string(std::strerror(error)) : std::move(reason);
    return refused;
}

NamedTarget NamedTarget::Resolve(const std::string& path, FolderLinks rule, ReaderWait wait,
                                 bool openStreams) {
    if (path.empty() || path.find('\0') != std::string::npos)
        return Refuse(EINVAL, "the path is empty or invalid");
    std::string current = path;
    for (int links = 0;; ++links) {
        NamedTarget target;
        bool linkRefused = false;
        target.folder_ = OpenParentFolder(current, rule, target.name_, &linkRefused);
        if (target.folder_ < 0) return Refuse(errno, linkRefused ? kUntrustedLink : "");
        const std::string& name = target.name_;
        if (name.empty() || name == "." || name == "..") return Refuse(EISDIR, RefusalFor(S_IFDIR));
        struct stat st {};
        if (fstatat(target.folder_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && links > 0) return Refuse(ENOENT, "the link names nothing");
            if (errno != ENOENT) return Refuse(errno, "");
            target.kind_ = Kind::File; // a new file
            return target;
        }
        if (S_ISREG(st.st_mode)) {
            target.kind_ = Kind::File;
            return target;
        }
        if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
            // Another user's FIFO in a sticky folder open to all could not be replaced there:
            // nor is it written into, lest its maker read what was meant for this user.
            if (!TrustedLink(target.folder_, st)) return Refuse(EACCES, kUntrustedNode);
            if (!openStreams) return UnopenedStream();
            return OpenStream(target.folder_, name, false, wait);
        }
        if (!S_ISLNK(st.st_mode)) return Refuse(ErrorFor(st.st_mode), RefusalFor(st.st_mode));
        if (links == kMostLinks) return Refuse(ELOOP, "too many links");
        if (rule == FolderLinks::TrustedOnly && !TrustedLink(target.folder_, st))
            return Refuse(ELOOP, kUntrustedLink);
        bool shared = false;
        if (const int own = OwnDescriptorCopy(target.folder_, name, shared); own >= 0) {
            if (!openStreams) {
                close(own);
                return UnopenedStream();
            }
            NamedTarget stream;
            stream.kind_ = Kind::Stream;
            stream.stream_ = own;
            stream.shared_ = shared;
            stream.wait_ = wait;
            return stream;
        }
        std::string named;
        if (!ReadLinkAt(target.folder_, name, named)) return Refuse(errno, "");
        if (NamesAnOpenObject(target.folder_, named)) {
            // Only the link leads to it: its kind is learnt through the link itself.
            const int object = openat(target.folder_, name.c_str(), O_PATH | O_CLOEXEC);
            struct stat at {};
            const bool known = object >= 0 && fstat(object, &at) == 0;
            const int error = errno;
            if (object >= 0) close(object);
            if (!known) return Refuse(error, "");
            if (S_ISFIFO(at.st_mode) || S_ISCHR(at.st_mode))
                return openStreams ? OpenStream(target.folder_, name, true, wait) : UnopenedStream();
            return Refuse(ErrorFor(at.st_mode), RefusalFor(at.st_mode));
        }
        current = named.starts_with('/') ? named : FolderOf(current) + "/" + named;
    }
}

NamedTarget NamedTarget::UnopenedStream() {
    NamedTarget stream;
    stream.kind_ = Kind::Stream;
    return stream;
}

NamedTarget NamedTarget::OpenStream(int folder, const std::string& name, bool followLink, ReaderWait wait) {
    NamedTarget stream;
    stream.wait_ = wait;
    const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    for (;;) {
        const int fd = openat(folder, name.c_str(), flags);
        struct stat st {};
        if (fd >= 0 && fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
            stream.kind_ = Kind::Stream;
            stream.stream_ = fd;
            return stream;
        }
        if (fd >= 0) {
            // Swapped for another kind of node between the look and the open.
            close(fd);
            return Refuse(EAGAIN, "the target changed while it was opened");
        }
        if (errno != ENXIO) return Refuse(errno, "");
        // A FIFO that nobody reads yet: its reader is awaited as the bound allows.
        const std::chrono::milliseconds left = stream.WaitLeft();
        if (left <= std::chrono::milliseconds::zero()) return Refuse(ENXIO, "nobody reads the FIFO");
        const Clock::time_point since = Clock::now();
        std::this_thread::sleep_for(std::min(kReaderLook, left));
        stream.Waited(since);
    }
}

std::chrono::milliseconds NamedTarget::WaitLeft() const {
    const auto left = wait_.bound - std::chrono::duration_cast<std::chrono::milliseconds>(waited_);
    return std::max(left, std::chrono::milliseconds::zero());
}

void NamedTarget::Waited(Clock::time_point since) {
    waited_ += Clock::now() - since;
}

void NamedTarget::Moved() {
    if (wait_.per == ReaderWait::Per::Stall) waited_ = {};
}

bool NamedTarget::AwaitRoom() {
    pollfd ready{stream_, POLLOUT, 0};
    int polled = -1;
    int error = EINTR;
    // A signal that breaks the wait is no room (a blocking descriptor would then block on the
    // write): the wait goes on with what is left of the bound.
    while (polled < 0 && error == EINTR) {
        const Clock::time_point since = Clock::now();
        polled = poll(&ready, 1, static_cast<int>(WaitLeft().count()));
        error = errno;
        Waited(since);
    }
    if (polled < 0) {
        errno = error;
        return false;
    }
    if (polled == 0) {
        errno = ETIMEDOUT;
        return false;
    }
    if (ready.revents & (POLLERR | POLLHUP)) {
        errno = EPIPE;
        return false;
    }
    return true;
}

bool NamedTarget::Write(std::string_view bytes) {
    if (stream_ < 0) {
        errno = EBADF;
        return false;
    }
    // A reader that leaves between the look and the write is said as EPIPE, not a silent end.
    const SigPipeBlocker noSigPipe;
    // A description of this process's own was opened non-blocking. One shared with whoever
    // made it (this process's own output), whose mode its maker may change, is looked at before
    // each write: a blocking one is given no more than a pipe takes whole once it has room; a
    // regular file never waits.
    bool blocking = false;
    size_t most = bytes.size();
    if (shared_) {
        struct stat st {};
        const int flags = fcntl(stream_, F_GETFL);
        blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
        if (blocking && !(fstat(stream_, &st) == 0 && S_ISREG(st.st_mode))) most = PIPE_BUF;
    }
    while (!bytes.empty()) {
        if (blocking && !AwaitRoom()) return false;
        const ssize_t n = write(stream_, bytes.data(), std::min(bytes.size(), most));
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            Moved();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return false;
        if (!blocking && !AwaitRoom()) return false;
    }
    return true;
}

bool NamedTarget::Close() {
    const int fd = std::exchange(stream_, -1);
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    return close(fd) == 0;
}

} // namespace fw
