# A static Linux build against musl. libstdc++'s C++ headers are configured
# for glibc, so the few the command includes come from musl/include.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/musl/include)
include(${CMAKE_CURRENT_LIST_DIR}/target-posix.cmake)
