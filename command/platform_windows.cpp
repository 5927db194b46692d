#include "platform.h"
#include "wide_name.h"

#include <io.h>
#include <share.h>
#include <windows.h>

namespace {

// CreateProcess takes at most this many UTF-16 units of command line, so no
// argument has more; each takes at most 3 bytes of WTF-8.
constexpr size_t kLongestCommandLine = 32767;
constexpr size_t kBytesPerUnit = 3;

// Where the name is kept as the messages print it.
char name_bytes[kLongestCommandLine * kBytesPerUnit + 1];

} // namespace

void let_writes_fail() {
  // Nothing to do: Windows raises no signal for a failed write.
}

// Opened as Windows holds it, so that no code page can make it name another
// file; printed as WTF-8.
ModuleName first_argument(int argc, wchar_t **argv) {
  if (argc < kMinArgs)
    return {nullptr, nullptr};
  encode_wtf8(argv[1], name_bytes, name_bytes + sizeof name_bytes);
  return {argv[1], name_bytes};
}

void put_name(const ModuleName &name) {
  HANDLE out = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
  DWORD mode = 0;
  // A console shows text in its own code page; given the name as UTF-16, it
  // shows it as written, whatever that code page is.
  if (GetConsoleMode(out, &mode)) {
    fflush(stdout);
    DWORD written = 0;
    WriteConsoleW(out, name.opened, static_cast<DWORD>(wcslen(name.opened)),
                  &written, nullptr);
    return;
  }
  fputs(name.printed, stdout);
}

bool guard_std_streams() {
  // Nothing to do: the C runtime keeps descriptors 0 to 2 reserved even when
  // the process starts without standard handles, so a file opened later can
  // never take one of them.
  return true;
}

FILE *open_exclusive(const ModuleName &name) {
  // Sharing denied: a file that another process has open is refused, and no
  // one else can open it while the rename is made. Only where Windows would
  // not rewrite the name into another.
  if (windows_would_rewrite(name.opened))
    return nullptr;
  return _wfsopen(name.opened, L"r+b", _SH_DENYRW);
}

size_t write_once(FILE *file, const char *bytes, size_t length) {
  // One WriteFile in binary mode.
  const int written =
      _write(_fileno(file), bytes, static_cast<unsigned>(length));
  return written > 0 ? static_cast<size_t>(written) : 0;
}

bool sync_file(FILE *file) {
  // The C runtime reports every failure of FlushFileBuffers as EBADF,
  // whatever the file, so any failure is one.
  return _commit(_fileno(file)) == 0;
}
