# A Linux or other POSIX build: the native one, and the static ones.
target_sources(objtweak_core PRIVATE command/platform_posix.cpp command/platform_narrow.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/archive.cmake)

install(TARGETS objtweak RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/objtweak.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(CMAKE_CROSSCOMPILING)
  # A static build for any Linux of its processor ships as a tarball named
  # by it: the install in a folder of the package's name, with its README
  # and LICENSE, which an install into a prefix leaves out.
  objtweak_platform_readme(linux README ${CMAKE_SYSTEM_PROCESSOR})
  install(FILES ${CMAKE_BINARY_DIR}/README LICENSE DESTINATION .
          COMPONENT archive EXCLUDE_FROM_ALL)
  objtweak_package(linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_GENERATOR TGZ)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL Unspecified archive)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  # This machine's build ships as the Debian package, which Debian's own
  # tools make from debian/, so that the source package rebuilds it.
  set(CPACK_GENERATOR External)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/pack-deb.cmake)
  set(CPACK_OBJTWEAK_SOURCE_DIR ${PROJECT_SOURCE_DIR})
endif()
