# Run by CPack's External generator: builds the Debian package with
# dpkg-buildpackage from the last commit, as a build from the source
# package would, and stamped with its newest changelog entry, so that
# anyone can rebuild it from there byte for byte. Its tests run in the
# suites and wherever it is built from the source.
set(source ${CPACK_OBJTWEAK_SOURCE_DIR})
set(work ${CPACK_TOPLEVEL_DIRECTORY}/deb)
set(tree ${work}/${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND git -C ${source} archive --format=tar --prefix=${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}/ HEAD
                COMMAND tar -xf - -C ${work}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND dpkg-parsechangelog -STimestamp WORKING_DIRECTORY ${tree}
                OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND dpkg-architecture -qDEB_HOST_ARCH
                OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${stamp}
                        "DEB_BUILD_OPTIONS=noddebs nocheck"
                        dpkg-buildpackage -b -us -uc -Pnocheck
                WORKING_DIRECTORY ${tree} OUTPUT_FILE ${work}/build.log ERROR_FILE ${work}/build.log
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(READ ${work}/build.log log)
  message(FATAL_ERROR "dpkg-buildpackage failed:\n${log}")
endif()
set(deb ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_NAME}_${CPACK_PACKAGE_VERSION}_${arch}.deb)
file(COPY_FILE ${work}/${CPACK_PACKAGE_NAME}_${CPACK_PACKAGE_VERSION}_${arch}.deb ${deb})
set(CPACK_EXTERNAL_BUILT_PACKAGES ${deb})
