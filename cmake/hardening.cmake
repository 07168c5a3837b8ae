# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# The hardening a distribution's packages get, in every build type, so that
# a build from the README is no weaker than a packaged one.  Linked by both
# programs, and by largest.o for its compile flags.  A distribution that
# brings its own flags turns this off.
option(HARDENING "Build the programs with stack protection, fortification and RELRO" ON)
add_library(project_hardening INTERFACE)
if(HARDENING AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    target_compile_options(project_hardening INTERFACE
        -fstack-protector-strong
        -fstack-clash-protection
        -Wformat -Werror=format-security)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
        target_compile_options(project_hardening INTERFACE -fcf-protection)
    endif()
    # glibc warns about _FORTIFY_SOURCE without optimisation, and it would
    # hide accesses from AddressSanitizer.  The -U replaces a level that
    # the compiler or the caller's flags set already, without a warning.
    if(SANITIZE STREQUAL "")
        target_compile_options(project_hardening INTERFACE
            $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
    endif()
    target_link_options(project_hardening INTERFACE LINKER:-z,relro)
endif()
