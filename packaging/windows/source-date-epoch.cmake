# SPDX-License-Identifier: MIT
# Read by cpack as it starts (CPACK_PROJECT_CONFIG_FILE) for the Windows
# packages: SOURCE_DATE_EPOCH, when the caller has not set it, becomes the time
# of the last commit, as for the .deb. The strip of the program as cpack
# installs it writes that time into the PE header (where it would otherwise
# write the time of the strip), and fixed-times.cmake gives it to every file.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_BITVANE_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No SOURCE_DATE_EPOCH and no commit to take the packages' time from")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
