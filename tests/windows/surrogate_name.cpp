// Runs the command on a name that is not valid UTF-16, a surrogate with no
// partner, which NTFS allows and no UTF-8 command line can carry, and ends
// with its status.
//   objtweak_surrogate OBJTWEAK.EXE
#include <cstdlib>
#include <process.h>
#include <wchar.h>

int wmain(int argc, wchar_t **argv) {
  if (argc < 2)
    return 200;
  const wchar_t name[] = {L's', 0xD800, L'.', L'o', L'b', L'j', 0};
  const wchar_t *args[] = {argv[1], name, nullptr};
  const intptr_t status = _wspawnv(_P_WAIT, argv[1], args);
  return status < 0 ? 201 : static_cast<int>(status);
}
