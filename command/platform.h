// The few calls that differ between operating systems.
#ifndef OBJTWEAK_PLATFORM_H
#define OBJTWEAK_PLATFORM_H

#include <cstdio>

// Points any closed standard descriptor at the null device, so the module
// file can never be opened as one of them. False if that was not possible.
bool guard_std_streams();

// Opens an existing file for update in binary mode, for this process alone.
// Null if it is missing, refused or in use elsewhere.
FILE *open_exclusive(const char *name);

// Makes what was written reach storage.
bool sync_file(FILE *file);

#endif
