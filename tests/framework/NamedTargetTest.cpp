// What a write to a named path does to each kind of node the path can name: a regular file is
// replaced, a FIFO or a character device written into, a link followed, and a link to
// nothing, a socket, a block device or a folder refused with nothing made in its place.
#include "framework/core/NamedTarget.h"
#include "framework/core/FileOps.h"
#include "framework/core/SigPipeBlocker.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TricklingReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

struct Node {
    mode_t type = 0; // S_IFMT bits of lstat, 0 when nothing is there
    ino_t inode = 0;
    std::string link; // a link's text
    bool operator==(const Node&) const = default;
};

Node NodeAt(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return {};
    Node node{st.st_mode & S_IFMT, st.st_ino, {}};
    if (S_ISLNK(st.st_mode)) node.link = std::filesystem::read_symlink(path).string();
    return node;
}

// Reads a FIFO to its end on another thread; the reader opens it at once (blocking until the
// writer comes).
std::future<std::string> ReadFifo(const std::string& path) {
    return std::async(std::launch::async, [path] {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::string got;
        char buf[4096];
        for (ssize_t n; fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0;)
            got.append(buf, static_cast<size_t>(n));
        if (fd >= 0) close(fd);
        return got;
    });
}

// Reads `fd` into `got` until its writers have all closed it, `most` bytes have come or
// `deadline` has passed.
void ReadUntilEnd(int fd, std::string& got, std::chrono::steady_clock::time_point deadline,
                  size_t most = SIZE_MAX) {
    char buf[65536];
    while (got.size() < most) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return;
        got.append(buf, static_cast<size_t>(n));
    }
}

// Whether `child` has ended by `deadline`; its status in `status`.
bool EndsBy(pid_t child, std::chrono::steady_clock::time_point deadline, int& status) {
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

bool MakeSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
    path.copy(address.sun_path, path.size());
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

// A link to this process's end of a pipe whose reader has gone, that end given in `writer` for the
// test to close.
std::string LinkToAPipeWithoutReader(const TempFolder& tmp, int& writer) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return std::string();
    close(ends[0]);
    writer = ends[1];
    const std::string gone = tmp / "gone";
    if (symlink(("/proc/self/fd/" + std::to_string(writer)).c_str(), gone.c_str()) != 0) return std::string();
    return gone;
}

} // namespace

