// A runner's own failure is tried once more, from the files as they were;
// no other failure is, and a retry may not hide what the failed run did.
#include "expect.h"

#include <cstdio>
#include <gtest/gtest-spi.h>
#include <string>

namespace objtweak_test {
namespace {

struct RetryCase {
  std::string label;
  const char *how;     // how wine_standin.sh fails its first runs
  int failing;         // how many of them
  int runs;            // how many runs the harness makes
  const char *retried; // what the printed retry says, where one is made
  const char *failure; // what fails the case, where the harness fails it
  int status;          // the status of the run the harness gives
  bool renamed;        // the module reads PS2FLBF afterwards
};

void PrintTo(const RetryCase &c, std::ostream *os) { *os << c.label; }

constexpr char kLoader[] = "wine: Inconsistency detected by ld.so";
constexpr char kMapping[] = "wine: wine: failed to map the shared user data";
constexpr char kTwice[] = "the runner failed of itself twice";

const RetryCase kRetryCases[] = {
    // The command renamed the module before wine failed: the retry must
    // start from the pending module again, or it would be refused.
    {"exit_crash_once", "exit_crash", 1, 2, kLoader, nullptr, 0, true},
    {"exit_crash_twice", "exit_crash", 2, 2, kLoader, kTwice, 127, true},
    {"map_failure_once", "map_failure", 1, 2, kMapping, nullptr, 0, true},
    {"map_failure_twice", "map_failure", 2, 2, kMapping, kTwice, 1, false},
    // A failed run that left the module as the retry does not is a fault
    // that the retry would hide.
    {"failed_run_did_more", "garble", 1, 2, kLoader, "did more than its retry",
     0, true},
    {"silent_wrong_status", "silent", 1, 1, nullptr, nullptr, 3, false},
};

class RetryTest : public ::testing::TestWithParam<RetryCase> {};

TEST_P(RetryTest, OnlyTheRunnersOwnFailureIsTriedAgain) {
  const RetryCase &c = GetParam();
  TempDir dir;
  // Beside the case's folder, whose files a retry puts back.
  const std::string count = dir.path() + ".runs";
  write_file("KLMOD.OBJ", pending_module());
  Options options;
  options.wrap = {"bash", OBJTWEAK_WINE_STANDIN, c.how,
                  std::to_string(c.failing), count};
  ::testing::TestPartResultArray reported;
  Result result;
  std::string printed;
  {
    const ::testing::ScopedFakeTestPartResultReporter intercept(
        ::testing::ScopedFakeTestPartResultReporter::
            INTERCEPT_ONLY_CURRENT_THREAD,
        &reported);
    ::testing::internal::CaptureStdout();
    result = run({"KLMOD.OBJ"}, options);
    printed = ::testing::internal::GetCapturedStdout();
  }
  std::string failures;
  for (int i = 0; i < reported.size(); ++i)
    failures += reported.GetTestPartResult(i).message() + std::string("\n");
  const std::string runs = read_file(count);
  std::remove(count.c_str());

  EXPECT_EQ(runs, std::to_string(c.runs) + "\n") << ending_of(result);
  if (c.retried != nullptr) {
    EXPECT_EQ(printed.rfind(std::string("RETRY ") + c.retried, 0), 0u)
        << printed;
    EXPECT_EQ(result.retried.rfind(c.retried, 0), 0u) << result.retried;
  } else {
    EXPECT_EQ(printed, "");
    EXPECT_EQ(result.retried, "");
  }
  if (c.failure != nullptr) {
    EXPECT_EQ(reported.size(), 1) << failures;
    EXPECT_NE(failures.find(c.failure), std::string::npos) << failures;
    // Both runs, as each ended.
    EXPECT_NE(failures.find("the first run: "), std::string::npos) << failures;
    EXPECT_NE(failures.find("the retry: "), std::string::npos) << failures;
  } else {
    EXPECT_EQ(failures, "");
  }
  EXPECT_EQ(result.status, c.status) << ending_of(result);
  if (c.status == 0)
    expect_run(result, success_text(), 0);
  EXPECT_FILE("KLMOD.OBJ",
              c.renamed ? renamed(pending_module()) : pending_module());
}

INSTANTIATE_TEST_SUITE_P(Runner, RetryTest, ::testing::ValuesIn(kRetryCases),
                         label_of<RetryCase>);

} // namespace
} // namespace objtweak_test
