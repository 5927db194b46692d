#include "platform.h"

#include <cerrno>
#include <io.h>
#include <share.h>

void let_writes_fail() {
  // Nothing to do: Windows raises no signal for a failed write.
}

bool guard_std_streams() {
  // Nothing to do: the C runtime keeps descriptors 0 to 2 reserved even when
  // the process starts without standard handles, so a file opened later can
  // never take one of them.
  return true;
}

FILE *open_exclusive(const char *name) {
  // Sharing denied: a file that another process has open is refused, and no
  // one else can open it while the rename is made.
  return _fsopen(name, "r+b", _SH_DENYRW);
}

bool sync_file(FILE *file) {
  // EINVAL: the file's type cannot be synced, which is not a failure.
  return _commit(_fileno(file)) == 0 || errno == EINVAL;
}
