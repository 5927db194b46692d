#include "flag.h"
#include "messages.h"
#include "platform.h"

int main(int argc, char **argv) {
  let_writes_fail();
  print_banner();
  const char *name = first_argument(argc, argv);
  if (name == nullptr)
    return say(kUsage);
  rename_flag(name);
  return say(kSuccess);
}
