// Programs run with fork and execvp: no shell parses the arguments.
#include "framework/core/Process.h"
#include "framework/core/Application.h"
#include "framework/core/SigPipeBlocker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace fw {
namespace {

// A file descriptor closed on destruction.
class Fd {
  public:
    Fd() = default;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Close(); }
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    void Close() { Reset(-1); }
    // Hands the descriptor out without closing it; the caller then owns it, as the RunningProgram
    // constructor does with output_.
    int Release() { return std::exchange(fd_, -1); }
    // Closes any descriptor held before taking the new one; Close is Reset(-1).
    void Reset(int fd) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

  private:
    int fd_ = -1;
};

// Both ends carry O_CLOEXEC, so no pipe end reaches the executed program unless MoveTo puts it on
// a standard descriptor, where dup2 leaves the copy without the flag.
struct Pipe {
    Fd read, write;
    bool Open() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        read.Reset(fds[0]);
        write.Reset(fds[1]);
        return true;
    }
};

// The argument vector as C strings; empty when an argument cannot be passed.
class ArgVector {
  public:
    explicit ArgVector(const std::vector<Text>& argv) {
        for (const Text& arg : argv) {
            const bool raw = arg.GetEncoding() == Encoding::UTF8 || arg.GetEncoding() == Encoding::None;
            std::string bytes = raw ? arg.Bytes() : arg.ToUTF8();
            // An embedded NUL would end the C string early, so one such argument empties the whole
            // vector and Valid reports false.
            if (bytes.find('\0') != std::string::npos) {
                strings_.clear();
                return;
            }
            strings_.push_back(std::move(bytes));
        }
        // An empty program name leaves nothing to run, so the vector is cleared; an empty argv
        // also ends with Valid false.
        if (!strings_.empty() && strings_[0].empty()) strings_.clear();
        // Pointers are taken only after strings_ stops growing, so no reallocation moves the bytes
        // they point at; the trailing null ends the vector as execvp requires.
        for (std::string& s : strings_)
            pointers_.push_back(s.data());
        pointers_.push_back(nullptr);
    }
    bool Valid() const { return !strings_.empty(); }
    char* const* Get() const { return pointers_.data(); }

