#include "flag.h"
#include "messages.h"
#include "platform.h"

namespace {
constexpr int kMinArgs = 2;
}

int main(int argc, char **argv) {
  let_writes_fail();
  print_banner();
  if (argc < kMinArgs)
    return say(kUsage);
  rename_flag(argv[1]);
  return say(kSuccess);
}
