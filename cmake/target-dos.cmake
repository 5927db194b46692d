# An MS-DOS build. It brings its own C library in dos/; nothing of the
# host's may leak in.
add_compile_options(-nostdinc)
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/dos/include)
add_subdirectory(${PROJECT_SOURCE_DIR}/dos ${PROJECT_BINARY_DIR}/dos)
set(OBJTWEAK_PLATFORM command/platform_dos.cpp command/platform_narrow.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/archive.cmake)

macro(objtweak_target_rules)
  dos_executable(objtweak OBJTWEAK.EXE)
  # 8.3 names, and CR LF so that TYPE and EDIT show the texts as they are.
  install(FILES ${CMAKE_BINARY_DIR}/OBJTWEAK.EXE DESTINATION .)
  objtweak_platform_readme(dos README.TXT)
  file(READ LICENSE text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_BINARY_DIR}/LICENSE.TXT "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/LICENSE)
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
  # DOS cannot name a folder objtweak-VERSION-dos.
  set(CPACK_SYSTEM_NAME dos)
  objtweak_zip(OFF)
endmacro()
