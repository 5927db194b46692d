# Cross-compiles for 32-bit Windows, which also runs on 64-bit Windows.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(OBJTWEAK_MINGW_PREFIX i686-w64-mingw32)
# What runs its executables on this machine: the suite and the release checks.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine CACHE STRING "What runs its executables here")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
