// Text written as UTF-8 to the end of a file.
#include "framework/core/BinaryStream.h"

#include "framework/core/NativePath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {
namespace {

// Opens with flags; a file this call creates gets exactly createMode (no umask).
int OpenWithMode(const FolderItem& item, int flags, int createMode, int* errorCode) {
    const std::string path = NativePathBytes(item.NativePath());
    const mode_t mode = static_cast<mode_t>(createMode) & 07777;
    // O_EXCL makes creation detectable: only a file this call creates comes back here, so an
    // existing file's permissions are never changed.
    int fd = open(path.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0) {
        // The mode given to open is reduced by the process umask (0666 under umask 022 gives
        // 0644), so fchmod sets createMode exactly.
        fchmod(fd, mode);
    } else if (errno == EEXIST) {
        // The file already exists, so it is reopened without O_CREAT and O_EXCL, with the caller's
        // append or truncate flags.
        fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY);
    }
    // errno is read right after the last open, so it still holds that open's error; 0 reports
    // success.
    if (errorCode) *errorCode = fd < 0 ? errno : 0;
    return fd;
}

} // namespace

TextOutputStreamPtr TextOutputStream::Append(const FolderItem& item, int createMode, int* errorCode) {
    const int fd = OpenWithMode(item, O_WRONLY | O_APPEND, createMode, errorCode);
    return fd < 0 ? nullptr : TextOutputStreamPtr(new TextOutputStream(fd));
}

TextOutputStreamPtr TextOutputStream::Create(const FolderItem& item, int createMode, int* errorCode) {
    const int fd = OpenWithMode(item, O_WRONLY | O_TRUNC, createMode, errorCode);
    return fd < 0 ? nullptr : TextOutputStreamPtr(new TextOutputStream(fd));
}

TextOutputStream::~TextOutputStream() {
    Close();
}

bool TextOutputStream::Write(const Text& text) {
    if (fd_ < 0) return false;
    const std::string bytes = text.ToUTF8();
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from done until every byte is
        // out.
        const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // EINTR is retried; any other error or a zero count returns false, with the bytes already
        // written left in the file.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool TextOutputStream::WriteLine(const Text& text) {
    return Write(text + Delimiter);
}

void TextOutputStream::Close() {
    if (fd_ >= 0) close(fd_);
    // Setting -1 makes a second Close, such as the destructor's after an explicit one, do nothing,
    // and makes later Writes return false.
    fd_ = -1;
}

} // namespace fw