  private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

// In the child: default signal state, then the program. Async-signal-safe calls only.
[[noreturn]] void ExecChild(char* const* argv, int errorFd) {
    // The child inherits the parent's signal mask, including a SIGPIPE held back by a
    // SigPipeBlocker, so the mask is emptied before exec.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &dfl, nullptr);
    RestoreDefaultSignals();
    execvp(argv[0], argv);
    // Reached only when execvp failed: its errno goes to the parent through the error pipe. On
    // success the close-on-exec write end closes at exec and the parent reads end of file instead.
    const int error = errno;
    (void)!write(errorFd, &error, sizeof error);
    // _exit skips atexit handlers and flushes of stdio buffers copied from the parent; 127 is the
    // status shells give for a command that cannot be run.
    _exit(127);
}

// Makes fd the child's descriptor target, kept open across exec.
void MoveTo(int fd, int target) {
    // When the pipe end already has the target number, dup2 would do nothing and leave
    // close-on-exec set, so the flag is cleared directly.
    if (fd == target)
        fcntl(fd, F_SETFD, 0);
    else
        dup2(fd, target);
}

// Reads the exec error pipe to its end: true when the program was started.
bool ExecSucceeded(Fd& errorRead) {
    // Blocks until the child writes its errno or every copy of the write end is closed; the parent
    // must close its own copy first or this never returns. A full int read means failure: 4 bytes
    // give false, 0 bytes give true.
    int error = 0;
    ssize_t n;
    while ((n = read(errorRead.Get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    return n != static_cast<ssize_t>(sizeof error);
}

// Retries on EINTR; -1 when waitpid fails for any other reason.
int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

// Writes the input and reads the output at the same time, so that neither side blocks.
void Exchange(Fd& input, Fd& output, const std::string& data, std::string& collected) {
    // A program that has exited makes the write fail with EPIPE rather than end this process.
    SigPipeBlocker noSigPipe;
    size_t written = 0;
    // With nothing to send, standard input closes at once so the program sees end of file;
    // otherwise writes become non-blocking so a full pipe never stops the loop from reading
    // output.
    if (data.empty())
        input.Close();
    else
        fcntl(input.Get(), F_SETFL, fcntl(input.Get(), F_GETFL) | O_NONBLOCK);
    char buffer[65536];
    // Runs until both sides are closed: output at end of file or a read error, input once all data
    // is written or a write fails.
    while (output.IsOpen() || input.IsOpen()) {
        pollfd fds[2];
        nfds_t count = 0;
        if (output.IsOpen()) fds[count++] = {output.Get(), POLLIN, 0};
        if (input.IsOpen()) fds[count++] = {input.Get(), POLLOUT, 0};
        if (poll(fds, count, -1) < 0) {
            if (errno == EINTR) continue;
            // Any other poll error leaves the loop with what was collected so far.
            break;
        }
        for (nfds_t i = 0; i < count; ++i) {
            // revents also reports POLLHUP or POLLERR; the read or write that follows then returns
            // 0 or fails and closes that side.
            if (!fds[i].revents) continue;
            // Once output closes in this pass, output.Get() is -1 and cannot match the input
            // entry, which then takes the write branch.
            if (fds[i].fd == output.Get()) {
                const ssize_t n = read(output.Get(), buffer, sizeof buffer);
                if (n > 0)
                    collected.append(buffer, static_cast<size_t>(n));
                else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                    output.Close();
            } else {
                // At most one buffer's worth per write: 200000 bytes go as pieces of up to 65536,
                // each as much as the pipe accepts.
                const size_t chunk = std::min<size_t>(data.size() - written, sizeof buffer);
                const ssize_t n = write(input.Get(), data.data() + written, chunk);
                if (n > 0)
                    written += static_cast<size_t>(n);
                else if (n < 0 && errno != EINTR && errno != EAGAIN)
                    input.Close();
                // Closing once all bytes are out gives the program end of file on its standard
                // input.
                if (written == data.size()) input.Close();
            }
        }
    }
}

} // namespace

// A result with started false and exitCode -1 comes back when the arguments are invalid, a pipe or
// fork fails, or exec fails.
ProcessResult RunProgram(const std::vector<Text>& argv, const std::string& input) {
    ProcessResult result;
    ArgVector args(argv);
    Pipe in, out, error;
    if (!args.Valid() || !in.Open() || !out.Open() || !error.Open()) return result;
    const pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        // Standard error shares the output pipe, so both streams interleave into one string.
        MoveTo(in.read.Get(), STDIN_FILENO);
        MoveTo(out.write.Get(), STDOUT_FILENO);
        MoveTo(out.write.Get(), STDERR_FILENO);
        ExecChild(args.Get(), error.write.Get());
    }
    // The parent's copies of the child's ends must close: the error write end so ExecSucceeded
    // sees end of file, the output write end so Exchange sees it when the program ends.
    in.read.Close();
    out.write.Close();
    error.write.Close();
    if (!ExecSucceeded(error.read)) {
        // The failed child has already called _exit; waiting reaps it.
        WaitFor(pid);
        return result;
    }
    result.started = true;
    Exchange(in.write, out.read, input, result.output);
    const int status = WaitFor(pid);
    // A program killed by a signal keeps exitCode -1 and reports the signal instead.
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.termSignal = WTERMSIG(status);
    return result;
}

// Forks twice: the middle process ends at once and is reaped here, so the program is
// adopted by init and never lingers as a zombie; setsid detaches it from the terminal.
bool StartDetached(const std::vector<Text>& argv) {
    ArgVector args(argv);
    Pipe error;
    if (!args.Valid() || !error.Open()) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0) {
            // A failed second fork is reported through the error pipe as an errno, so the parent
            // returns false; on success the middle process writes nothing.
            if (grandchild < 0) {
                const int e = errno;
                (void)!write(error.write.Get(), &e, sizeof e);
            }
            _exit(0);
        }
        // Standard input comes from /dev/null; output and error stay those of the caller. If the
        // open fails, standard input stays inherited.
        const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (devNull >= 0) MoveTo(devNull, STDIN_FILENO);
        ExecChild(args.Get(), error.write.Get());
    }
    // ExecSucceeded sees end of file only once every copy of the write end is closed: this one,
    // the middle process's at _exit and the grandchild's at exec.
    error.write.Close();
    WaitFor(pid);
    return ExecSucceeded(error.read);
}

