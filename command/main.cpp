#include "flag.h"
#include "messages.h"
#include "platform.h"

namespace {

int run(int argc, SystemChar **argv) {
  let_writes_fail();
  print_banner();
  const ModuleName name = first_argument(argc, argv);
  if (name.opened == nullptr)
    return say(kUsage);
  rename_flag(name);
  return say(kSuccess);
}

} // namespace

// Windows hands over the arguments as it holds them only through wmain: the
// narrow ones have been through the ANSI code page, which turns what it
// cannot show into '?' or a look-alike, never the name to open.
#ifdef _WIN32
int wmain(int argc, wchar_t **argv) { return run(argc, argv); }
#else
int main(int argc, char **argv) { return run(argc, argv); }
#endif
