// Holds a file open with sharing denied until it is killed, so the Windows
// suite can show that such a file is refused.
#include <cstdio>
#include <share.h>
#include <windows.h>

int main(int argc, char **argv) {
  if (argc < 2)
    return 2;
  std::FILE *file = _fsopen(argv[1], "rb", _SH_DENYRW);
  if (file == nullptr)
    return 1;
  std::puts("held");
  std::fflush(stdout);
  constexpr DWORD kLongerThanAnyTest = 120000;
  Sleep(kLongerThanAnyTest);
  return 0;
}
