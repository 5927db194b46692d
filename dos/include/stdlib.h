// The part of <stdlib.h> that the command calls, for MS-DOS.
#ifndef OBJTWEAK_DOS_STDLIB_H
#define OBJTWEAK_DOS_STDLIB_H

// Ends the process at once: nothing is flushed, DOS closes the handles.
extern "C" [[noreturn]] void _Exit(int status);

#endif
