// The part of <string.h> that the command calls, for MS-DOS.
#ifndef OBJTWEAK_DOS_STRING_H
#define OBJTWEAK_DOS_STRING_H

#include <stddef.h>

extern "C" int memcmp(const void *a, const void *b, size_t size);
extern "C" size_t strlen(const char *text);

#endif
