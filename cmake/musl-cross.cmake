# Builds a static executable for another Linux processor against Debian's
# multiarch musl (musl-dev:ARCH), with Debian's cross gcc. Included by the
# toolchain file of each processor, which sets CMAKE_SYSTEM_PROCESSOR,
# OBJTWEAK_GNU_TRIPLE (the cross gcc's) and OBJTWEAK_MUSL_TRIPLE (musl's).
# The cross gcc knows only glibc, so musl's start files and library are named
# here, around gcc's own.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${OBJTWEAK_GNU_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${OBJTWEAK_GNU_TRIPLE}-g++)
# libstdc++ cannot link against musl; the command never needs it.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

function(objtweak_gcc_file var name)
  execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=${name}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${var} ${path} PARENT_SCOPE)
endfunction()
objtweak_gcc_file(gcc_include include)
objtweak_gcc_file(gcc_crtbegin crtbeginT.o)
objtweak_gcc_file(gcc_crtend crtend.o)
objtweak_gcc_file(gcc_libgcc libgcc.a)
set(musl_lib /usr/lib/${OBJTWEAK_MUSL_TRIPLE})

set(musl_includes "-nostdinc -isystem /usr/include/${OBJTWEAK_MUSL_TRIPLE} -isystem ${gcc_include}")
set(CMAKE_C_FLAGS_INIT "${musl_includes}")
set(CMAKE_CXX_FLAGS_INIT "${musl_includes}")
# Stripped: musl's libc.a carries debug info of its own build. libc and
# libgcc in one group: libgcc's division by zero on ARM calls raise().
set(CMAKE_C_LINK_EXECUTABLE
    "<CMAKE_C_COMPILER> <FLAGS> <CMAKE_C_LINK_FLAGS> <LINK_FLAGS> -static -nostdlib -s \
${musl_lib}/crt1.o ${musl_lib}/crti.o ${gcc_crtbegin} <OBJECTS> -o <TARGET> \
<LINK_LIBRARIES> -Wl,--start-group ${musl_lib}/libc.a ${gcc_libgcc} -Wl,--end-group \
${gcc_crtend} ${musl_lib}/crtn.o")
