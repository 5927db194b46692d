# The suite built for this machine, included by tests/CMakeLists.txt: the
# black-box suite, aimed at the executable that OBJTWEAK_EXECUTABLE names
# and run under OBJTWEAK_EMULATOR, then each kind of target's own tests.
include(GoogleTest)

# Put before the executable on each run, by the harness and the scripts:
# the emulator of the cross build that this suite tests.
set(runner_words ${OBJTWEAK_EMULATOR})
set(runner_init "")
foreach(word IN LISTS runner_words)
  string(APPEND runner_init "\"${word}\",")
endforeach()
# The cross build's test helpers are built beside its command.
get_filename_component(helpers "${OBJTWEAK_EXECUTABLE}" DIRECTORY)
set(native OFF)
set(windows OFF)
set(dos OFF)
set(web OFF)
set(static OFF)
set(${OBJTWEAK_TEST_TARGET} ON)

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

# Each kind of target's own tests, in its folder; the page's suites run in
# browsers, and of the black-box suite only its stamp check applies there.
if(web)
  include(web/tests.cmake)
else()
  set(run_properties "")
  if(windows)
    # Every run needs the wine prefix and server of windows/tests.cmake.
    set(run_properties PROPERTIES FIXTURES_REQUIRED wine)
  endif()
  gtest_discover_tests(objtweak_blackbox TEST_PREFIX "blackbox." DISCOVERY_TIMEOUT 60
                       ${run_properties})
  if(windows)
    include(windows/tests.cmake)
  elseif(dos)
    include(dos/tests.cmake)
  else()
    include(posix/tests.cmake)
  endif()
endif()
