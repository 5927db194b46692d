// The few calls that differ between operating systems.
#ifndef OBJTWEAK_PLATFORM_H
#define OBJTWEAK_PLATFORM_H

#include <stddef.h>
#include <stdio.h>

// Makes a write that the kernel would answer with a signal (a pipe that
// nobody reads, a file-size limit) fail as any other write does, so that the
// run still ends with its own message and status.
void let_writes_fail();

// What the system names files with, and so what the command's arguments
// come as: UTF-16 on Windows, bytes elsewhere.
#ifdef _WIN32
typedef wchar_t SystemChar;
#else
typedef char SystemChar;
#endif

// The program's name and the module file name.
constexpr int kMinArgs = 2;

// The module file name in the two forms the command needs, which differ
// where the system does not name files with the bytes that are printed.
struct ModuleName {
  // As the system holds it: what is opened.
  const SystemChar *opened;
  // As the messages print it.
  const char *printed;
};

// The module file name: the first argument. Both forms are null where there
// is none.
ModuleName first_argument(int argc, SystemChar **argv);

// Writes the module file name to standard output, as a console can show it.
void put_name(const ModuleName &name);

// Points any closed standard descriptor at the null device, so the module
// file can never be opened as one of them. False if that was not possible.
bool guard_std_streams();

// Opens an existing file for update in binary mode, for this process alone.
// Null if it is missing, refused, or locked or in use elsewhere.
FILE *open_exclusive(const ModuleName &name);

// Writes the bytes at the file's position in one call, as the system takes
// them, without trying again for the rest of a short write: how many
// reached the file.
size_t write_once(FILE *file, const char *bytes, size_t length);

// Makes what was written reach storage.
bool sync_file(FILE *file);

#endif
