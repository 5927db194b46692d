# The Linux builds' tests beside the black-box suite, included by
# tests/CMakeLists.txt: the unit tests, what the executable loads, the plain
# build and the README's recipes.
suite_tests(objtweak_unit "unit.")

if(static)
  add_test(NAME runtime.fully_static
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/release/fully_static.sh
                   ${OBJTWEAK_EXECUTABLE})
elseif(NOT OBJTWEAK_SANITIZE)
  # The sanitizer runtimes bring their own libraries.
  add_test(NAME runtime.needs_only_libc
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/release/needs_only_libc.sh
                   ${OBJTWEAK_EXECUTABLE})
endif()

if(native AND NOT OBJTWEAK_SANITIZE)
  add_test(NAME build.without_googletest
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/release/plain_build.sh ${PROJECT_SOURCE_DIR})
endif()

if(native)
  # The shell suites' retry after a runner's own failure, through a
  # stand-in for wine.
  add_test(NAME readme.runner_retry
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/retry_test.sh
                   ${PROJECT_SOURCE_DIR}/README.md ${OBJTWEAK_EXECUTABLE})
endif()

add_test(NAME readme.run_more_than_once
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/release/readme_recipe.sh
                 ${PROJECT_SOURCE_DIR}/README.md ${OBJTWEAK_EXECUTABLE}
                 ${runner_words})
