# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian 13's mingw-w64 GCC 14 (posix
# threads), against Qt 6.8.2 built for that target, with Debian 13's Qt 6.8.2
# host tools. `make windows` uses it; by hand, on Debian 13:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake [-DBITVANE_WINDOWS_QT=DIR]
#
# The Qt for Windows is BITVANE_WINDOWS_QT (a cache variable or the
# environment's), else the shared one beside the project
# (../shared/windows/qt-6.8.2-mingw64), else the one that
# scripts/build-windows-qt.sh builds into .cache/.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BITVANE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BITVANE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BITVANE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BITVANE_MINGW_TRIPLET}-windres)

get_filename_component(bitvane_source_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
# The Qt for Windows' version, which scripts/build-windows-qt.sh builds too.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/windows-qt.version bitvane_windows_qt_version LIMIT_COUNT 1)
set(bitvane_windows_qt_dir_name qt-${bitvane_windows_qt_version}-mingw64)
if(NOT BITVANE_WINDOWS_QT AND DEFINED ENV{BITVANE_WINDOWS_QT})
  set(BITVANE_WINDOWS_QT $ENV{BITVANE_WINDOWS_QT})
endif()
if(NOT BITVANE_WINDOWS_QT)
  foreach(candidate ${bitvane_source_dir}/../shared/windows/${bitvane_windows_qt_dir_name}
                    ${bitvane_source_dir}/.cache/${bitvane_windows_qt_dir_name})
    if(EXISTS ${candidate}/lib/cmake/Qt6/Qt6Config.cmake)
      get_filename_component(BITVANE_WINDOWS_QT ${candidate} ABSOLUTE)
      break()
    endif()
  endforeach()
endif()
if(NOT EXISTS "${BITVANE_WINDOWS_QT}/lib/cmake/Qt6/Qt6Config.cmake")
  message(FATAL_ERROR
    "No Qt for Windows found (BITVANE_WINDOWS_QT='${BITVANE_WINDOWS_QT}'). Name one with "
    "BITVANE_WINDOWS_QT=DIR, or build Qt ${bitvane_windows_qt_version} for mingw-w64 from Debian 13's source "
    "into .cache/${bitvane_windows_qt_dir_name} with scripts/build-windows-qt.sh (about an hour on two cores).")
endif()
set(BITVANE_WINDOWS_QT ${BITVANE_WINDOWS_QT} CACHE PATH "Qt built for x86_64-w64-mingw32")
# try_compile projects read this file again: hand them the same Qt.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BITVANE_WINDOWS_QT)

set(CMAKE_FIND_ROOT_PATH /usr/${BITVANE_MINGW_TRIPLET} ${BITVANE_WINDOWS_QT})
set(CMAKE_PREFIX_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# moc, uic and rcc are the host's, from Debian's Qt of the same version
# (Debian 13's qt6-base-dev-tools for Qt 6.8.2).
set(QT_HOST_PATH /usr CACHE PATH "The host's Qt, for its tools")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "The host Qt's CMake packages")

# No link time in the PE header of a program or DLL (ld writes the time of the
# link by default), so that two builds of one commit give the same bytes; the
# header's checksum follows from the rest.
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wl,--no-insert-timestamp)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -Wl,--no-insert-timestamp)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -Wl,--no-insert-timestamp)
