# Builds a static executable for any 64-bit ARM Linux against musl.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
# What runs its executables on this machine: the suite and the release checks.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 CACHE STRING "What runs its executables here")
set(OBJTWEAK_GNU_TRIPLE aarch64-linux-gnu)
set(OBJTWEAK_MUSL_TRIPLE aarch64-linux-musl)
include(${CMAKE_CURRENT_LIST_DIR}/musl-cross.cmake)
