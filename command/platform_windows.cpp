#include "platform.h"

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

constexpr bool is_high_surrogate(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool is_low_surrogate(wchar_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-8, except that a surrogate with no partner is encoded as if it were a
// character (WTF-8), so that no name loses a unit.
void encode_wtf8(const wchar_t *in, char *out, const char *end) {
  while (*in != 0 && end - out > 4) {
    unsigned long code = static_cast<unsigned short>(*in++);
    if (is_high_surrogate(static_cast<wchar_t>(code)) && is_low_surrogate(*in))
      code = 0x10000 + ((code - 0xD800) << 10) +
             (static_cast<unsigned short>(*in++) - 0xDC00UL);
    if (code < 0x80) {
      *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
      *out++ = static_cast<char>(0xC0 | (code >> 6));
      *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      *out++ = static_cast<char>(0xE0 | (code >> 12));
      *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
      *out++ = static_cast<char>(0xF0 | (code >> 18));
      *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  *out = '\0';
}

constexpr bool is_separator(wchar_t unit) {
  return unit == '\\' || unit == '/';
}

// Taken by Windows as it is, with no rewriting.
constexpr wchar_t kVerbatimPrefix[] = L"\\\\?\\";
constexpr size_t kVerbatimPrefixLength =
    sizeof kVerbatimPrefix / sizeof(wchar_t) - 1;

bool is_dot_step(const wchar_t *component, size_t length) {
  return (length == 1 || length == 2) && component[0] == '.' &&
         component[length - 1] == '.';
}

// Windows drops the dots and blanks that end a component of a path, so
// "x.obj." would open "x.obj". A "." or ".." step is resolved as written,
// but as the last component it names a folder, or with "x.obj\." the file
// before it.
bool windows_would_rewrite(const wchar_t *name) {
  if (wcsncmp(name, kVerbatimPrefix, kVerbatimPrefixLength) == 0)
    return false;
  const wchar_t *component = name;
  for (const wchar_t *at = name;; ++at) {
    if (*at != 0 && !is_separator(*at))
      continue;
    const size_t length = static_cast<size_t>(at - component);
    const bool step = is_dot_step(component, length);
    if (length > 0 && (at[-1] == '.' || at[-1] == ' ') && (!step || *at == 0))
      return true;
    if (*at == 0)
      return false;
    component = at + 1;
  }
}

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
