# Builds objtweak.html: the command compiled to WebAssembly, in one page that
# a browser opens from disk. Uses Debian's emscripten.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# Debian's node does not search Debian's own modules, where emcc's optimizer
# finds acorn.
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
