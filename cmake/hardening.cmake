# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# The hardening a distribution's packages get, in every build type, so that
# a build from the README is no weaker than a packaged one.  Linked by both
# programs, and by largest.o for its compile flags.  A distribution that
# brings its own flags turns this off.
option(HARDENING "Build the programs with stack protection, fortification and RELRO" ON)
add_library(project_hardening INTERFACE)
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
if(HARDENING AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    target_compile_options(project_hardening INTERFACE
        -fstack-protector-strong
        -fstack-clash-protection
        -Wformat -Werror=format-security)
    # Control-flow protection exists on some processors only; the compiler
    # knows which.
    check_cxx_compiler_flag(-fcf-protection COMPILER_TAKES_CF_PROTECTION)
    if(COMPILER_TAKES_CF_PROTECTION)
        target_compile_options(project_hardening INTERFACE -fcf-protection)
    endif()
    # glibc warns about _FORTIFY_SOURCE without optimisation, and it would
    # hide accesses from AddressSanitizer.  A level that the compiler or the
    # caller's flags set already is theirs to choose, and stays; compilers
    # that set one by default do so only when optimising.
    set(CMAKE_REQUIRED_FLAGS -O2)
    check_cxx_source_compiles([=[
        #ifndef _FORTIFY_SOURCE
        #error no level set
        #endif
        int main() { return 0; }]=] FORTIFY_LEVEL_SET_BY_CALLER)
    unset(CMAKE_REQUIRED_FLAGS)
    set(fortified_configs "")
    if(SANITIZE STREQUAL "" AND NOT FORTIFY_LEVEL_SET_BY_CALLER)
        foreach(config IN ITEMS Release RelWithDebInfo MinSizeRel)
            string(TOUPPER ${config} upper)
            if(NOT CMAKE_CXX_FLAGS_${upper} MATCHES "_FORTIFY_SOURCE")
                list(APPEND fortified_configs ${config})
            endif()
        endforeach()
    endif()
    if(fortified_configs)
        string(REPLACE ";" "," fortified_configs "${fortified_configs}")
        target_compile_options(project_hardening INTERFACE
            $<$<CONFIG:${fortified_configs}>:-D_FORTIFY_SOURCE=2>)
    endif()
    target_link_options(project_hardening INTERFACE LINKER:-z,relro)
endif()
