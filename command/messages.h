// Everything the command prints, and how each run ends.
#ifndef OBJTWEAK_MESSAGES_H
#define OBJTWEAK_MESSAGES_H

#include <stddef.h>

struct ModuleName;

enum Message {
  kUsage,
  kCannotOpen,
  kCannotRead,
  kDataError,
  kAlreadyDone,
  kSeekFailed,
  kWriteFailed,
  kCloseFailed,
  kSuccess,
  kMessageCount
};

void print_banner();

// Prints a fixed text (usage or success) and returns the status it ends with.
int say(Message message);

// Prints the message with the module file name and ends the process with a
// status derived from the message's length.
[[noreturn]] void fail(Message message, const ModuleName &name);

// The low 8 bits of the length, except that 0 becomes 255: a status of 0 must
// only ever mean the rename was made.
int exit_status_for_length(size_t length);

#endif
