# Builds for MS-DOS with the host's gcc: freestanding 16-bit code for a 386,
# linked by dos/dos.ld into a tiny-model MZ executable.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# What runs its executables on this machine: the suite and the release checks.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/dos/dosbox-run
    CACHE STRING "What runs its executables here")
# There is no DOS C library to link a test program against.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# -march=i386: later CPUs' instructions (CMOV) do not run on a 386 or DOSBox.
set(OBJTWEAK_DOS_FLAGS
    "-m16 -march=i386 -ffreestanding -fno-pic -fno-pie -fno-stack-protector \
-fcf-protection=none -fno-asynchronous-unwind-tables -fno-unwind-tables \
-mpreferred-stack-boundary=2 -mgeneral-regs-only -ffunction-sections \
-fdata-sections")
set(CMAKE_C_FLAGS_INIT "${OBJTWEAK_DOS_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${OBJTWEAK_DOS_FLAGS} -fno-threadsafe-statics")
# Small over fast: cached here, since CMake would add its own -O3 to an
# _INIT value.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "Flags of a Release build")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "Flags of a Release build")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-m16 -nostdlib -static -no-pie -Wl,--gc-sections -Wl,--build-id=none -Wl,--no-warn-rwx-segments")
