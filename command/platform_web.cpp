#include "platform.h"

#include <emscripten.h>
#include <stdio.h>
#include <sys/types.h>

// The module file is a file of the browser's, which the C library cannot
// open: the page serves each run the one file it was given, and these calls
// wait for the page where the browser answers later.
// The bodies are JavaScript.
// clang-format off
EM_ASYNC_JS(int, page_open, (const char *name), {
  return (await Module.moduleFile.open(UTF8ToString(name))) ? 1 : 0;
});
EM_ASYNC_JS(int, page_read, (double position, char *buffer, int length), {
  const bytes = await Module.moduleFile.read(position, length);
  if (bytes === null)
    return -1;
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});
EM_JS(void, page_write, (double position, const char *bytes, int length), {
  Module.moduleFile.write(position, HEAPU8.slice(bytes, bytes + length));
});
EM_ASYNC_JS(int, page_sync, (), {
  return (await Module.moduleFile.sync()) ? 1 : 0;
});
// clang-format on

namespace {

// One module file per run.
off64_t position;

ssize_t read_module(void *, char *buffer, size_t length) {
  const int got = page_read(static_cast<double>(position), buffer,
                            static_cast<int>(length));
  if (got > 0)
    position += got;
  return got;
}

// Kept by the page until the sync, which writes it out.
ssize_t write_module(void *, const char *bytes, size_t length) {
  page_write(static_cast<double>(position), bytes, static_cast<int>(length));
  position += static_cast<off64_t>(length);
  return static_cast<ssize_t>(length);
}

int seek_module(void *, off64_t *offset, int whence) {
  position = (whence == SEEK_CUR ? position : 0) + *offset;
  *offset = position;
  return 0;
}

} // namespace

void let_writes_fail() {
  // Nothing to do: the page's writes raise no signal.
}

bool guard_std_streams() {
  // Nothing to do: no file the page serves ever takes a standard descriptor.
  return true;
}

FILE *open_exclusive(const ModuleName &name) {
  // The page opens the file that it started the run with, by the name it
  // gave, and runs one file at a time, so the run has it to itself.
  if (page_open(name.opened) == 0)
    return nullptr;
  return fopencookie(nullptr, "r+b",
                     {read_module, write_module, seek_module, nullptr});
}

size_t write_once(FILE *file, const char *bytes, size_t length) {
  // The page takes every write whole.
  return fwrite(bytes, 1, length, file);
}

bool sync_file(FILE *) {
  // Done only once the page has the patched bytes where the user gets them.
  return page_sync() != 0;
}
