# Run by CPack's External generator on the staged install: makes the zip
# with scripts/pack-zip, the packager of every zip the project ships.
get_filename_component(beside ${CPACK_TOPLEVEL_DIRECTORY} DIRECTORY)
set(contents ${CPACK_TEMPORARY_DIRECTORY})
if(CPACK_INCLUDE_TOPLEVEL_DIRECTORY)
  # The staged folder, named after the package, is the zip's top.
  set(contents ${beside}/zip)
  file(REMOVE_RECURSE ${contents})
  file(COPY ${CPACK_TEMPORARY_DIRECTORY} DESTINATION ${contents})
endif()
set(zip ${beside}/${CPACK_PACKAGE_FILE_NAME}.zip)
execute_process(COMMAND bash ${CPACK_OBJTWEAK_SOURCE_DIR}/scripts/pack-zip
                        ${zip} ${contents} COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES ${zip})
