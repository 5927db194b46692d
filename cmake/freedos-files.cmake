# Writes into OUT what FreeDOS's package holds beside the DOS zip's files:
# APPINFO's OBJTWEAK.LSM, with CR LF and the date of SOURCE_DATE_EPOCH, and
# SOURCES.ZIP, the last commit of SOURCE.
#   cmake -DSOURCE=DIR -DOUT=DIR -DVERSION=V -P freedos-files.cmake
file(STRINGS ${SOURCE}/debian/control summary REGEX "^Description: ")
file(STRINGS ${SOURCE}/debian/control maintainer REGEX "^Maintainer: ")
string(REGEX REPLACE "^Description: " "" summary "${summary}")
string(REGEX REPLACE "^Maintainer: " "" maintainer "${maintainer}")
string(SUBSTRING "${summary}" 0 1 first)
string(SUBSTRING "${summary}" 1 -1 rest)
string(TOUPPER "${first}" first)
string(TIMESTAMP entered "%Y-%m-%d" UTC)
set(lsm "")
foreach(line IN ITEMS "Begin3" "Title:          OBJTWEAK" "Version:        ${VERSION}"
                      "Entered-date:   ${entered}" "Description:    ${first}${rest}"
                      "Keywords:       object module, flag field, PS2FLAG, patch"
                      "Author:         ${maintainer}" "Maintained-by:  ${maintainer}"
                      "Platforms:      DOS (3.3 or later, 386 or later), FreeDOS"
                      "Copying-policy: MIT" "End")
  string(APPEND lsm "${line}\r\n")
endforeach()
file(WRITE ${OUT}/OBJTWEAK.LSM "${lsm}")
execute_process(COMMAND git -C ${SOURCE} -c tar.umask=022 archive --format=zip --prefix=objtweak-${VERSION}/
                        -o ${OUT}/SOURCES.ZIP HEAD COMMAND_ERROR_IS_FATAL ANY)
