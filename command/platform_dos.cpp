#include "platform.h"

#include <dos.h>
#include <share.h>

namespace {

constexpr unsigned char kGetAttributes = 0x00;
constexpr unsigned char kGetDeviceInfo = 0x00;
constexpr unsigned short kReadOnlyAttribute = 0x01;
constexpr unsigned short kInvalidFunction = 1;
constexpr unsigned short kInvalidHandle = 6;
constexpr unsigned short kLastStdHandle = 2;

bool handle_closed(unsigned short handle) {
  union REGS r = {};
  r.h.ah = dos::kIoctl;
  r.h.al = kGetDeviceInfo;
  r.x.bx = handle;
  return !call_dos(r) && r.x.ax == kInvalidHandle;
}

// DOS hands out the lowest free handle, so opening NUL fills the gap.
bool open_null_as(unsigned short handle) {
  union REGS r = {};
  r.h.ah = dos::kOpen;
  r.h.al = dos::kReadWrite;
  r.x.dx = FP_OFF("NUL");
  return call_dos(r) && r.x.ax == handle;
}

// Only where DOS answers: a name it cannot look up is the open's to refuse.
bool read_only(const char *name) {
  union REGS r = {};
  r.h.ah = dos::kAttributes;
  r.h.al = kGetAttributes;
  r.x.dx = FP_OFF(name);
  return call_dos(r) && (r.x.cx & kReadOnlyAttribute) != 0;
}

constexpr unsigned kStemMost = 8;
constexpr unsigned kExtensionMost = 3;

bool ends_part(char c) { return c == 0 || c == '\\' || c == '/' || c == ':'; }

// DOS cuts each part of a path to 8.3 without a word: a longer name would
// open the file of its cut, which the user did not name.
bool dos_would_cut(const char *name) {
  unsigned stem = 0;
  unsigned extension = 0;
  bool dotted = false;
  for (const char *at = name;; ++at) {
    if (ends_part(*at)) {
      if (stem > kStemMost || extension > kExtensionMost)
        return true;
      if (*at == 0)
        return false;
      stem = extension = 0;
      dotted = false;
    } else if (*at == '.') {
      dotted = true;
    } else if (dotted) {
      ++extension;
    } else {
      ++stem;
    }
  }
}

} // namespace

void let_writes_fail() {
  // Nothing to do: DOS raises no signal for a failed write.
}

bool guard_std_streams() {
  for (unsigned short handle = 0; handle <= kLastStdHandle; ++handle) {
    if (handle_closed(handle) && !open_null_as(handle))
      return false;
  }
  return true;
}

FILE *open_exclusive(const ModuleName &name) {
  if (dos_would_cut(name.opened))
    return nullptr;
  // MS-DOS refuses to open a read-only file for writing; DOSBox-X opens it.
  if (read_only(name.opened))
    return nullptr;
  // Deny-all sharing takes effect where SHARE is loaded.
  return _fsopen(name.opened, "r+b", _SH_DENYRW);
}

size_t write_once(FILE *file, const char *bytes, size_t length) {
  // One DOS call, unless the disk takes only part of it.
  return fwrite(bytes, 1, length, file);
}

bool sync_file(FILE *file) {
  union REGS r = {};
  r.h.ah = dos::kCommit;
  r.x.bx = static_cast<unsigned short>(_fileno(file));
  // DOS before 3.3 has no commit: nothing to sync, which is not a failure.
  return call_dos(r) || r.x.ax == kInvalidFunction;
}
