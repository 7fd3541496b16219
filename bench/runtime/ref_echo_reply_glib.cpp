// The floor of a command-line ECHO for a C++ program on GLib: the small C program's work
// (bench/runtime/ref_echo_reply.c) in a program that links the shared C++ library and GLib, and
// makes GLib's main context, as the runtime does before its reply.
#include <glib.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[2]).rfind("ECHO;", 0) != 0) return 2;
    const std::string text(argv[2] + 5);
    if (!g_main_context_default()) return 1;
    const std::string temporary = std::string(argv[1]) + ".tmp-" + std::to_string(getpid());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return 1;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (close(fd) != 0 || !written || std::rename(temporary.c_str(), argv[1]) != 0) {
        unlink(temporary.c_str());
        return 1;
    }
    return 0;
}
