# SPDX-License-Identifier: MIT
# The Windows build's programs run under Wine: CTest's tests and
# gtest_discover_tests' listing go through tests/windows/wine-run.sh, which
# runs them in the build's own Wine prefix (BUILD/wine), or in a Wine session
# in the session's copy, with Qt's and mingw's DLLs on Wine's search path.
#
# Sets BITVANE_WINDOWS_RUNTIME_DLLS (mingw's runtime DLLs that the program
# loads) for the installer, and writes BUILD/wine-env.sh for the scripts.
find_program(BITVANE_WINE wine)
if(NOT BITVANE_WINE)
  message(WARNING "wine is not installed: the tests cannot run (scripts/install-windows-deps.sh installs it)")
endif()

# libssp-0: the stack protector's and _FORTIFY_SOURCE's checks (cmake/Hardening.cmake).
set(BITVANE_WINDOWS_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libssp-0.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find its runtime ${dll}")
  endif()
  list(APPEND BITVANE_WINDOWS_RUNTIME_DLLS ${path})
endforeach()

# Wine's DLL search path, as Windows paths on Wine's drive Z: (the root).
set(dll_dirs ${BITVANE_WINDOWS_QT}/bin)
foreach(path IN LISTS BITVANE_WINDOWS_RUNTIME_DLLS)
  get_filename_component(dir ${path} DIRECTORY)
  list(APPEND dll_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES dll_dirs)
set(wine_path)
foreach(dir IN LISTS dll_dirs)
  string(REPLACE "/" "\\" dir "Z:${dir}")
  list(APPEND wine_path "${dir}")
endforeach()
set(BITVANE_WINE_PATH "${wine_path}")
set(BITVANE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
configure_file(${PROJECT_SOURCE_DIR}/tests/windows/wine-env.sh.in ${CMAKE_BINARY_DIR}/wine-env.sh @ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/windows/wine-run.sh ${CMAKE_BINARY_DIR})
