/*
 * Holds an exclusive flock on the folder that contains the path, which keeps saves in that folder
 * apart. The constructor polls every 20 ms until it takes the lock or the wait runs out. On
 * failure it keeps a message in failure_ and holds no descriptor. The destructor closes the
 * descriptor it kept, which releases the lock.
 */
#include "tools/common/FolderLock.h"

#include "framework/core/FolderItem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace toolrecords {
namespace {

constexpr int kLookEveryMilliseconds = 20;

// One look: 0 when the lock was taken, else the error (EWOULDBLOCK while another holds it).
int TryLock(int fd) {
    int result;
    // A call interrupted by a signal is retried, not reported.
    do
        result = flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

} // namespace

FolderLock::FolderLock(const fw::Text& path, const Pause& pause, int mostWaitMilliseconds) {
    const fw::FolderItemPtr item = fw::FolderItem::FromPath(path);
    if (!item) {
        failure_ = "The path names no file.";
        return;
    }
    std::filesystem::path folder = std::filesystem::path(item->NativePath().Bytes()).parent_path();
    // A bare file name has an empty parent, which stands for the current folder.
    if (folder.empty()) folder = ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        failure_ = fw::Text("Its folder could not be opened to take the lock that keeps saves apart: ") +
                   std::strerror(errno) + ".";
        return;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(mostWaitMilliseconds);
    int error = TryLock(fd);
    // Only a lock held elsewhere is waited on; any other error ends the wait at once. One look is
    // always made, even with a wait of 0. The deadline is checked before each pause, so the wait
    // can pass it by up to one pause.
    while (error == EWOULDBLOCK && std::chrono::steady_clock::now() < end) {
        waited_ = true;
        // A given pause replaces the sleep for each 20 ms wait.
        if (pause)
            pause(kLookEveryMilliseconds);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(kLookEveryMilliseconds));
        error = TryLock(fd);
    }
    if (error == 0) {
        fd_ = fd;
        return;
    }
    close(fd);
    // Traced: 5000 gives "5 seconds", 1500 gives "1500 milliseconds" and 0 gives "0 seconds".
    const fw::Text waited = mostWaitMilliseconds % 1000 == 0
                                ? fw::Str(mostWaitMilliseconds / 1000) + " seconds"
                                : fw::Str(mostWaitMilliseconds) + " milliseconds";
    failure_ =
        error == EWOULDBLOCK
            ? fw::Text("Another program is saving the options in this folder: it kept the folder's lock "
                       "for more than ") +
                  waited + "."
            : fw::Text("The lock that keeps saves apart could not be taken: ") + std::strerror(error) + ".";
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) close(fd_); // closing releases the lock
}

} // namespace toolrecords
