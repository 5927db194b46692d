// The part of stdio that the command calls, for MS-DOS.
#ifndef OBJTWEAK_DOS_STDIO_H
#define OBJTWEAK_DOS_STDIO_H

#include <stddef.h>

extern "C" {

typedef struct __dos_file FILE;

extern FILE *const __dos_stdout;
#define stdout __dos_stdout

#define EOF (-1)
#define SEEK_SET 0
#define _IONBF 2

// Opens an existing file for update with a sharing mode of <share.h>. The
// one mode is "r+b".
FILE *_fsopen(const char *name, const char *mode, int share);
int fclose(FILE *stream);
// Only standard output is buffered.
int fflush(FILE *stream);
// Streams on files are never buffered; only _IONBF is accepted.
int setvbuf(FILE *stream, char *buffer, int mode, size_t size);
int fseek(FILE *stream, long offset, int whence);
size_t fread(void *data, size_t size, size_t count, FILE *stream);
size_t fwrite(const void *data, size_t size, size_t count, FILE *stream);
int fputs(const char *text, FILE *stream);
// Prints its one argument: the one format is "%s", the banner's.
int printf(const char *format, ...);
int _fileno(FILE *stream);
}

// Any other format, or any other number of arguments, fails to compile,
// as this printf would print it wrong.
constexpr bool __dos_format_is_text(const char *format) {
  return format[0] == '%' && format[1] == 's' && format[2] == '\0';
}
template <bool text_format> constexpr bool __dos_check_format() {
  static_assert(text_format, "this printf takes only \"%s\"");
  return true;
}
#define printf(format, text)                                                   \
  (static_cast<void>(__dos_check_format<__dos_format_is_text(format)>()),      \
   printf(format, text))

#endif
