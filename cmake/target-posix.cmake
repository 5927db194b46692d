# A Linux or other POSIX build: the native one, and the static ones.
set(OBJTWEAK_PLATFORM command/platform_posix.cpp command/platform_narrow.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/archive.cmake)

macro(objtweak_target_rules)
  install(TARGETS objtweak RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES man/objtweak.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(OBJTWEAK_ARCHIVE_ARCH)
    # A static build, named by its toolchain file, ships as a tarball: the
    # install in a folder of the package's name, with its README and
    # LICENSE, which an install into a prefix leaves out.
    objtweak_platform_readme(linux README ${OBJTWEAK_ARCHIVE_ARCH})
    install(FILES ${CMAKE_BINARY_DIR}/README LICENSE DESTINATION .
            COMPONENT archive EXCLUDE_FROM_ALL)
    objtweak_package(linux-${OBJTWEAK_ARCHIVE_ARCH})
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
endmacro()
