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
