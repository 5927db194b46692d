#include "platform.h"

#include <dos.h>
#include <share.h>

namespace {

constexpr unsigned short kGetDeviceInfo = 0x4400;
constexpr unsigned char kOpenHandle = 0x3D;
constexpr unsigned char kReadWrite = 0x02;
constexpr unsigned char kCommit = 0x68;
constexpr unsigned short kInvalidFunction = 1;
constexpr unsigned short kInvalidHandle = 6;
constexpr unsigned short kLastStdHandle = 2;

bool handle_closed(unsigned short handle) {
  union REGS r = {};
  r.x.ax = kGetDeviceInfo;
  r.x.bx = handle;
  intdos(&r, &r);
  return r.x.cflag != 0 && r.x.ax == kInvalidHandle;
}

// DOS hands out the lowest free handle, so opening NUL fills the gap.
bool open_null_as(unsigned short handle) {
  union REGS r = {};
  r.h.ah = kOpenHandle;
  r.h.al = kReadWrite;
  r.x.dx = FP_OFF("NUL");
  intdos(&r, &r);
  return r.x.cflag == 0 && r.x.ax == handle;
}

} // namespace

bool guard_std_streams() {
  for (unsigned short handle = 0; handle <= kLastStdHandle; ++handle) {
    if (handle_closed(handle) && !open_null_as(handle))
      return false;
  }
  return true;
}

FILE *open_exclusive(const char *name) {
  // Deny-all sharing takes effect where SHARE is loaded.
  return _fsopen(name, "r+b", _SH_DENYRW);
}

bool sync_file(FILE *file) {
  union REGS r = {};
  r.h.ah = kCommit;
  r.x.bx = static_cast<unsigned short>(_fileno(file));
  intdos(&r, &r);
  // DOS before 3.3 has no commit: nothing to sync, which is not a failure.
  return r.x.cflag == 0 || r.x.ax == kInvalidFunction;
}
