// What the Windows build does with a name given in UTF-16, as plain logic
// over 16-bit units: wchar_t there, char16_t in the host's unit tests.
#ifndef OBJTWEAK_WIDE_NAME_H
#define OBJTWEAK_WIDE_NAME_H

#include <stddef.h>
#ifdef _WIN32
#include <wchar.h>
#endif

// Internal to each file that includes it, as the platform file's own
// functions were, so that the build inlines them as before.
namespace {

template <typename Unit> constexpr bool is_high_surrogate(Unit unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
template <typename Unit> constexpr bool is_low_surrogate(Unit unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-8, except that a surrogate with no partner is encoded as if it were a
// character (WTF-8), so that no name loses a unit. Stops where fewer than 5
// bytes are left before END, and always ends OUT with a null.
template <typename Unit>
void encode_wtf8(const Unit *in, char *out, const char *end) {
  while (*in != 0 && end - out > 4) {
    unsigned long code = static_cast<unsigned short>(*in++);
    if (is_high_surrogate(static_cast<Unit>(code)) && is_low_surrogate(*in))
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

template <typename Unit> constexpr bool is_separator(Unit unit) {
  return unit == '\\' || unit == '/';
}

// \\?\ : taken by Windows as it is, with no rewriting. Read unit by unit,
// never past the end of a shorter name.
template <typename Unit> bool is_verbatim(const Unit *name) {
  return name[0] == '\\' && name[1] == '\\' && name[2] == '?' &&
         name[3] == '\\';
}
#ifdef _WIN32
// With wchar_t, by the C library, as the command always did.
constexpr wchar_t kVerbatimPrefix[] = L"\\\\?\\";
constexpr size_t kVerbatimPrefixLength =
    sizeof kVerbatimPrefix / sizeof(wchar_t) - 1;
bool is_verbatim(const wchar_t *name) {
  return wcsncmp(name, kVerbatimPrefix, kVerbatimPrefixLength) == 0;
}
#endif

template <typename Unit>
bool is_dot_step(const Unit *component, size_t length) {
  return (length == 1 || length == 2) && component[0] == '.' &&
         component[length - 1] == '.';
}

// Windows drops the dots and blanks that end a component of a path, so
// "x.obj." would open "x.obj". A "." or ".." step is resolved as written,
// but as the last component it names a folder, or with "x.obj\." the file
// before it.
template <typename Unit> bool windows_would_rewrite(const Unit *name) {
  if (is_verbatim(name))
    return false;
  const Unit *component = name;
  for (const Unit *at = name;; ++at) {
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

#endif
