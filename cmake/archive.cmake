# What the Windows and DOS archives share.

# objtweak_platform_readme(PLATFORM FILE): the README of PLATFORM's archive,
# made from doc/README.in into the build folder.
function(objtweak_platform_readme platform file)
  execute_process(COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/platform-readme
                          ${platform} ${PROJECT_VERSION}
                  INPUT_FILE ${PROJECT_SOURCE_DIR}/doc/README.in
                  OUTPUT_FILE ${CMAKE_BINARY_DIR}/${file}
                  COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/doc/README.in
               ${PROJECT_SOURCE_DIR}/scripts/platform-readme)
endfunction()

# objtweak_zip(TOP): `cpack` makes the zip of the install with
# scripts/pack-zip; TOP says whether its files are in a folder named after it.
macro(objtweak_zip top)
  set(CPACK_GENERATOR External)
  set(CPACK_EXTERNAL_ENABLE_STAGING ON)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/pack-zip.cmake)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ${top})
  set(CPACK_OBJTWEAK_SOURCE_DIR ${PROJECT_SOURCE_DIR})
endmacro()