// Each case: the node the path names, what the write must give, and what must stay.
TEST(NamedTarget, EachKindOfNodeByTheOneRule) {
    TempFolder tmp;
    const std::string reply = "the reply";
    std::filesystem::create_directory(tmp / "elsewhere");
    std::filesystem::create_directory(tmp / "folder");
    struct Case {
        const char* name;
        std::function<bool()> make;   // makes the node at tmp/<name>
        const char* written;          // the file that must hold the reply (null: none)
        bool fifoReader = false;      // a reader waits on tmp/fifo-<name>
        int error = 0;                // the refusal's errno (0: written)
        const char* reason = nullptr; // the refusal's words
    };
    const std::vector<Case> cases = {
        {"fresh", [] { return true; }, "fresh"},
        {"file", [&] { return !tmp.Write("file", "old").empty(); }, "file"},
        {"link-to-file",
         [&] {
             tmp.Write("elsewhere/target", "old");
             return symlink("elsewhere/target", (tmp / "link-to-file").c_str()) == 0;
         },
         "elsewhere/target"},
        {"chain",
         [&] {
             tmp.Write("elsewhere/end", "old");
             return symlink("end", (tmp / "elsewhere/middle").c_str()) == 0 &&
                    symlink((tmp / "elsewhere/middle").c_str(), (tmp / "chain").c_str()) == 0;
         },
         "elsewhere/end"},
        {"fifo", [&] { return mkfifo((tmp / "fifo").c_str(), 0600) == 0; }, nullptr, true},
        {"link-to-fifo",
         [&] {
             return mkfifo((tmp / "fifo-link-to-fifo").c_str(), 0600) == 0 &&
                    symlink("fifo-link-to-fifo", (tmp / "link-to-fifo").c_str()) == 0;
         },
         nullptr, true},
        {"lonely-fifo", [&] { return mkfifo((tmp / "lonely-fifo").c_str(), 0600) == 0; }, nullptr, false,
         ENXIO, "nobody reads the FIFO"},
        {"dangling", [&] { return symlink("elsewhere/none", (tmp / "dangling").c_str()) == 0; }, nullptr,
         false, ENOENT, "the link names nothing"},
        {"loop", [&] { return symlink("loop", (tmp / "loop").c_str()) == 0; }, nullptr, false, ELOOP,
         "too many links"},
        {"socket", [&] { return MakeSocket(tmp / "socket"); }, nullptr, false, ENXIO, "it is a socket"},
        {"folder", [] { return true; }, nullptr, false, EISDIR, "it is a folder"},
        {"link-to-folder", [&] { return symlink("folder", (tmp / "link-to-folder").c_str()) == 0; }, nullptr,
         false, EISDIR, "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = tmp / c.name;
        ASSERT_TRUE(c.make());
        const std::string fifo = std::string(c.name) == "fifo" ? path : tmp / (std::string("fifo-") + c.name);
        std::future<std::string> reader;
        if (c.fifoReader) reader = ReadFifo(fifo);
        const Node before = NodeAt(path);
        std::string failure;
        errno = 0;
        const bool done = fw::ReplaceFileContents(path, reply, {.readerWait = {300ms}, .failure = &failure});
        EXPECT_EQ(done, c.error == 0) << failure;
        if (c.error) {
            EXPECT_EQ(errno, c.error);
            EXPECT_EQ(failure, c.reason);
        }
        if (c.written) {
            EXPECT_EQ(TempFolder::Read(tmp / c.written), reply);
        }
        if (c.fifoReader) {
            ASSERT_EQ(reader.wait_for(10s), std::future_status::ready);
            EXPECT_EQ(reader.get(), reply);
        }
        // Anything but a replaced regular file stands as it was, and nothing was made beside.
        if (!c.written || std::string(c.written) != c.name) {
            EXPECT_EQ(NodeAt(path), before);
        }
    }
    EXPECT_FALSE(TempFolder::Exists(tmp / "elsewhere/none"));
    EXPECT_TRUE(std::filesystem::is_empty(tmp / "folder"));
}

// /dev/stdout is a link to /proc/self/fd/1, itself a link to an open pipe with no name: the
// reply goes into the pipe, and no writer of it is left open but the caller's (its reader sees
// the end once the caller closes its end).
TEST(NamedTarget, ALinkToAnOpenPipeIsWrittenInto) {
    TempFolder tmp;
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const std::string stdoutLike = tmp / "stdout";
    ASSERT_EQ(symlink(("/proc/self/fd/" + std::to_string(ends[1])).c_str(), stdoutLike.c_str()), 0);
    ASSERT_TRUE(fw::ReplaceFileContents(stdoutLike, "x\n"));
    close(ends[1]);
    ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    char buf[16];
    EXPECT_EQ(read(ends[0], buf, sizeof buf), 2);
    EXPECT_EQ(std::string(buf, 2), "x\n");
    EXPECT_EQ(read(ends[0], buf, sizeof buf), 0) << "a writer is still open";
    close(ends[0]);
    EXPECT_TRUE(std::filesystem::is_symlink(stdoutLike));
}

// This process's own output into a pipe that it may not open again (another user's: a program
// started as another user inherits it) is written through the descriptor it shares with the
// pipe's maker, which stays blocking: the whole of a reply larger than the pipe reaches a reader
// that reads, and a reader that reads nothing holds the write no longer than its bound.
TEST(NamedTarget, OwnOutputIntoAPipeItCannotOpenAgainIsWrittenThroughTheSharedDescriptor) {
    if (geteuid() != 0) GTEST_SKIP() << "the writer is run as another user";
    const std::string reply(256 * 1024, 'r');
    for (const bool reads : {true, false}) {
        SCOPED_TRACE(reads ? "a reader that reads" : "a reader that reads nothing");
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ends[0]);
            // Another user, who may still read its own /proc entries (the change made it undumpable).
            if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0 ||
                prctl(PR_SET_DUMPABLE, 1) != 0)
                _exit(10);
            const std::string path = "/proc/self/fd/" + std::to_string(ends[1]);
            const int again = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (again >= 0 || errno != EACCES) _exit(11);
            const bool written = fw::ReplaceFileContents(path, reply, {.readerWait = {1s}});
            if (written != reads || (!written && errno != ETIMEDOUT)) _exit(12);
            _exit((fcntl(ends[1], F_GETFL) & O_NONBLOCK) == 0 ? 0 : 13);
        }
        close(ends[1]);
        // The reply read (now, or once the child has ended) and the child's end, both within
        // 20 s: a write left blocked, or a child stuck anywhere, fails the test, never holds it.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        std::string got;
        if (reads) ReadUntilEnd(ends[0], got, deadline);
        int status = -1;
        if (!EndsBy(child, deadline, status)) {
            kill(child, SIGKILL);
            ASSERT_EQ(waitpid(child, &status, 0), child);
        }
        if (!reads) ReadUntilEnd(ends[0], got, std::chrono::steady_clock::now() + 20s);
        close(ends[0]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "10: no other user, 11: the pipe opened again, 12: the write's outcome, 13: the mode changed; "
               "status "
            << status;
        EXPECT_EQ(got.size() == reply.size(), reads) << got.size();
    }
}

