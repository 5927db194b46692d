# Cross-compiles for 64-bit Windows.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(OBJTWEAK_MINGW_PREFIX x86_64-w64-mingw32)
# What runs its executables on this machine: the suite and the release checks.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64 CACHE STRING "What runs its executables here")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
