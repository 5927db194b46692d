#include "messages.h"

#include "platform.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

constexpr int kStatusIsLength = -1;
constexpr unsigned kStatusMask = 0xFFU;
constexpr int kStatusForZeroLength = 255;

struct CatalogueEntry {
  const char *text;
  int status;
};

// The texts are the format strings; "%s" takes the module file name.
constexpr CatalogueEntry kCatalogue[] = {
    {"OBJTWEAK <inputFileName ie. KLMOD.OBJ>\n", 1},
    {"Unable to open file [%s]\n", kStatusIsLength},
    {"Error reading file [%s]\n", kStatusIsLength},
    {"Data error in file [%s].  Rename not accomplished.\n", kStatusIsLength},
    {"OBJTWEAK.EXE has previously been executed on [%s].\n"
     "OBJTWEAK.EXE should only be executed once on [%s].\n"
     "OBJTWEAK.EXE terminating.\n",
     kStatusIsLength},
    {"Error with fseek()\n", kStatusIsLength},
    {"Error with frwite() file = [%s]\n", kStatusIsLength},
    {"Error closing file [%s]\n", kStatusIsLength},
    {"Rename successfully accomplished.\n", 0},
};
static_assert(sizeof kCatalogue / sizeof kCatalogue[0] == kMessageCount,
              "one catalogue entry per message");

constexpr bool is_name_directive(const char *at) {
  return at[0] == '%' && at[1] == 's';
}

// The report fills in the name itself, so no text may hold another directive.
constexpr bool takes_only_names() {
  for (const CatalogueEntry &entry : kCatalogue) {
    for (const char *at = entry.text; *at != '\0'; ++at) {
      if (*at == '%' && !is_name_directive(at))
        return false;
    }
  }
  return true;
}
static_assert(takes_only_names(), "the texts hold no directive but %s");

// Writes the message with the name in place of each "%s" and returns its
// length, counted as it is put together: one pass, where printf would format
// it once to count it and again to print it, and whatever becomes of the
// writes.
size_t put_message(const char *format, const ModuleName &name) {
  const size_t name_length = strlen(name.printed);
  size_t length = 0;
  const char *plain = format;
  for (const char *at = format;; ++at) {
    if (*at != '\0' && !is_name_directive(at))
      continue;
    const size_t run = static_cast<size_t>(at - plain);
    fwrite(plain, 1, run, stdout);
    length += run;
    if (*at == '\0')
      return length;
    put_name(name);
    length += name_length;
    plain = ++at + 1;
  }
}

} // namespace

// The marker lets the version be found in the binary; the banner is printed
// from the same bytes, so there is exactly one stored copy. External linkage
// keeps debug info from holding the text a second time.
#define VERSION_MARKER "VeRsIoN="
extern const char kVersionStamp[];
const char kVersionStamp[] =
    VERSION_MARKER "\n\nOBJTWEAK\n"
                   "Version 1.00 PTF (920211)\n"
                   "Copyright (c) 2026 The OBJTWEAK developers\n"
                   "\n";

// Read through a volatile pointer: otherwise the compiler folds the constant
// into a new literal without the marker and drops the stamp.
static const char *const volatile banner =
    kVersionStamp + sizeof VERSION_MARKER - 1;

void print_banner() { printf("%s", banner); }

int say(Message message) {
  fputs(kCatalogue[message].text, stdout);
  return kCatalogue[message].status;
}

int exit_status_for_length(size_t length) {
  const unsigned low = static_cast<unsigned>(length & kStatusMask);
  return low != 0 ? static_cast<int>(low) : kStatusForZeroLength;
}

void fail(Message message, const ModuleName &name) {
  const size_t length = put_message(kCatalogue[message].text, name);
  fflush(stdout);
  // _Exit, not exit: nothing held for the module file may be written later.
  _Exit(exit_status_for_length(length));
}