// This process's own output on a terminal: written through a description of its own, so that a
// terminal that stops taking output (its window frozen) holds the write no longer than its
// bound; one that reads gets the whole reply. The lines' ends take two bytes each on the way
// out, so the terminal's room never matches a piece. The caller's description stays blocking.
TEST(NamedTarget, OwnOutputOnATerminalThatStopsTakingItKeepsTheBound) {
    std::string reply;
    for (int n = 0; n < 8192; ++n)
        reply += "a line of the reply\n";
    for (const bool reads : {true, false}) {
        SCOPED_TRACE(reads ? "a terminal that reads" : "a terminal that reads nothing");
        const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        const int terminal = open(ptsname(master), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(terminal, 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string path = "/proc/self/fd/" + std::to_string(terminal);
            const bool written = fw::ReplaceFileContents(path, reply, {.readerWait = {1s}});
            if (written != reads || (!written && errno != ETIMEDOUT)) _exit(12);
            _exit((fcntl(terminal, F_GETFL) & O_NONBLOCK) == 0 ? 0 : 13);
        }
        close(terminal);
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        std::string got;
        if (reads) ReadUntilEnd(master, got, deadline);
        int status = -1;
        if (!EndsBy(child, deadline, status)) {
            kill(child, SIGKILL);
            ASSERT_EQ(waitpid(child, &status, 0), child);
        }
        close(master);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "12: the write's outcome, 13: the mode changed; status " << status;
        std::erase(got, '\r');
        EXPECT_EQ(got == reply, reads) << got.size();
    }
}

// This process's own output on the multiplexer's side of a pseudo-terminal: an open of that
// device again would make a new pair, so the reply is written through the caller's descriptor
// and reaches the terminal's side.
TEST(NamedTarget, OwnOutputOnAPseudoTerminalsMasterReachesItsTerminal) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(terminal, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &raw), 0);
    EXPECT_TRUE(fw::ReplaceFileContents("/proc/self/fd/" + std::to_string(master), "x\n"));
    std::string got;
    ReadUntilEnd(terminal, got, std::chrono::steady_clock::now() + 20s, 2);
    EXPECT_EQ(got, "x\n");
    close(terminal);
    close(master);
}

// The process's own output sent to a file (a shell's ">>" or ">"): the reply is written
// through that descriptor, at its place, and the file is neither replaced nor cut.
TEST(NamedTarget, OwnOutputIntoAFileIsWrittenThroughItsDescriptor) {
    TempFolder tmp;
    const std::string log = tmp / "log";
    ASSERT_TRUE(fw::ReplaceFileContents(log, "line1\n"));
    const Node before = NodeAt(log);
    const int appending = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(appending, 0);
    const std::string stdoutLike = tmp / "stdout";
    ASSERT_EQ(symlink(("/proc/self/fd/" + std::to_string(appending)).c_str(), stdoutLike.c_str()), 0);
    EXPECT_TRUE(fw::ReplaceFileContents(stdoutLike, "x\n"));
    EXPECT_TRUE(fw::ReplaceFileContents(stdoutLike, "y\n"));
    EXPECT_EQ(write(appending, "z\n", 2), 2);
    close(appending);
    EXPECT_EQ(NodeAt(log), before);
    EXPECT_EQ(TempFolder::Read(log), "line1\nx\ny\nz\n");
}

