# The Windows builds' tests beside the black-box suite, included by
# tests/CMakeLists.txt: under wine, in one prefix and server for the whole
# suite.
add_test(NAME windows.wine_prefix
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_prefix.sh start)
add_test(NAME windows.wine_server_stop
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_prefix.sh stop)
set_tests_properties(windows.wine_prefix PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(windows.wine_server_stop PROPERTIES FIXTURES_CLEANUP wine)
add_test(NAME runtime.needs_only_system_dlls
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/release/needs_only_system_dlls.sh
                 ${OBJTWEAK_EXECUTABLE})
find_program(OBJTWEAK_TMUX tmux REQUIRED)
add_test(NAME windows.names_in_console_and_batch_file
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_names.sh ${runner_words}
                 ${OBJTWEAK_EXECUTABLE})
add_test(NAME windows.batch_file
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_batch.sh
                 ${PROJECT_SOURCE_DIR}/README.md ${runner_words}
                 ${OBJTWEAK_EXECUTABLE})
set_tests_properties(windows.names_in_console_and_batch_file
                     windows.batch_file PROPERTIES FIXTURES_REQUIRED wine)
# The name cases again under locales whose ANSI code pages (1251, 932)
# cannot show most of the names: the outcome must not change.
set(locales ${CMAKE_CURRENT_BINARY_DIR}/locales)
add_test(NAME windows.make_locales
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/make_locales.sh ${locales}
                 C ru_RU ja_JP)
set_tests_properties(windows.make_locales PROPERTIES FIXTURES_SETUP locales)
foreach(locale C ru_RU ja_JP)
  add_test(NAME windows.names_in_${locale}.UTF-8
           COMMAND objtweak_blackbox --gtest_filter=Names*)
  set_tests_properties(windows.names_in_${locale}.UTF-8 PROPERTIES
                       ENVIRONMENT "LANG=${locale}.UTF-8;LOCPATH=${locales};${suite_environment}"
                       FIXTURES_REQUIRED "locales;wine"
                       PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [1-9][0-9]* tests"
                       FAIL_REGULAR_EXPRESSION "FAILED")
endforeach()
