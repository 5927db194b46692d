# Builds a static executable for any x86-64 Linux against Debian's musl. The
# C compiler is musl-gcc; the C++ compiler is the host's g++ searching musl's
# headers alone, since libstdc++'s are configured for glibc; the command
# includes only C headers.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER musl-gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_CXX_FLAGS_INIT "-nostdinc -isystem /usr/include/x86_64-linux-musl")
# libstdc++ cannot link against musl; the command never needs it.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# Stripped: musl's libc.a carries debug info of its own build.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s")
