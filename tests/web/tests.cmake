# The web build's tests, included by tests/CMakeLists.txt: the page in
# browsers, against this machine's command.
npm_tools_needed(puppeteer-core axe-core)
# The page runs in a browser, driven by web/page_test.mjs against the
# native build's command; of the suite, only the stamp check applies.
add_test(NAME web.version_stamp
         COMMAND objtweak_blackbox
                 --gtest_filter=VersionStamp.OneContiguousCopyOfMarkerAndBanner)
# A filter that matched nothing would pass too.
set_tests_properties(web.version_stamp PROPERTIES
                     ENVIRONMENT "${suite_environment}"
                     PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\."
                     FAIL_REGULAR_EXPRESSION "FAILED")
find_program(OBJTWEAK_NODE node REQUIRED)
foreach(group outcomes firefox in_place large firefox_large access phones changes firefox_changes
              many folders firefox_folders folder_saves languages)
  add_test(NAME web.${group}
           COMMAND ${OBJTWEAK_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/page_test.mjs
                   ${group} ${OBJTWEAK_EXECUTABLE} ${native_command})
  set_tests_properties(web.${group} PROPERTIES ENVIRONMENT
                       OBJTWEAK_OMF_RECORDS=$<TARGET_FILE:objtweak_omf_records>)
endforeach()
# A folder dropped in Firefox: in a window, for its drag service.
find_program(OBJTWEAK_XVFB_RUN xvfb-run REQUIRED)
add_test(NAME web.firefox_drops
         COMMAND ${OBJTWEAK_XVFB_RUN} -a ${OBJTWEAK_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/page_test.mjs
                 firefox_drops ${OBJTWEAK_EXECUTABLE} ${native_command})
set_tests_properties(web.firefox_drops PROPERTIES ENVIRONMENT
                     OBJTWEAK_OMF_RECORDS=$<TARGET_FILE:objtweak_omf_records>)
# The site beside the page, as a web host serves it; install, the app
# installed from it by Chromium into a home of its own.
get_filename_component(site "${OBJTWEAK_EXECUTABLE}" DIRECTORY)
foreach(browser chromium install webkit)
  add_test(NAME web.site_${browser}
           COMMAND ${OBJTWEAK_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/site_test.mjs
                   ${browser} ${site}/site ${native_command})
endforeach()
add_test(NAME web.webkit
         COMMAND ${OBJTWEAK_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/webkit_test.mjs
                 ${OBJTWEAK_EXECUTABLE} ${native_command})
# The page's writes to real files, in Chromium in a window.
add_test(NAME web.real_files
         COMMAND ${OBJTWEAK_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/real_files_test.mjs
                 ${OBJTWEAK_EXECUTABLE} ${native_command})
# Orca reading the page in Chromium; in the busy group, through runs of
# 1,000 and 10,000 files, with keys pressed and without, which take minutes.
foreach(group screen_reader screen_reader_busy)
  add_test(NAME web.${group}
           COMMAND ${OBJTWEAK_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/screen_reader_test.mjs
                   ${OBJTWEAK_EXECUTABLE} ${native_command} ${group})
endforeach()
# Chromium and Orca failing of themselves as they start, through stand-ins.
add_test(NAME web.runner_retry
         COMMAND ${OBJTWEAK_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/retry_test.mjs web
                 ${OBJTWEAK_EXECUTABLE} ${native_command})
# xvfb-run -a is not safe to start twice at once.
set_tests_properties(web.webkit web.site_webkit web.screen_reader web.screen_reader_busy web.runner_retry
                     web.real_files web.firefox_drops PROPERTIES RESOURCE_LOCK xvfb)
# Each starts a browser; the large ones write GiBs, the many one a
# thousand modules, the busy screen reader's ten thousand, timed to 2 s.
set_tests_properties(web.large web.firefox_large web.many web.screen_reader_busy PROPERTIES RUN_SERIAL ON)
set_tests_properties(web.screen_reader_busy PROPERTIES TIMEOUT 900)
