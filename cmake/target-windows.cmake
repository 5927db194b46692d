# A Windows build, cross-compiled with mingw-w64.
target_sources(objtweak_core PRIVATE command/platform_windows.cpp)
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/archive.cmake)

# The manifest and the version resource.
configure_file(windows/objtweak.rc.in objtweak.rc @ONLY)
target_sources(objtweak PRIVATE ${CMAKE_BINARY_DIR}/objtweak.rc)
set_property(SOURCE ${CMAKE_BINARY_DIR}/objtweak.rc APPEND PROPERTY
             OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/windows/objtweak.manifest)
# No link time in the header, so that a build can be reproduced, and
# stripped: the C runtime's static libraries bring debug sections.
target_link_options(objtweak PRIVATE -static -s -Wl,--no-insert-timestamp)
# Started at wmain, which takes the arguments in UTF-16, as Windows holds
# them.
target_link_options(objtweak PRIVATE -municode)
# A zip with everything side by side.
install(TARGETS objtweak RUNTIME DESTINATION .)
objtweak_platform_readme(windows README.txt)
objtweak_crlf(LICENSE LICENSE.txt)
install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt
        DESTINATION .)
# objtweak-VERSION-win64 or -win32: CPack's own name for the system.
set(CPACK_GENERATOR ZIP)
