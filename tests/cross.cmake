# A cross build: the test helpers that run on the target are built here,
# beside the command, and the suites are the native build's binaries, told
# in the environment what they test.
if(native)
  message(STATUS "Tests not built: a cross build is tested through its "
                 "preset, as in cmake --workflow --preset win64")
  return()
endif()
if(windows)
  # Holds a file open with sharing denied; passes a name no UTF-8 can hold.
  foreach(helper hold_open:objtweak_hold surrogate_name:objtweak_surrogate)
    string(REPLACE ":" ";" helper ${helper})
    list(GET helper 0 source)
    list(GET helper 1 name)
    add_executable(${name} windows/${source}.cpp)
    objtweak_warnings(${name})
    target_link_options(${name} PRIVATE -static)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                          ${CMAKE_BINARY_DIR})
    list(APPEND helper_targets ${name})
  endforeach()
  target_link_options(objtweak_surrogate PRIVATE -municode)
elseif(dos)
  # Runs the command under DOSBox and keeps its status.
  add_executable(objtweak_dosrun dos/dos_run.cpp)
  objtweak_warnings(objtweak_dosrun)
  dos_executable(objtweak_dosrun DOSRUN.EXE)
  set(helper_targets objtweak_dosrun)
  # Its printf takes the banner's format alone: another must fail to build.
  add_executable(objtweak_printf_format EXCLUDE_FROM_ALL dos/printf_format.cpp)
  add_test(NAME dos.printf_takes_one_format
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target objtweak_printf_format)
  set_tests_properties(dos.printf_takes_one_format PROPERTIES
                       PASS_REGULAR_EXPRESSION "this printf takes only")
elseif(web)
  # The page itself, put together after the command.
  set(helper_targets objtweak_page)
endif()

set(OBJTWEAK_HOST_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH
    "The native build, whose suite binaries test this build")
set(host_binaries objtweak_blackbox)
if(web)
  # The record check of the page's saves.
  list(APPEND host_binaries objtweak_omf_records)
elseif(NOT windows AND NOT dos)
  list(APPEND host_binaries objtweak_unit)
endif()
foreach(binary IN LISTS host_binaries)
  set(path ${OBJTWEAK_HOST_BUILD}/tests/${binary})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "No ${path}: build the native preset first "
                        "(cmake --workflow --preset native)")
  endif()
  # It runs here: CTest must not put the emulator before it.
  add_executable(${binary} IMPORTED)
  set_target_properties(${binary} PROPERTIES IMPORTED_LOCATION ${path}
                        CROSSCOMPILING_EMULATOR "")
endforeach()
# The oracle of the DOS and web suites.
set(native_command ${OBJTWEAK_HOST_BUILD}/objtweak)

# What the black-box suite reads; runner words are parted by blanks.
string(JOIN " " runner ${runner_words})
set(suite_environment
    OBJTWEAK_SUITE_TARGET=${OBJTWEAK_TEST_TARGET}
    OBJTWEAK_SUITE_EXECUTABLE=${OBJTWEAK_EXECUTABLE}
    "OBJTWEAK_SUITE_RUNNER=${runner}"
    OBJTWEAK_SUITE_HELPERS=${helpers})

# suite_tests() of a cross build: a script that CTest reads here lists the
# binary's cases under the suite's environment, as gtest_discover_tests()
# does for the native build, and sets that environment on each.
function(cross_suite_tests binary prefix)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" PROPERTIES)
  get_target_property(path ${binary} IMPORTED_LOCATION)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${binary}_include.cmake)
  set(listed ${CMAKE_CURRENT_BINARY_DIR}/${binary}_tests.cmake)
  set(content "")
  foreach(setting IN LISTS suite_environment)
    string(REGEX REPLACE "=.*" "" name "${setting}")
    string(REGEX REPLACE "^[^=]*=" "" value "${setting}")
    string(APPEND content "set(ENV{${name}} [==[${value}]==])\n")
  endforeach()
  string(APPEND content
    "include([==[${CMAKE_ROOT}/Modules/GoogleTestAddTests.cmake]==])\n"
    "gtest_discover_tests_impl(\n"
    "  TEST_EXECUTABLE [==[${path}]==]\n"
    "  TEST_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==]\n"
    "  TEST_PREFIX [==[${prefix}]==]\n"
    "  TEST_PROPERTIES [==[${arg_PROPERTIES}]==]\n"
    "  TEST_LIST ${binary}_tests\n"
    "  CTEST_FILE [==[${listed}]==]\n"
    "  TEST_DISCOVERY_TIMEOUT 60)\n")
  foreach(setting IN LISTS suite_environment)
    string(REGEX REPLACE "=.*" "" name "${setting}")
    string(APPEND content "unset(ENV{${name}})\n")
  endforeach()
  # The list leaves out a name with a bracket, which would then run as
  # the native build's case.
  string(APPEND content
    "include([==[${listed}]==])\n"
    "file(STRINGS [==[${listed}]==] added REGEX \"^add_test\\\\(\")\n"
    "list(LENGTH added added)\n"
    "list(LENGTH ${binary}_tests named)\n"
    "if(NOT added EQUAL named)\n"
    "  message(FATAL_ERROR \"${binary}: \${added} cases, of which \${named} can be given the suite's environment\")\n"
    "endif()\n"
    "foreach(test IN LISTS ${binary}_tests)\n"
    "  set_tests_properties(\${test} PROPERTIES ENVIRONMENT [==[${suite_environment}]==])\n"
    "endforeach()\n")
  file(WRITE ${script} "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
set(registered ON)
