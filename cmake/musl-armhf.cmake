# Builds a static executable for any 32-bit ARM Linux with hardware floating
# point (ARMv7, as on the Raspberry Pi 2 and later) against musl.
# Debian's name for the processor with its hard-float ABI, which the
# tarball's name carries.
set(CMAKE_SYSTEM_PROCESSOR armhf)
# What runs its executables on this machine: the suite and the release checks.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm CACHE STRING "What runs its executables here")
set(OBJTWEAK_GNU_TRIPLE arm-linux-gnueabihf)
set(OBJTWEAK_MUSL_TRIPLE arm-linux-musleabihf)
include(${CMAKE_CURRENT_LIST_DIR}/musl-cross.cmake)