// On any failure pid_ stays -1, so Started is false and the destructor does nothing.
RunningProgram::RunningProgram(const std::vector<Text>& argv) {
    ArgVector args(argv);
    Pipe out, error;
    if (!args.Valid() || !out.Open() || !error.Open()) return;
    // Taken before fork, for the child's check that its parent is still this process.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
        // The program goes with its caller: a caller that ends, killed or not, ends it too
        // (a caller that ended before this line is caught by the parent check).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (devNull >= 0) MoveTo(devNull, STDIN_FILENO);
        MoveTo(out.write.Get(), STDOUT_FILENO);
        MoveTo(out.write.Get(), STDERR_FILENO);
        ExecChild(args.Get(), error.write.Get());
    }
    // The parent closes its write ends so that the error pipe and later the output reach end of
    // file.
    out.write.Close();
    error.write.Close();
    if (!ExecSucceeded(error.read)) {
        WaitFor(pid);
        return;
    }
    pid_ = pid;
    // Release keeps the read end open past the Pipe's destruction; from here CloseOutput closes
    // it.
    output_ = out.read.Release();
}

RunningProgram::~RunningProgram() {
    // Kill also reads the remaining output and reaps the program, so no zombie is left.
    if (Started()) Kill();
}

RunningProgram::RunningProgram(RunningProgram&& other) noexcept
    : pid_(other.pid_), output_(other.output_), collected_(std::move(other.collected_)),
      status_(other.status_), reaped_(other.reaped_) {
    // With pid_ -1 the moved-from object is not Started, so its destructor does nothing.
    other.pid_ = -1;
    other.output_ = -1;
    other.reaped_ = false;
}

RunningProgram& RunningProgram::operator=(RunningProgram&& other) noexcept {
    if (this != &other) {
        // The program this object held is killed and reaped first, so after the swaps other holds
        // an emptied state.
        if (Started()) Kill();
        std::swap(pid_, other.pid_);
        std::swap(output_, other.output_);
        std::swap(collected_, other.collected_);
        std::swap(status_, other.status_);
        std::swap(reaped_, other.reaped_);
    }
    return *this;
}

void RunningProgram::CloseOutput() {
    if (output_ >= 0) close(output_);
    output_ = -1;
}

bool RunningProgram::Ended() {
    // Not started or already reaped both count as ended.
    if (!Started() || reaped_) return true;
    char buffer[65536];
    pollfd ready{output_, POLLIN, 0};
    // Drains only what is already there: a timeout of 0 never waits. At the program's end POLLHUP
    // makes poll report ready, and the read of 0 closes output.
    while (output_ >= 0 && poll(&ready, 1, 0) > 0) {
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n > 0)
            collected_.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            CloseOutput();
    }
    // The program may still write until its output is closed.
    if (output_ >= 0) return false;
    pid_t done;
    // WNOHANG returns 0 while the program runs, even after it closed its output.
    while ((done = waitpid(pid_, &status_, WNOHANG)) < 0 && errno == EINTR) {
    }
    // A failed waitpid counts as ended with status -1, so Wait does not block on a process it
    // cannot wait for.
    if (done < 0) status_ = -1;
    reaped_ = done == pid_ || done < 0;
    return reaped_;
}

ProcessResult RunningProgram::Wait() {
    ProcessResult result;
    if (!Started()) return result;
    result.started = true;
    // Output gathered by Ended comes first; the rest follows from blocking reads until end of
    // file.
    result.output = std::move(collected_);
    // A moved-from string is left in an unspecified state, so it is cleared explicitly.
    collected_.clear();
    char buffer[65536];
    for (ssize_t n;
         output_ >= 0 && ((n = read(output_, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR));)
        if (n > 0) result.output.append(buffer, static_cast<size_t>(n));
    CloseOutput();
    // A status taken by Ended is used as is: the process is already reaped and a second wait would
    // fail.
    const int status = reaped_ ? status_ : WaitFor(pid_);
    // From here Started is false, so a later Kill or the destructor does nothing.
    pid_ = -1;
    reaped_ = false;
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.termSignal = WTERMSIG(status);
    return result;
}

ProcessResult RunningProgram::Kill() {
    // A program already taken by Ended is not signalled: its number may be another's now.
    if (Started() && !reaped_) kill(pid_, SIGKILL);
    // Wait reads what the killed program left in the pipe and reaps it.
    return Wait();
}

} // namespace fw
