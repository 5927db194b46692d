// Modules as the tools that write them lay them out, not as make-sample
// does: each record's length and checksum are the tool's own.
#include "expect.h"
#include "omf.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace objtweak_test {
namespace {

struct ToolCase {
  const char *label;
  const char *maker; // a script that writes the module to standard output
  std::string name;
};

void PrintTo(const ToolCase &c, std::ostream *os) { *os << c.label; }

std::string made_by(const std::string &maker) {
  const std::string command = "bash '" + maker + "' -";
  FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    throw std::runtime_error("cannot run " + command);
  std::string bytes;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    bytes.append(buffer, got);
  if (pclose(pipe) != 0)
    throw std::runtime_error(command + " failed, as it says above");
  return bytes;
}

class ToolModuleTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolModuleTest, RenamedOnceWithEveryRecordWhole) {
  const ToolCase &c = GetParam();
  const std::string bytes = made_by(c.maker);
  ASSERT_EQ(bytes.substr(kFieldOffset, kFieldLength), "PS2FLAG");
  ASSERT_EQ(omf_faults(bytes), "")
      << "in the module as " << c.maker << " made it";
  // Two letters of another sum, as BG, break the record's checksum: the
  // check after the rename can fail.
  ASSERT_NE(omf_faults(std::string(bytes).replace(kRenameOffset, 2, "BG")), "");
  TempDir dir;
  write_file(c.name, bytes);
  expect_run(run({c.name}), success_text(), 0);
  EXPECT_FILE(c.name, renamed(bytes));
  expect_run(run({c.name}), already_done(c.name),
             124 + 2 * static_cast<int>(c.name.size()));
  EXPECT_EQ(omf_faults(read_file(c.name)), "") << "after the rename";
  EXPECT_FILE(c.name, renamed(bytes));
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolModuleTest,
                         ::testing::Values(ToolCase{
                             "nasm", OBJTWEAK_NASM_MODULE, "KLMOD.OBJ"}),
                         label_of<ToolCase>);

} // namespace
} // namespace objtweak_test
