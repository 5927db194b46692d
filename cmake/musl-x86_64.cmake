# Builds a static executable for any x86-64 Linux against Debian's musl. The
# C++ compiler is the host's g++ with musl's specs, which drop every system
# include folder; the few C++ headers the command needs are in musl/include.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(OBJTWEAK_MUSL ON)
set(OBJTWEAK_MUSL_SPECS /usr/lib/x86_64-linux-musl/musl-gcc.specs)
set(CMAKE_C_COMPILER musl-gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_CXX_FLAGS_INIT "-specs=${OBJTWEAK_MUSL_SPECS}")
# libstdc++ cannot link against musl; the command never needs it.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# Stripped: musl's libc.a carries debug info of its own build.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s")
