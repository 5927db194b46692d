// The command's texts as a user sees them, and checks on a run's result.
#ifndef OBJTWEAK_TESTS_EXPECT_H
#define OBJTWEAK_TESTS_EXPECT_H

#include "harness.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace objtweak_test {

// The kind of build the suite runs: native, static, windows, dos or web.
inline const bool kWindowsTarget = test_target() == "windows";
inline const bool kDosTarget = test_target() == "dos";

// Registers BODY as the test SUITE.NAME where the suite runs a Windows
// build, and nowhere else: the others list no such test.
template <typename Body>
bool windows_test(const char *suite, const char *name, int line, Body body) {
  if (test_target() != "windows")
    return false;
  class Test : public ::testing::Test {
  public:
    explicit Test(Body body) : body_(body) {}
    void TestBody() override { body_(); }

  private:
    Body body_;
  };
  ::testing::RegisterTest(
      suite, name, nullptr, nullptr, __FILE__, line,
      [body]() -> ::testing::Test * { return new Test(body); });
  return true;
}

// Skips the test where COND holds, with the message streamed after it. One
// statement, which an else after it cannot attach itself to, as gtest's own
// assertions are.
#define SKIP_IF(cond)                                                          \
  switch (0)                                                                   \
  case 0:                                                                      \
  default:                                                                     \
    if (!(cond))                                                               \
      ;                                                                        \
    else                                                                       \
      GTEST_SKIP()

// Listed as not applicable, with the reason, in a run against that build.
#define NOT_ON_WINDOWS(why)                                                    \
  SKIP_IF(kWindowsTarget) << OBJTWEAK_SKIP_not_applicable " on Windows: "      \
                          << (why)
#define NOT_ON_DOS(why)                                                        \
  SKIP_IF(kDosTarget) << OBJTWEAK_SKIP_not_applicable " on DOS: " << (why)
#define NOT_ON_LINUX(why)                                                      \
  SKIP_IF(!kWindowsTarget && !kDosTarget)                                      \
      << OBJTWEAK_SKIP_not_applicable " on Linux: " << (why)
#define ONLY_ON_LINUX(why)                                                     \
  SKIP_IF(kWindowsTarget || kDosTarget)                                        \
      << OBJTWEAK_SKIP_not_applicable                                          \
      << (kWindowsTarget ? " on Windows: " : " on DOS: ") << (why)
// Cannot be tried here; a full test run allows none.
#define NOT_POSSIBLE_HERE(why)                                                 \
  GTEST_SKIP() << OBJTWEAK_SKIP_not_possible ": " << why

// Text as it leaves the command: on Windows and DOS each line end becomes
// CR LF.
inline std::string as_printed(const std::string &text) {
  if (!kWindowsTarget && !kDosTarget)
    return text;
  std::string out;
  for (const char c : text)
    out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

inline std::string usage_text() {
  return "OBJTWEAK <inputFileName ie. KLMOD.OBJ>\n";
}
inline std::string success_text() {
  return "Rename successfully accomplished.\n";
}
// The success text where a message taking the name is wanted.
inline std::string success(const std::string &) { return success_text(); }
inline std::string cannot_open(const std::string &name) {
  return "Unable to open file [" + name + "]\n";
}
inline std::string cannot_read(const std::string &name) {
  return "Error reading file [" + name + "]\n";
}
inline std::string data_error(const std::string &name) {
  return "Data error in file [" + name + "].  Rename not accomplished.\n";
}
inline std::string already_done(const std::string &name) {
  return "OBJTWEAK.EXE has previously been executed on [" + name + "].\n" +
         "OBJTWEAK.EXE should only be executed once on [" + name + "].\n" +
         "OBJTWEAK.EXE terminating.\n";
}
inline std::string seek_failed(const std::string &) {
  return "Error with fseek()\n";
}
inline std::string write_failed(const std::string &name) {
  return "Error with frwite() file = [" + name + "]\n";
}
inline std::string close_failed(const std::string &name) {
  return "Error closing file [" + name + "]\n";
}

using MessageFor = std::string (*)(const std::string &);

// The bytes a module file holds after a rename.
inline std::string renamed(std::string bytes) {
  return bytes.replace(kRenameOffset, 2, "BF");
}

// Compares a file with the bytes it should hold, showing only where they part.
inline ::testing::AssertionResult file_holds(const char *path_expr,
                                             const char *,
                                             const std::string &path,
                                             const std::string &expected) {
  const std::string actual = read_file(path);
  if (actual == expected)
    return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() &&
         actual[at] == expected[at])
    ++at;
  constexpr std::size_t kContext = 8;
  const std::size_t from = at > kContext ? at - kContext : 0;
  return ::testing::AssertionFailure()
         << path_expr << " (" << path << ") holds " << actual.size()
         << " bytes, expected " << expected.size()
         << "; first difference at offset " << at << "\n  expected from "
         << from << ": "
         << ::testing::PrintToString(expected.substr(from, 2 * kContext))
         << "\n    actual from " << from << ": "
         << ::testing::PrintToString(actual.substr(from, 2 * kContext));
}

#define EXPECT_FILE(path, expected)                                            \
  EXPECT_PRED_FORMAT2(file_holds, path, expected)

inline void expect_run(const Result &result, const std::string &message,
                       int status) {
  EXPECT_EQ(result.out, as_printed(kBanner + message)) << ending_of(result);
  EXPECT_EQ(result.status, status) << ending_of(result);
}

// Names parameterised cases after their label.
template <class Case>
std::string label_of(const ::testing::TestParamInfo<Case> &param_info) {
  return param_info.param.label;
}

} // namespace objtweak_test

#endif
