# The suites built for this machine, included by tests/CMakeLists.txt: the
# black-box suite and the unit tests, then this build's own tests. By
# default the black-box suite runs the executable that OBJTWEAK_EXECUTABLE
# names under OBJTWEAK_EMULATOR; a cross build's tests run it on theirs,
# named in the environment (tests/cross.cmake).
include(GoogleTest)

# The runner words that the suite puts before the executable by default.
set(runner_init "")
foreach(word IN LISTS runner_words)
  string(APPEND runner_init "\"${word}\",")
endforeach()

# The phrases that say why a case did not run, as every suite prints them.
file(STRINGS skips.tsv skips REGEX "^[a-z_]+\t")
set(skip_definitions "")
foreach(skip IN LISTS skips)
  string(REGEX REPLACE "^([a-z_]+)\t(.*)$" "OBJTWEAK_SKIP_\\1=\"\\2\"" skip "${skip}")
  list(APPEND skip_definitions "${skip}")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/skips.tsv)

add_executable(objtweak_blackbox harness.cpp outcome_test.cpp stamp_test.cpp
               fault_test.cpp tool_module_test.cpp omf.cpp retry_test.cpp)
target_compile_definitions(objtweak_blackbox PRIVATE
  ${skip_definitions}
  OBJTWEAK_CASES="${CMAKE_CURRENT_SOURCE_DIR}/cases.tsv"
  OBJTWEAK_RUNNER_FAILURES="${CMAKE_CURRENT_SOURCE_DIR}/runner_failures.tsv"
  OBJTWEAK_WINE_STANDIN="${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_standin.sh"
  OBJTWEAK_MAKE_SAMPLE="${PROJECT_SOURCE_DIR}/scripts/make-sample"
  OBJTWEAK_NASM_MODULE="${CMAKE_CURRENT_SOURCE_DIR}/nasm-module"
  OBJTWEAK_EXECUTABLE="${OBJTWEAK_EXECUTABLE}"
  OBJTWEAK_RUNNER_WORDS=${runner_init}
  OBJTWEAK_TEST_TARGET="${OBJTWEAK_TEST_TARGET}"
  OBJTWEAK_HELPERS="${helpers}")
# A file system whose first write is a fault, from libfuse3-dev; without it,
# the cases that need it say that they could not run.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(FUSE3 QUIET IMPORTED_TARGET fuse3)
endif()
set(short_write_fs "")
if(FUSE3_FOUND)
  add_executable(objtweak_short_write_fs posix/short_write_fs.c)
  target_link_libraries(objtweak_short_write_fs PRIVATE PkgConfig::FUSE3)
  objtweak_warnings(objtweak_short_write_fs)
  add_dependencies(objtweak_blackbox objtweak_short_write_fs)
  set(short_write_fs $<TARGET_FILE:objtweak_short_write_fs>)
endif()
target_compile_definitions(objtweak_blackbox PRIVATE
  OBJTWEAK_SHORT_WRITE_FS="${short_write_fs}")
# The cases are read as the suite starts; a new row means new tests to find.
set_property(SOURCE outcome_test.cpp APPEND PROPERTY OBJECT_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/cases.tsv)
target_link_libraries(objtweak_blackbox PRIVATE GTest::gtest_main)
objtweak_warnings(objtweak_blackbox)
add_dependencies(objtweak_blackbox objtweak)

# The record check of tool_module_test.cpp, for the saves of the page.
add_executable(objtweak_omf_records omf_records.cpp omf.cpp)
objtweak_warnings(objtweak_omf_records)
# The status rule, the Windows name logic and the sync, on this machine.
add_executable(objtweak_unit status_test.cpp wide_name_test.cpp posix/sync_test.cpp)
target_link_libraries(objtweak_unit PRIVATE objtweak_core GTest::gtest_main)
objtweak_warnings(objtweak_unit)

# Each kind of target's own tests, in its folder (tests/CMakeLists.txt).
set(native_command $<TARGET_FILE:objtweak>)
