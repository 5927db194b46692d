# A cross build: the test helpers that run on the target are built here,
# beside the command, and the suite is a build of the whole project for this
# machine in suite/, aimed at the command. CTest here runs the suite's tests.
if(OBJTWEAK_TEST_TARGET STREQUAL native)
  message(STATUS "Tests not built: a cross build is tested through its "
                 "preset, as in cmake --workflow --preset win64")
  return()
endif()
if(OBJTWEAK_TEST_TARGET STREQUAL windows)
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
    list(APPEND helpers ${name})
  endforeach()
  target_link_options(objtweak_surrogate PRIVATE -municode)
elseif(OBJTWEAK_TEST_TARGET STREQUAL dos)
  # Runs the command under DOSBox and keeps its status.
  add_executable(objtweak_dosrun dos/dos_run.cpp)
  objtweak_warnings(objtweak_dosrun)
  dos_executable(objtweak_dosrun DOSRUN.EXE)
  set(helpers objtweak_dosrun)
  # Its printf takes the banner's format alone: another must fail to build.
  add_executable(objtweak_printf_format EXCLUDE_FROM_ALL dos/printf_format.cpp)
  add_test(NAME dos.printf_takes_one_format
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target objtweak_printf_format)
  set_tests_properties(dos.printf_takes_one_format PROPERTIES
                       PASS_REGULAR_EXPRESSION "this printf takes only")
elseif(OBJTWEAK_TEST_TARGET STREQUAL web)
  # The page itself, put together after the command.
  set(helpers objtweak_page)
endif()

include(ExternalProject)
ExternalProject_Add(objtweak_suite
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/suite
  CMAKE_CACHE_ARGS
    -DCMAKE_BUILD_TYPE:STRING=Release
    -DBUILD_TESTING:BOOL=ON
    -DOBJTWEAK_WERROR:BOOL=${OBJTWEAK_WERROR}
    -DOBJTWEAK_TEST_TARGET:STRING=${OBJTWEAK_TEST_TARGET}
    -DOBJTWEAK_EXECUTABLE:STRING=${OBJTWEAK_EXECUTABLE}
    # Under its own name: in a build for this machine, CMake would put the
    # emulator before the suite's own test programs.
    -DOBJTWEAK_EMULATOR:INTERNAL=${CMAKE_CROSSCOMPILING_EMULATOR}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  DEPENDS objtweak ${helpers})
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
             ${CMAKE_CURRENT_LIST_DIR}/suite_tests.cmake)
