// omf_records FILE: exits 0 where FILE is a whole object module, and
// otherwise says where it is not, for the suites that are not C++.
#include "omf.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: omf_records FILE\n");
    return 2;
  }
  std::FILE *file = std::fopen(argv[1], "rb");
  if (file == nullptr) {
    std::printf("%s: cannot be read\n", argv[1]);
    return 1;
  }
  std::string bytes;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.append(buffer, got);
  std::fclose(file);
  const std::string faults = objtweak_test::omf_faults(bytes);
  if (faults.empty())
    return 0;
  std::printf("%s: %s\n", argv[1], faults.c_str());
  return 1;
}
