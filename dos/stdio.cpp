// Streams over DOS handles. Standard output is buffered and in text mode;
// file streams are binary, for update, and never buffered, so each read and
// write is one DOS call on the file.
#include "dos_internal.h"

#include <stdio.h>
#include <string.h>

struct __dos_file {
  unsigned short handle;
  bool in_use;
};

namespace {

constexpr unsigned char kFromStart = 0x00;
constexpr unsigned short kStdoutHandle = 1;
// CX holds a transfer's length; keep it well inside 16 bits.
constexpr size_t kMaxTransfer = 0x4000;
// The command has one file open at a time.
constexpr int kMaxFiles = 1;
constexpr size_t kStdoutBufferSize = 128;
constexpr unsigned kWordBits = 16;

FILE stdout_file = {kStdoutHandle, true};
FILE files[kMaxFiles];
char stdout_buffer[kStdoutBufferSize];
size_t stdout_used;

bool same_text(const char *a, const char *b) {
  for (; *a == *b; ++a, ++b) {
    if (*a == '\0')
      return true;
  }
  return false;
}

size_t smaller(size_t a, size_t b) { return a < b ? a : b; }

// Moves bytes between memory and a handle until all are moved, DOS moves
// none (end of file, disk full) or it fails.
size_t transfer(unsigned char function, unsigned short handle, char *data,
                size_t size) {
  size_t done = 0;
  // Never a call of length 0: a write of 0 bytes truncates the file.
  while (done < size) {
    union REGS r = {};
    r.h.ah = function;
    r.x.bx = handle;
    r.x.cx = static_cast<unsigned short>(smaller(size - done, kMaxTransfer));
    r.x.dx = FP_OFF(data + done);
    if (!call_dos(r) || r.x.ax == 0)
      break;
    done += r.x.ax;
  }
  return done;
}

bool flush_stdout() {
  const size_t used = stdout_used;
  // Dropped whether or not it was written: a failed write is never retried.
  stdout_used = 0;
  return transfer(dos::kWrite, kStdoutHandle, stdout_buffer, used) == used;
}

void put_stdout(const char *text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const bool line_end = text[i] == '\n';
    if (stdout_used + (line_end ? 2 : 1) > kStdoutBufferSize)
      flush_stdout();
    if (line_end)
      stdout_buffer[stdout_used++] = '\r';
    stdout_buffer[stdout_used++] = text[i];
  }
}

} // namespace

extern "C" {

FILE *const __dos_stdout = &stdout_file;

void __dos_flush_stdout() { flush_stdout(); }

FILE *_fsopen(const char *name, const char *mode, int share) {
  if (!same_text(mode, "r+b"))
    return nullptr;
  FILE *file = files;
  while (file != files + kMaxFiles && file->in_use)
    ++file;
  if (file == files + kMaxFiles)
    return nullptr;
  union REGS r = {};
  r.h.ah = dos::kOpen;
  r.h.al = static_cast<unsigned char>(dos::kReadWrite | share);
  r.x.dx = FP_OFF(name);
  if (!call_dos(r))
    return nullptr;
  file->handle = r.x.ax;
  file->in_use = true;
  return file;
}

int fclose(FILE *stream) {
  union REGS r = {};
  r.h.ah = dos::kClose;
  r.x.bx = stream->handle;
  stream->in_use = false;
  return call_dos(r) ? 0 : EOF;
}

int fflush(FILE *) { return flush_stdout() ? 0 : EOF; }

int setvbuf(FILE *stream, char *, int mode, size_t) {
  return stream != stdout && mode == _IONBF ? 0 : EOF;
}

int fseek(FILE *stream, long offset, int whence) {
  if (whence != SEEK_SET || offset < 0)
    return -1;
  const unsigned long to = static_cast<unsigned long>(offset);
  union REGS r = {};
  r.h.ah = dos::kSeek;
  r.h.al = kFromStart;
  r.x.bx = stream->handle;
  r.x.cx = static_cast<unsigned short>(to >> kWordBits);
  r.x.dx = static_cast<unsigned short>(to);
  return call_dos(r) ? 0 : -1;
}

size_t fread(void *data, size_t size, size_t count, FILE *stream) {
  if (size == 0 || count > ~static_cast<size_t>(0) / size)
    return 0;
  return transfer(dos::kRead, stream->handle, static_cast<char *>(data),
                  size * count) /
         size;
}

size_t fwrite(const void *data, size_t size, size_t count, FILE *stream) {
  if (size == 0 || count > ~static_cast<size_t>(0) / size)
    return 0;
  if (stream == stdout) {
    put_stdout(static_cast<const char *>(data), size * count);
    return count;
  }
  // DOS only reads from the buffer of a write.
  return transfer(dos::kWrite, stream->handle,
                  const_cast<char *>(static_cast<const char *>(data)),
                  size * count) /
         size;
}

int fputs(const char *text, FILE *stream) {
  const size_t length = strlen(text);
  return fwrite(text, 1, length, stream) == length ? 0 : EOF;
}

// The format is "%s" wherever the command prints, as <stdio.h> makes sure:
// the text is the argument.
#undef printf
int printf(const char *format, ...) {
  __builtin_va_list args;
  __builtin_va_start(args, format);
  const char *text = __builtin_va_arg(args, const char *);
  __builtin_va_end(args);
  const size_t length = strlen(text);
  put_stdout(text, length);
  return static_cast<int>(length);
}

int _fileno(FILE *stream) { return stream->handle; }
}
