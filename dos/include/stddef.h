// Sizes, for MS-DOS.
#ifndef OBJTWEAK_DOS_STDDEF_H
#define OBJTWEAK_DOS_STDDEF_H

typedef __SIZE_TYPE__ size_t;

#endif
