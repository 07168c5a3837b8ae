# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# The hardening a distribution's packages get, in every build type, so that
# a build from the README is no weaker than a packaged one.  Linked by both
# programs, and by largest.o for its compile flags.  A distribution that
# brings its own flags turns this off.  _FORTIFY_SOURCE is not among them:
# the programs call no function that glibc fortifies, and a level that a
# caller's flags set reaches every compile as it is.
option(HARDENING "Build the programs with stack protection and RELRO" ON)
add_library(project_hardening INTERFACE)
if(HARDENING AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    target_compile_options(project_hardening INTERFACE
        -fstack-protector-strong
        -fstack-clash-protection
        -Wformat -Werror=format-security)
    # Control-flow protection exists on some processors only; the compiler
    # knows which.
    include(CheckCXXCompilerFlag)
    check_cxx_compiler_flag(-fcf-protection COMPILER_TAKES_CF_PROTECTION)
    if(COMPILER_TAKES_CF_PROTECTION)
        target_compile_options(project_hardening INTERFACE -fcf-protection)
    endif()
    target_link_options(project_hardening INTERFACE LINKER:-z,relro)
endif()
