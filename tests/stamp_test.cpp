// The version stamp stored in the executable.
#include "expect.h"

namespace objtweak_test {
namespace {

std::size_t count(const std::string &haystack, const std::string &needle) {
  std::size_t found = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1))
    ++found;
  return found;
}

TEST(VersionStamp, OneContiguousCopyOfMarkerAndBanner) {
  const std::string image = read_file(executable());
  EXPECT_EQ(count(image, "VeRsIoN="), 1U);
  EXPECT_EQ(count(image, std::string("VeRsIoN=") + kBanner), 1U);
  // A second banner would mean the printed one was folded apart from it.
  EXPECT_EQ(count(image, "Version 1.00 PTF (920211)"), 1U);
}

TEST(VersionStamp, MarkerIsNeverPrinted) {
  TempDir dir;
  const Result result = run({});
  EXPECT_EQ(result.out.find("VeRsIoN="), std::string::npos) << result.out;
  EXPECT_EQ(result.out.rfind(as_printed(kBanner), 0), 0U) << result.out;
}

} // namespace
} // namespace objtweak_test
