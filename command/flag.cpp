#include "flag.h"

#include "messages.h"
#include "platform.h"

#include <stdio.h>
#include <string.h>

namespace {

constexpr long kFieldOffset = 2975;
constexpr char kPendingName[] = "PS2FLAG";
constexpr char kDoneName[] = "PS2FLBF";
constexpr size_t kFieldLength = sizeof kPendingName - 1;
static_assert(sizeof kDoneName == sizeof kPendingName, "one field length");

// The rename overwrites only the field's last two bytes.
constexpr size_t kRenameIndex = 5;
constexpr long kRenameOffset = kFieldOffset + static_cast<long>(kRenameIndex);
constexpr const char *kRenameBytes = kDoneName + kRenameIndex;
constexpr const char *kOriginalBytes = kPendingName + kRenameIndex;
constexpr size_t kRenameLength = kFieldLength - kRenameIndex;

enum class FieldState { pending, done, unrecognised };

FILE *open_module(const ModuleName &name) {
  // A closed standard stream must not become the module file.
  FILE *module = guard_std_streams() ? open_exclusive(name) : nullptr;
  if (module == nullptr)
    fail(kCannotOpen, name);
  // Unbuffered: a read takes only the field's bytes from the file.
  setvbuf(module, nullptr, _IONBF, 0);
  return module;
}

void seek_to(FILE *module, long offset, const ModuleName &name) {
  if (fseek(module, offset, SEEK_SET) != 0)
    fail(kSeekFailed, name);
}

void read_field(FILE *module, char *field, const ModuleName &name) {
  if (fread(field, 1, kFieldLength, module) != kFieldLength)
    fail(kCannotRead, name);
}

FieldState classify_field(const char *field) {
  if (memcmp(field, kPendingName, kFieldLength) == 0)
    return FieldState::pending;
  if (memcmp(field, kDoneName, kFieldLength) == 0)
    return FieldState::done;
  return FieldState::unrecognised;
}

void check_field(const char *field, const ModuleName &name) {
  switch (classify_field(field)) {
  case FieldState::pending:
    return;
  case FieldState::done:
    fail(kAlreadyDone, name);
  case FieldState::unrecognised:
    fail(kDataError, name);
  }
}

// A write cut short leaves a field that reads neither name, which no later
// run could rename. What the write call reports is not trusted (a system may
// write more than it says): the two bytes are read back, and those that no
// longer read as before are put back in one write. Should either step fail,
// the report is the same.
bool read_back(FILE *module, char *now) {
  return fseek(module, kRenameOffset, SEEK_SET) == 0 &&
         fread(now, 1, kRenameLength, module) == kRenameLength;
}

// The bytes from the first to the last that differ from the original.
struct Span {
  size_t from;
  size_t length;
};

Span changed_span(const char *now) {
  size_t from = 0;
  while (from < kRenameLength && now[from] == kOriginalBytes[from])
    ++from;
  size_t to = kRenameLength;
  while (to > from && now[to - 1] == kOriginalBytes[to - 1])
    --to;
  return {from, to - from};
}

void restore(FILE *module, Span span) {
  const long at = kRenameOffset + static_cast<long>(span.from);
  if (fseek(module, at, SEEK_SET) == 0)
    write_once(module, kOriginalBytes + span.from, span.length);
}

void put_back(FILE *module) {
  char now[kRenameLength];
  if (!read_back(module, now))
    return;
  const Span span = changed_span(now);
  if (span.length > 0)
    restore(module, span);
}

void write_rename(FILE *module, const ModuleName &name) {
  if (write_once(module, kRenameBytes, kRenameLength) == kRenameLength)
    return;
  put_back(module);
  fail(kWriteFailed, name);
}

void close_module(FILE *module, const ModuleName &name) {
  if (!sync_file(module) || fclose(module) != 0)
    fail(kCloseFailed, name);
}

} // namespace

void rename_flag(const ModuleName &name) {
  FILE *module = open_module(name);
  seek_to(module, kFieldOffset, name);
  char field[kFieldLength];
  read_field(module, field, name);
  check_field(field, name);
  // Also required by stdio between a read and a write on one stream.
  seek_to(module, kRenameOffset, name);
  write_rename(module, name);
  close_module(module, name);
}