// A pipe whose reader has gone: the write fails with EPIPE, said, and the process lives on.
TEST(NamedTarget, AReaderThatLeftIsAFailureNotTheEnd) {
    TempFolder tmp;
    int writer = -1;
    const std::string gone = LinkToAPipeWithoutReader(tmp, writer);
    ASSERT_FALSE(gone.empty());
    std::string failure;
    EXPECT_FALSE(fw::ReplaceFileContents(gone, "x\n", {.failure = &failure}));
    EXPECT_EQ(errno, EPIPE);
    EXPECT_EQ(failure, std::strerror(EPIPE));
    close(writer);
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

// The same within a longer hold of the signal (a thread writing piece after piece holds it
// once): each write fails with EPIPE, the signal is taken back when the hold ends, and the
// thread's mask is as before; a write after it is held back on its own.
TEST(NamedTarget, AReaderThatLeftWithinALongerHoldIsAFailureEachTime) {
    TempFolder tmp;
    int writer = -1;
    const std::string gone = LinkToAPipeWithoutReader(tmp, writer);
    ASSERT_FALSE(gone.empty());
    sigset_t before;
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &before), 0);
    {
        const fw::SigPipeBlocker hold;
        for (int n = 0; n < 2; ++n) {
            EXPECT_FALSE(fw::ReplaceFileContents(gone, "x\n"));
            EXPECT_EQ(errno, EPIPE);
        }
    }
    EXPECT_FALSE(fw::ReplaceFileContents(gone, "x\n"));
    EXPECT_EQ(errno, EPIPE);
    close(writer);
    sigset_t pending;
    sigset_t after;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &after), 0);
    EXPECT_EQ(sigismember(&after, SIGPIPE), sigismember(&before, SIGPIPE));
}

// A reader that takes a page now and then, far more slowly than the write needs: the window's
// rule gives the write up once it has waited its bound in all (the bytes taken so far stay
// taken); the replies' rule goes on while bytes move. Alike for a FIFO and for this process's
// own output, a pipe opened blocking, whose mode stays as it was.
TEST(NamedTarget, ATricklingReaderHoldsAWriteNoLongerThanItsBound) {
    using Per = fw::ReaderWait::Per;
    TempFolder tmp;
    const std::string reply(24 * 4096, 'r'); // 24 pauses of the reader: twice the bound in all
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        Per per;
        bool ownOutput; // the path is a link to /proc/self/fd/<a pipe's blocking end>
        bool written;   // all the reply arrives (else: the write gives up, ETIMEDOUT)
    };
    const Case cases[] = {
        {"FIFO, bound in all", Per::Write, false, false},
        {"FIFO, bound per stall", Per::Stall, false, true},
        {"own output, bound in all", Per::Write, true, false},
        {"own output, bound per stall", Per::Stall, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = tmp / "fifo";
        int readEnd = -1;
        int ends[2] = {-1, -1};
        if (c.ownOutput) {
            ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
            readEnd = ends[0];
            path = tmp / "stdout";
            ASSERT_EQ(symlink(("/proc/self/fd/" + std::to_string(ends[1])).c_str(), path.c_str()), 0);
        } else {
            readEnd = TricklingReader::OpenFifo(path);
            ASSERT_GE(readEnd, 0);
        }
        TricklingReader reader(readEnd, 100ms);
        std::string failure;
        errno = 0;
        const bool done =
            fw::ReplaceFileContents(path, reply, {.readerWait = {1s, c.per}, .failure = &failure});
        const int error = errno;
        EXPECT_TRUE(reader.Stop()) << "the write outlasted its reader";
        EXPECT_EQ(done, c.written) << failure;
        if (c.written) {
            EXPECT_EQ(reader.Taken(), reply);
        } else {
            EXPECT_EQ(error, ETIMEDOUT);
            EXPECT_EQ(failure, "its reader took too long");
            EXPECT_LT(reader.Taken().size(), reply.size());
        }
        if (c.ownOutput) {
            EXPECT_EQ(fcntl(ends[1], F_GETFL) & O_NONBLOCK, 0);
            close(ends[1]);
            unlink(path.c_str());
        }
        EXPECT_TRUE(std::filesystem::is_fifo(tmp / "fifo"));
    }
}

