// Where the system hands the command its arguments as the bytes it names
// files by: POSIX, DOS and the page.
#include "platform.h"

const char *first_argument(int argc, char **argv) {
  return argc >= kMinArgs ? argv[1] : nullptr;
}

void put_name(const char *name, size_t length) {
  fwrite(name, 1, length, stdout);
}
