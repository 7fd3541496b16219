/* Loaded before the C library into a test process (LD_PRELOAD): every flock fails as it does
   on a file system that keeps no locks (an NFS mount without its lock service). */
#include <errno.h>
#include <sys/file.h>

int flock(int fd, int operation) {
    (void)fd;
    (void)operation;
    errno = ENOLCK;
    return -1;
}
