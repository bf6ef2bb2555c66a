# SPDX-License-Identifier: MIT
# Run by cpack for the Windows packages, before it packs (CPACK_PRE_BUILD_SCRIPTS)
# and after (CPACK_POST_BUILD_SCRIPTS): the same package from every build of a
# commit, whatever the time, time zone, umask and path of the build.
#  - before: every staged file and folder gets the time SOURCE_DATE_EPOCH
#    (source-date-epoch.cmake sets it), every folder the mode
#    rwxr-xr-x; NSIS keeps each file's time, and CPack's .zip does too;
#  - after: the .zip's entries in order of name (CPack writes them in the
#    order the file system lists them) with their times made SOURCE_DATE_EPOCH,
#    in UTC (a zip entry's time is local time), by Debian's strip-nondeterminism.
if(NOT CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -type d -exec chmod 0755 {} +
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(
    COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
    COMMAND_ERROR_IS_FATAL ANY)
  return()
endif()

foreach(file IN LISTS CPACK_PACKAGE_FILES)
  if(file MATCHES "\\.zip$")
    find_program(BITVANE_STRIP_NONDETERMINISM strip-nondeterminism REQUIRED)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${BITVANE_STRIP_NONDETERMINISM} --type zip
              --timestamp "$ENV{SOURCE_DATE_EPOCH}" "${file}"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
