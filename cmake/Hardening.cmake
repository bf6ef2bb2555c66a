# SPDX-License-Identifier: MIT
# Hardening of the program as Debian builds its own packages: fortified libc
# calls, stack protector, stack-clash probes, control-flow protection, PIE and
# read-only relocations bound at start-up.
#
# The list starts from what dpkg-buildflags' hardening feature adds (so that a
# distribution's own choice of flags wins); what that lacks, here or where
# dpkg-buildflags is missing, comes from the same list as Debian's newer
# releases. Only the hardening part is taken: the build type keeps its own
# optimisation and debugging flags.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# The words of `dpkg-buildflags --get <variable>` with hardening=+all that
# hardening=-all does not give; empty without dpkg-buildflags. A cross build
# (BITVANE_DEBIAN_ARCH, from its toolchain file) asks for its target's flags.
function(bitvane_dpkg_hardening_flags variable out)
  set(${out} "" PARENT_SCOPE)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT DPKG_BUILDFLAGS)
    return()
  endif()
  set(host_arch)
  if(BITVANE_DEBIAN_ARCH)
    set(host_arch DEB_HOST_ARCH=${BITVANE_DEBIAN_ARCH})
  endif()
  foreach(setting on off)
    set(options hardening=+all)
    if(setting STREQUAL off)
      set(options hardening=-all)
    endif()
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env ${host_arch} DEB_BUILD_MAINT_OPTIONS=${options} ${DPKG_BUILDFLAGS} --get ${variable}
      OUTPUT_VARIABLE words OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
      return()
    endif()
    separate_arguments(words_${setting} UNIX_COMMAND "${words}")
  endforeach()
  if(words_off)
    list(REMOVE_ITEM words_on ${words_off})
  endif()
  set(${out} "${words_on}" PARENT_SCOPE)
endfunction()

# Adds `flag` to the list `flags` unless a flag matching `present` is there,
# and only when the compiler takes it: -fcf-protection (Intel's CET: endbr64
# landing pads and shadow-stack marking) is x86's, -mbranch-protection=standard
# (BTI landing pads and PAC return-address signing) its arm64 counterpart.
function(bitvane_add_missing_flag flags flag present)
  set(list ${${flags}})
  list(FILTER list INCLUDE REGEX "${present}")
  if(list)
    return()
  endif()
  string(MAKE_C_IDENTIFIER "BITVANE_CXX_HAS${flag}" result)
  check_cxx_compiler_flag(${flag} ${result})
  if(${result})
    set(${flags} ${${flags}} ${flag} PARENT_SCOPE)
  else()
    message(STATUS "Hardening: ${CMAKE_CXX_COMPILER_ID} does not take ${flag}")
  endif()
endfunction()

# Windows (mingw-w64): what a PE program can carry. ASLR with 64-bit entropy
# and DEP are linker flags; the stack protector's and _FORTIFY_SOURCE's checks
# live in libssp. -fstack-clash-protection compiles from GCC 14 on (GCC 12
# stopped with an internal error in seh_emit_stackalloc); it gives the same
# code, as GCC for Windows already probes each page of a large or variable
# frame through ___chkstk_ms, but says what the build asks for. Left out:
# -fcf-protection (it compiles and adds endbr64, but binutils cannot mark a PE
# CET-compatible, so Windows enforces nothing; its control-flow protection is
# CFG, which GCC cannot emit) and relro/now (ELF only: the import table of a
# PE file is written by the loader and protected by it).
function(bitvane_enable_windows_hardening)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
  add_link_options(-Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
  link_libraries(ssp)
  message(STATUS "Hardening (Windows): -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection "
                 "-Wformat -Werror=format-security -lssp --dynamicbase --high-entropy-va --nxcompat")
endfunction()

# Applies the hardening to every target defined after the call.
function(bitvane_enable_hardening)
  if(WIN32)
    bitvane_enable_windows_hardening()
    return()
  endif()
  bitvane_dpkg_hardening_flags(CPPFLAGS cpp_flags)
  bitvane_dpkg_hardening_flags(CXXFLAGS cxx_flags)
  bitvane_dpkg_hardening_flags(LDFLAGS link_flags)
  if(cpp_flags OR cxx_flags OR link_flags)
    set(source "dpkg-buildflags")
  else()
    set(source "the built-in list")
    # A compiler that defines its own _FORTIFY_SOURCE would warn about a redefinition.
    set(cpp_flags -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    set(cxx_flags -fstack-protector-strong -Wformat -Werror=format-security)
    set(link_flags -Wl,-z,relro -Wl,-z,now)
  endif()
  bitvane_add_missing_flag(cxx_flags -fstack-clash-protection "^-fstack-clash-protection")
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    bitvane_add_missing_flag(cxx_flags -mbranch-protection=standard "^-mbranch-protection")
  else()
    bitvane_add_missing_flag(cxx_flags -fcf-protection "^-fcf-protection")
  endif()

  # _FORTIFY_SOURCE needs optimisation; without it glibc warns, and -Werror fails.
  foreach(flag IN LISTS cpp_flags)
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
  endforeach()
  add_compile_options(${cxx_flags})
  add_link_options(${link_flags})

  # PIE: position-independent code in every object (Qt's targets already ask
  # for -fPIC, which Qt's headers require and a PIE may hold) and -pie for
  # every program, whatever the compiler's default.
  check_pie_supported(LANGUAGES CXX)
  set(pic $<BOOL:$<TARGET_PROPERTY:POSITION_INDEPENDENT_CODE>>)
  add_compile_options($<$<NOT:${pic}>:-fPIE>)
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>)

  string(REPLACE ";" " " shown "${cpp_flags};${cxx_flags};PIE;${link_flags}")
  message(STATUS "Hardening (from ${source}): ${shown}")
endfunction()
