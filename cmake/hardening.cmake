# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# The hardening a distribution's packages get, in every build type, so that
# a build from the README is no weaker than a packaged one.  Linked by both
# programs, and by largest.o for its compile flags.  A distribution that
# brings its own flags turns this off.  _FORTIFY_SOURCE is not among them:
# the programs call no function that glibc fortifies, and a level that a
# caller's flags set reaches every compile as it is.
# The flags are named here alone: the build writes them down for the
# checks that every compile and link took them (HARDENING_COMPILE_FLAGS,
# HARDENING_LINK_FLAGS, in tested-build.txt), and what they give the
# files is the delivery tests'.
option(HARDENING "Build the programs with stack protection and RELRO" ON)
add_library(project_hardening INTERFACE)
set(HARDENING_COMPILE_FLAGS "")
set(HARDENING_LINK_FLAGS "")
if(HARDENING AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    set(HARDENING_COMPILE_FLAGS
        -fstack-protector-strong
        -fstack-clash-protection
        -Wformat -Werror=format-security)
    # Control-flow protection exists on some processors only; the compiler
    # knows which.
    include(CheckCXXCompilerFlag)
    check_cxx_compiler_flag(-fcf-protection COMPILER_TAKES_CF_PROTECTION)
    if(COMPILER_TAKES_CF_PROTECTION)
        list(APPEND HARDENING_COMPILE_FLAGS -fcf-protection)
    endif()
    # As GCC's and Clang's drivers pass it on to the linker.
    set(HARDENING_LINK_FLAGS -Wl,-z,relro)
    target_compile_options(project_hardening INTERFACE ${HARDENING_COMPILE_FLAGS})
    target_link_options(project_hardening INTERFACE ${HARDENING_LINK_FLAGS})
endif()
