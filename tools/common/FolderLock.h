#pragma once
// An exclusive lock on the folder that holds a file, held while the object lives. Copies of a
// builder tool that save the same options file take it in turn, so that no copy replaces a
// version that another wrote after this one looked at the file. Hand edits do not take it.
// The lock is never waited for without a bound: while another program holds it, the taker
// looks again every few milliseconds for a few seconds at most, and then gives up. A save
// that has not got the lock does not go on.
#include "framework/core/Text.h"

#include <functional>

namespace toolrecords {

class FolderLock {
  public:
    // How long a taker waits at most for a lock that another program holds.
    static constexpr int kMostWaitMilliseconds = 3000;
    // What runs between two looks at a held lock, given the milliseconds to pass; the caller's
    // window can keep drawing meanwhile. Without one, the taker sleeps.
    using Pause = std::function<void(int milliseconds)>;

    FolderLock(const fw::Text& path, const Pause& pause = Pause(),
               int mostWaitMilliseconds = kMostWaitMilliseconds);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Whether the taker had to wait for it (another program held it at first).
    bool Waited() const { return waited_; }
    // Why the lock is not held: another program kept it, or the folder could not be opened.
    const fw::Text& Failure() const { return failure_; }

  private:
    int fd_ = -1;
    bool waited_ = false;
    fw::Text failure_;
};

} // namespace toolrecords
