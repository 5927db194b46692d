# Builds a static executable for any 64-bit RISC-V Linux (RV64GC) against
# glibc, with Debian's cross gcc: Debian 12 has no musl for RISC-V.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(CMAKE_C_COMPILER riscv64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER riscv64-linux-gnu-g++)
# What runs its executables on this machine: the suite and the release checks.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv64 CACHE STRING "What runs its executables here")
# Stripped: glibc's libc.a carries symbols of its own build.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s")
