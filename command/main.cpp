#include "flag.h"
#include "messages.h"
#include "platform.h"

namespace {
constexpr int kMinArgs = 2;
}

int main(int argc, char **argv) {
  // Before anything is opened or printed.
  const bool streams_guarded = guard_std_streams();
  print_banner();
  if (argc < kMinArgs)
    return say(kUsage);
  rename_flag(argv[1], streams_guarded);
  return say(kSuccess);
}
