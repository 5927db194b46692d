# A Linux or other POSIX build: the native one, and the static ones.
set(OBJTWEAK_PLATFORM command/platform_posix.cpp command/platform_narrow.cpp)

macro(objtweak_target_rules)
  install(TARGETS objtweak RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES man/objtweak.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endmacro()
