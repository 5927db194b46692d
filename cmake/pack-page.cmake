# Run by CPack's External generator: the page is one HTML file, shipped as
# it is, not in an archive. It is the build's one default component; the
# site is a component of its own.
set(page ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}.html)
file(COPY_FILE ${CPACK_TEMPORARY_DIRECTORY}/Unspecified/objtweak.html ${page})
set(CPACK_EXTERNAL_BUILT_PACKAGES ${page})
