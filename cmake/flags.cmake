# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# The flags of the project's own code, in one place.  Each program, and
# largest.o, links program_flags alone: the warnings and the sanitizers
# here, the hardening (hardening.cmake) and the start-up's (startup.cmake).
# The test programs and the yardsticks, which are never delivered, take
# the warnings and the sanitizers alone.  Included first, since the
# others read SANITIZE.

# So that all code meets the same warnings.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion>)

# Sanitizers for checking builds, e.g. -DSANITIZE=address,undefined.  Any
# report ends the program, so a test fails.
set(SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize= takes them")
add_library(project_sanitizers INTERFACE)
if(NOT SANITIZE STREQUAL "")
    target_compile_options(project_sanitizers INTERFACE
        -fsanitize=${SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(project_sanitizers INTERFACE -fsanitize=${SANITIZE})
endif()

# An object library, as largest.o's is, takes only the compile flags.
add_library(program_flags INTERFACE)
target_link_libraries(program_flags INTERFACE
    project_warnings project_sanitizers project_hardening cxx_runtime lean_startup)
