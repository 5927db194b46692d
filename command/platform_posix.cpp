#include "platform.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool guard_std_streams() {
  // Checked in order, so open() hands back the lowest closed descriptor.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) != fd)
      return false;
  }
  return true;
}

FILE *open_exclusive(const char *name) {
  FILE *file = std::fopen(name, "r+b");
  if (file == nullptr)
    return nullptr;
  if (flock(fileno(file), LOCK_EX | LOCK_NB) != 0) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

bool sync_file(FILE *file) {
  // EINVAL: the file's type cannot be synced, which is not a failure.
  return fsync(fileno(file)) == 0 || errno == EINVAL;
}
