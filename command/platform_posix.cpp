#include "platform.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every kind of lock that Linux programs take: flock(2), and the record locks
// of fcntl(2) and lockf(3), over the whole file. Both end with the process.
bool lock_whole_file(int fd) {
  if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    return false;
  struct flock whole = {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  // An open file description's lock has the same owner as the flock lock, so
  // the two cannot conflict where NFS makes flock a record lock.
  if (fcntl(fd, F_OFD_SETLK, &whole) == 0)
    return true;
  // Kernels before 3.15 have only the process's own record locks.
  return errno == EINVAL && fcntl(fd, F_SETLK, &whole) == 0;
}

} // namespace

void let_writes_fail() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

bool guard_std_streams() {
  // Checked in order, so open() hands back the lowest closed descriptor.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) != fd)
      return false;
  }
  return true;
}

FILE *open_exclusive(const ModuleName &name) {
  // As fopen's "r+b" does, but without waiting: under another program's
  // lease, open would block until the kernel breaks the lease, then go on.
  const int fd = open(name.opened, O_RDWR | O_NONBLOCK);
  if (fd < 0)
    return nullptr;
  FILE *file = nullptr;
  // The reads and writes wait as usual.
  if (lock_whole_file(fd) && fcntl(fd, F_SETFL, 0) == 0)
    file = fdopen(fd, "r+b");
  if (file == nullptr)
    close(fd);
  return file;
}

size_t write_once(FILE *file, const char *bytes, size_t length) {
  const ssize_t written = write(fileno(file), bytes, length);
  return written > 0 ? static_cast<size_t>(written) : 0;
}

bool sync_file(FILE *file) {
  const int fd = fileno(file);
  if (fsync(fd) == 0)
    return true;
  // EINVAL for a file of a type that cannot be synced is not a failure; for
  // a regular file it is.
  struct stat st = {};
  return errno == EINVAL && fstat(fd, &st) == 0 && !S_ISREG(st.st_mode);
}
