// What the platform layer makes of fsync's answers on files that cannot be
// synced, which no run of the command reaches: it reads no field from them.
#include "platform.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

namespace {

// fsync answers EINVAL for both: there is nothing to sync, which is not a
// failure.
TEST(SyncFile, DeviceAndPipeNeedNoSync) {
  FILE *device = fopen("/dev/null", "r+b");
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(sync_file(device));
  fclose(device);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  FILE *pipe_end = fdopen(ends[1], "w");
  ASSERT_NE(pipe_end, nullptr);
  EXPECT_TRUE(sync_file(pipe_end));
  fclose(pipe_end);
  close(ends[0]);
}

} // namespace
