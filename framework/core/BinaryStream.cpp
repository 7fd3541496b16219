// Byte streams on file descriptors, read and written at the stream's own position.
#include "framework/core/BinaryStream.h"

#include "framework/core/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {
namespace {

// The 0644 mode counts only when O_CREAT makes a new file, and umask still applies to it;
// errorCode receives errno on failure and 0 on success.
int OpenFile(const FolderItem& item, int flags, int* errorCode) {
    const std::string path = NativePathBytes(item.NativePath());
    const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0644);
    if (errorCode) *errorCode = fd < 0 ? errno : 0;
    return fd;
}

} // namespace

BinaryStreamPtr BinaryStream::Open(const FolderItem& item, OpenOptions options, int* errorCode) {
    // O_NOFOLLOW makes open fail when the last path element is a symbolic link.
    const int flags = (options.readWrite ? O_RDWR : O_RDONLY) | (options.noFollow ? O_NOFOLLOW : 0);
    const int fd = OpenFile(item, flags, errorCode);
    return fd < 0 ? nullptr : BinaryStreamPtr(new BinaryStream(fd));
}

BinaryStreamPtr BinaryStream::Create(const FolderItem& item, int* errorCode) {
    // O_TRUNC empties an existing file in place, so it keeps its permissions and the mode applies
    // only to a new file.
    const int fd = OpenFile(item, O_RDWR | O_CREAT | O_TRUNC, errorCode);
    return fd < 0 ? nullptr : BinaryStreamPtr(new BinaryStream(fd));
}

BinaryStream::~BinaryStream() {
    Close();
}

int64_t BinaryStream::Length() const {
    struct stat st {};
    // A closed stream, or a failing fstat, reads as length 0.
    return fd_ >= 0 && fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

Text BinaryStream::Read(int64_t count, Encoding enc) {
    std::string out;
    // SetPosition accepts any value, so a negative position reads nothing, as does a count of zero
    // or less.
    if (fd_ < 0 || count <= 0 || pos_ < 0) return Text(std::move(out), enc);
    // Reserve no more than the file holds, whatever count asks for.
    out.reserve(static_cast<size_t>(std::clamp<int64_t>(Length() - pos_, 0, count)));
    char buf[65536];
    while (count > 0) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(count, sizeof buf));
        // pread reads at pos_ without moving the descriptor's offset, so the position lives only
        // in pos_; a return of 0 (end of file) or an error ends the loop and keeps what was read.
        const ssize_t n = pread(fd_, buf, want, pos_);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
        pos_ += n;
        count -= n;
    }
    return Text(std::move(out), enc);
}

Text BinaryStream::ReadAll(Encoding enc) {
    pos_ = std::max<int64_t>(pos_, 0);
    // The INT64_MAX count ends only at end of file; the reservation in Read is bounded by Length.
    return Read(INT64_MAX, enc);
}

bool BinaryStream::Write(const Text& data) {
    if (fd_ < 0 || pos_ < 0) return false;
    const std::string& bytes = data.Bytes();
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd_, bytes.data() + done, bytes.size() - done, pos_);
        if (n < 0 && errno == EINTR) continue;
        // On failure the bytes already written stay in the file, and pos_ has already moved past
        // them.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
        pos_ += n;
    }
    return true;
}

void BinaryStream::Close() {
    if (fd_ >= 0) close(fd_);
    // Setting -1 makes a second Close, and the destructor after Close, do nothing.
    fd_ = -1;
}

} // namespace fw
