#pragma once
// A reader that keeps a write going as slowly as it can: it holds the stream's buffer to one
// page and takes a page at a time, then pauses. It goes on until told to stop, or until
// `giveUp` has passed (a write that never ends then meets a reader that has gone, so a test
// fails instead of hanging).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

class TricklingReader {
  public:
    // Reads from fd (taken over: closed when the reader stops).
    TricklingReader(int fd, std::chrono::milliseconds pause,
                    std::chrono::milliseconds giveUp = std::chrono::seconds(60))
        : fd_(fd) {
        fcntl(fd_, F_SETPIPE_SZ, 4096);
        thread_ = std::thread([this, pause, giveUp] { Run(pause, giveUp); });
    }
    // A FIFO, opened for reading and writing so that a writer's open never waits for it, and
    // so that its own end never looks like a reader that left.
    static int OpenFifo(const std::string& path) { return open(path.c_str(), O_RDWR | O_CLOEXEC); }

    ~TricklingReader() { Stop(); }
    TricklingReader(const TricklingReader&) = delete;
    TricklingReader& operator=(const TricklingReader&) = delete;

    // Stops reading; true when it was still trickling (it had not given up by itself).
    bool Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return !gaveUp_;
    }
    // The bytes taken, once stopped.
    const std::string& Taken() const { return taken_; }

  private:
    void Run(std::chrono::milliseconds pause, std::chrono::milliseconds giveUp) {
        const auto end = std::chrono::steady_clock::now() + giveUp;
        char page[4096];
        while (!stop_) {
            if (std::chrono::steady_clock::now() >= end) {
                gaveUp_ = true;
                break;
            }
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) continue;
            const ssize_t n = read(fd_, page, sizeof page);
            if (n <= 0) break;
            taken_.append(page, static_cast<size_t>(n));
            for (auto slept = std::chrono::milliseconds(0); slept < pause && !stop_; slept += Step(pause))
                std::this_thread::sleep_for(Step(pause));
        }
        // Told to stop: what the writer left in the stream is taken too.
        fcntl(fd_, F_SETFL, O_NONBLOCK);
        for (ssize_t n; !gaveUp_ && (n = read(fd_, page, sizeof page)) > 0;)
            taken_.append(page, static_cast<size_t>(n));
        close(fd_);
    }
    static std::chrono::milliseconds Step(std::chrono::milliseconds pause) {
        return std::min(pause, std::chrono::milliseconds(10));
    }

    int fd_;
    std::atomic<bool> stop_{false};
    bool gaveUp_ = false;
    std::string taken_;
    std::thread thread_;
};
