# The web page: the command as WebAssembly, with what the browser lacks in
# web/.
target_sources(objtweak_core PRIVATE command/platform_web.cpp command/platform_narrow.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/archive.cmake)

add_subdirectory(${PROJECT_SOURCE_DIR}/web ${PROJECT_BINARY_DIR}/web)
