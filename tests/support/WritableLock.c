/* Loaded before the C library into a test process (LD_PRELOAD): flock as an NFS client keeps
   it, as a lock on the whole file, so an exclusive lock needs a descriptor open for writing
   and one open read only fails with EBADF. Locks still keep processes apart. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>

int flock(int fd, int operation) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (operation & LOCK_EX) && (flags & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    int (*const real)(int, int) = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    return real(fd, operation);
}
