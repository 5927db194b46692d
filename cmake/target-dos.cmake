# An MS-DOS build. It brings its own C library in dos/; nothing of the
# host's may leak in, into the command or what is built after it.
target_sources(objtweak_core PRIVATE command/platform_dos.cpp command/platform_narrow.cpp)
target_compile_options(objtweak_core PUBLIC -nostdinc)
target_include_directories(objtweak_core SYSTEM PUBLIC dos/include)
add_compile_options(-nostdinc)
include_directories(SYSTEM dos/include)
add_subdirectory(${PROJECT_SOURCE_DIR}/dos ${PROJECT_BINARY_DIR}/dos)
include(${CMAKE_CURRENT_LIST_DIR}/archive.cmake)

dos_executable(objtweak OBJTWEAK.EXE)
set(OBJTWEAK_SHIPPED ${CMAKE_BINARY_DIR}/OBJTWEAK.EXE)
# 8.3 names, and CR LF so that TYPE and EDIT show the texts as they are.
install(FILES ${CMAKE_BINARY_DIR}/OBJTWEAK.EXE DESTINATION .)
objtweak_platform_readme(dos README.TXT)
objtweak_crlf(LICENSE LICENSE.TXT)
# The batch file is the one the README shows.
file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
if(NOT readme MATCHES "\n```bat\n([^`]*)```\n")
  message(FATAL_ERROR "README.md shows no batch file")
endif()
string(REPLACE "\n" "\r\n" batch "${CMAKE_MATCH_1}")
file(WRITE ${CMAKE_BINARY_DIR}/PATCHALL.BAT "${batch}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/README.md)
install(FILES ${CMAKE_BINARY_DIR}/README.TXT ${CMAKE_BINARY_DIR}/LICENSE.TXT
              ${CMAKE_BINARY_DIR}/PATCHALL.BAT DESTINATION .)
# FreeDOS's package: the same files where its package tools put them,
# with its description and the source, made as it is installed so that
# they carry the time and the commit of the release.
set(freedos ${CMAKE_BINARY_DIR}/freedos)
install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" -DSOURCE=${PROJECT_SOURCE_DIR}
                -DOUT=${freedos} -DVERSION=${PROJECT_VERSION}
                -P ${PROJECT_SOURCE_DIR}/cmake/freedos-files.cmake COMMAND_ERROR_IS_FATAL ANY)"
        COMPONENT freedos EXCLUDE_FROM_ALL)
install(FILES ${freedos}/OBJTWEAK.LSM DESTINATION APPINFO COMPONENT freedos EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_BINARY_DIR}/OBJTWEAK.EXE ${CMAKE_BINARY_DIR}/PATCHALL.BAT
        DESTINATION BIN COMPONENT freedos EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_BINARY_DIR}/README.TXT ${CMAKE_BINARY_DIR}/LICENSE.TXT
        DESTINATION DOC/OBJTWEAK COMPONENT freedos EXCLUDE_FROM_ALL)
install(FILES ${freedos}/SOURCES.ZIP DESTINATION SOURCE/OBJTWEAK
        COMPONENT freedos EXCLUDE_FROM_ALL)
# Each zip is one component, its files at its top: DOS cannot name a
# folder objtweak-VERSION-dos.
set(CPACK_GENERATOR ZIP)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified)
set(CPACK_ARCHIVE_UNSPECIFIED_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-dos)
set(CPACK_ARCHIVE_FREEDOS_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-freedos)
