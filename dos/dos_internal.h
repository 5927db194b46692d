// What the start-up and stdio share.
#ifndef OBJTWEAK_DOS_INTERNAL_H
#define OBJTWEAK_DOS_INTERNAL_H

#include <dos.h>
#include <stdlib.h>

extern "C" {
void __dos_flush_stdout();
[[noreturn]] void __dos_exit(int status);
}

#endif
