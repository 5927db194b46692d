// The rule that turns a message length into an exit status.
#include "messages.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

TEST(ExitStatus, LowEightBitsWithZeroAsFailure) {
  const struct {
    std::size_t length;
    int status;
  } cases[] = {{1, 1},          {19, 19},     {255, 255},   {256, 255},
               {257, 1},        {264, 8},     {512, 255},   {0, 255},
               {SIZE_MAX, 255}, {65536, 255}, {65791, 255}, {65793, 1}};
  for (const auto &c : cases)
    EXPECT_EQ(exit_status_for_length(c.length), c.status) << c.length;
}

} // namespace
