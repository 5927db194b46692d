# What the shipped archives share: a README made for the platform, and
# texts with the line ends the platform expects.

# objtweak_platform_readme(PLATFORM FILE [ARCH]): the README of PLATFORM's
# archive, made from doc/README.in into the build folder.
function(objtweak_platform_readme platform file)
  execute_process(COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/platform-readme
                          ${platform} ${PROJECT_VERSION} ${ARGN}
                  INPUT_FILE ${PROJECT_SOURCE_DIR}/doc/README.in
                  OUTPUT_FILE ${CMAKE_BINARY_DIR}/${file}
                  COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/doc/README.in
               ${PROJECT_SOURCE_DIR}/scripts/platform-readme)
endfunction()

# objtweak_crlf(SOURCE FILE): SOURCE with CR LF line ends, so that TYPE,
# EDIT and Notepad show it as it is, as FILE in the build folder.
function(objtweak_crlf source file)
  file(READ ${source} text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_BINARY_DIR}/${file} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# objtweak_package(SUFFIX): the build's package is objtweak-VERSION-SUFFIX.
macro(objtweak_package suffix)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${suffix})
endmacro()