// A signal that breaks the wait for room (a child's end, with a handler that restarts calls, as
// a child watch installs) is no room: this process's own output, a full pipe opened blocking, is
// looked at again and the write keeps its bound, never left blocked until the reader reads.
TEST(NamedTarget, ASignalDuringTheWaitKeepsTheBound) {
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    ASSERT_GT(fcntl(ends[1], F_SETPIPE_SZ, 4096), 0);
    const std::string full(static_cast<size_t>(fcntl(ends[1], F_GETPIPE_SZ)), 'f');
    ASSERT_EQ(write(ends[1], full.data(), full.size()), static_cast<ssize_t>(full.size()));
    TempFolder tmp;
    const std::string path = tmp / "stdout";
    ASSERT_EQ(symlink(("/proc/self/fd/" + std::to_string(ends[1])).c_str(), path.c_str()), 0);
    struct sigaction restart {};
    restart.sa_handler = [](int) {};
    restart.sa_flags = SA_RESTART;
    sigemptyset(&restart.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGUSR1, &restart, &before), 0);
    // Signals the writer until it is done; a write left blocked is freed by a read after 20 s,
    // so that the fault fails the test instead of hanging it.
    std::atomic<bool> done{false};
    const pthread_t writer = pthread_self();
    std::thread signaller([&] {
        for (int n = 0; !done && n < 400; ++n) {
            pthread_kill(writer, SIGUSR1);
            std::this_thread::sleep_for(50ms);
        }
        char page[4096];
        while (!done && read(ends[0], page, sizeof page) > 0) {
        }
    });
    std::string failure;
    errno = 0;
    const bool written = fw::ReplaceFileContents(path, "reply", {.readerWait = {1s}, .failure = &failure});
    const int error = errno;
    done = true;
    close(ends[1]); // the signaller's read, if it reads, ends
    signaller.join();
    sigaction(SIGUSR1, &before, nullptr);
    close(ends[0]);
    EXPECT_FALSE(written) << "the write waited for the reader past its bound";
    EXPECT_EQ(error, ETIMEDOUT) << failure;
}

// A character device is written into and stays the node it was (made here, never the real
// /dev/null, so that a fault cannot replace the system's own).
TEST(NamedTarget, ACharacterDeviceIsWrittenIntoNeverReplaced) {
    if (geteuid() != 0) GTEST_SKIP() << "mknod needs root";
    TempFolder tmp;
    const std::string null = tmp / "null";
    ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(symlink("null", (tmp / "link").c_str()), 0);
    const Node before = NodeAt(null);
    EXPECT_TRUE(fw::ReplaceFileContents(null, "x"));
    EXPECT_TRUE(fw::ReplaceFileContents(tmp / "link", "x"));
    EXPECT_EQ(NodeAt(null), before);
    EXPECT_TRUE(std::filesystem::is_symlink(tmp / "link"));

    // A device that is always full says so.
    const std::string full = tmp / "full";
    ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    std::string noSpace;
    EXPECT_FALSE(fw::ReplaceFileContents(full, "x", {.failure = &noSpace}));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(std::filesystem::is_character_file(full));

    const std::string block = tmp / "block";
    ASSERT_EQ(mknod(block.c_str(), S_IFBLK | 0600, makedev(7, 0)), 0);
    std::string failure;
    EXPECT_FALSE(fw::ReplaceFileContents(block, "x", {.failure = &failure}));
    EXPECT_EQ(failure, "it is a block device");
    EXPECT_TRUE(std::filesystem::is_block_file(block));
}

// Under the trusted-links rule, another user's link in a sticky folder open to all is not
// followed at the path's end either; the channel's rule replaces the entry and follows nothing.
TEST(NamedTarget, TrustedLinksAndTheChannelsRule) {
    TempFolder tmp;
    const std::string file = tmp.Write("file", "old");
    std::filesystem::create_directory(tmp / "shared");
    chmod((tmp / "shared").c_str(), 01777);
    const std::string link = tmp / "shared/link";
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
        std::string failure;
        errno = 0;
        EXPECT_FALSE(fw::ReplaceFileContents(link, "new", {.trustedLinksOnly = true, .failure = &failure}));
        EXPECT_EQ(errno, ELOOP);
        EXPECT_EQ(failure, "another user's link in a shared sticky folder");
        EXPECT_EQ(TempFolder::Read(file), "old");

        // Another user's FIFO there is neither replaced nor written into, whatever the rule.
        const std::string fifo = tmp / "shared/fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
        ASSERT_EQ(lchown(fifo.c_str(), 65534, 65534), 0);
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        EXPECT_FALSE(fw::ReplaceFileContents(fifo, "secret", {.failure = &failure}));
        EXPECT_EQ(errno, EACCES);
        EXPECT_EQ(failure, "another user's FIFO or device in a shared sticky folder");
        char buf[8];
        EXPECT_LE(read(reader, buf, sizeof buf), 0);
        close(reader);
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    }
    ASSERT_TRUE(fw::ReplaceFileContents(tmp / "shared/link", "new", {.noLinkInPath = true}));
    EXPECT_EQ(TempFolder::Read(file), "old");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(link)));
}
