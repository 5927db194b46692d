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
// The one format is "%s".
int printf(const char *format, ...);
int _fileno(FILE *stream);
}

#endif
