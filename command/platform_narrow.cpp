// Where the system hands the command its arguments as the bytes it names
// files by: POSIX, DOS and the page.
#include "platform.h"

// The name is opened and printed as the same bytes.
ModuleName first_argument(int argc, char **argv) {
  const char *name = argc >= kMinArgs ? argv[1] : nullptr;
  return {name, name};
}

void put_name(const ModuleName &name) { fputs(name.printed, stdout); }
