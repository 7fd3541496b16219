/* The reference of a command-line ECHO: a small C program that writes the reply file the way
 * the runtime does (a temporary file in the same folder, renamed over the target) and exits.
 * Usage: ref_echo_reply <reply file> "ECHO;<text>" */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3 || strncmp(argv[2], "ECHO;", 5) != 0) return 2;
    const char* text = argv[2] + 5;
    char temporary[4096];
    if (snprintf(temporary, sizeof temporary, "%s.tmp-%ld", argv[1], (long)getpid()) >= (int)sizeof temporary)
        return 2;
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return 1;
    const size_t length = strlen(text);
    const int written = write(fd, text, length) == (ssize_t)length;
    if (close(fd) != 0 || !written || rename(temporary, argv[1]) != 0) {
        unlink(temporary);
        return 1;
    }
    return 0;
}
