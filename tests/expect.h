// The command's texts as a user sees them, and checks on a run's result.
#ifndef OBJTWEAK_TESTS_EXPECT_H
#define OBJTWEAK_TESTS_EXPECT_H

#include "harness.h"

#include <gtest/gtest.h>
#include <string>

namespace objtweak_test {

inline std::string usage_text() {
  return "OBJTWEAK <inputFileName ie. KLMOD.OBJ>\n";
}
inline std::string success_text() {
  return "Rename successfully accomplished.\n";
}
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

inline void expect_run(const Result &result, const std::string &message,
                       int status) {
  EXPECT_EQ(result.out, kBanner + message);
  EXPECT_EQ(result.status, status);
}

// Names parameterised cases after their label.
template <class Case>
std::string label_of(const ::testing::TestParamInfo<Case> &param_info) {
  return param_info.param.label;
}

} // namespace objtweak_test

#endif
