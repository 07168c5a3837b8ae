# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# With ANALYZE on, every file is also run through clang-tidy and cppcheck as
# it is compiled, and the build checks the layout with clang-format and
# every file's copyright and licence with `reuse lint`; any finding fails
# the build.  A missing tool is skipped, with a warning, so that the others
# still run.
option(ANALYZE "Run clang-tidy, cppcheck, clang-format and reuse checks in the build" OFF)
if(NOT ANALYZE)
    return()
endif()

find_program(CLANG_TIDY_COMMAND NAMES clang-tidy clang-tidy-14)
if(CLANG_TIDY_COMMAND)
    # The checks and their severity are in .clang-tidy.
    set(CMAKE_CXX_CLANG_TIDY ${CLANG_TIDY_COMMAND} --quiet)
    set(CMAKE_C_CLANG_TIDY ${CMAKE_CXX_CLANG_TIDY})
else()
    message(WARNING "clang-tidy not found (Debian package clang-tidy): skipping it")
endif()

find_program(CPPCHECK_COMMAND cppcheck)
if(CPPCHECK_COMMAND)
    # Newer releases say, as mere information, that they limit their branch
    # analysis, and fail the run for it; that is no finding.
    set(CMAKE_CXX_CPPCHECK ${CPPCHECK_COMMAND}
        --enable=warning,style,performance,portability
        --error-exitcode=1
        --inline-suppr
        --library=googletest
        --quiet
        --suppress=missingIncludeSystem
        --suppress=normalCheckLevelMaxBranches)
    set(CMAKE_C_CPPCHECK ${CMAKE_CXX_CPPCHECK})
else()
    message(WARNING "cppcheck not found (Debian package cppcheck): skipping it")
endif()

find_program(CLANG_FORMAT_COMMAND NAMES clang-format clang-format-14)
if(CLANG_FORMAT_COMMAND)
    file(GLOB formatted CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/lib/*.[ch]pp
        ${PROJECT_SOURCE_DIR}/recip/*.[ch]pp
        ${PROJECT_SOURCE_DIR}/largest/*.[ch]pp
        ${PROJECT_SOURCE_DIR}/tests/*.[ch]pp
        ${PROJECT_SOURCE_DIR}/bench/*.c)
    add_custom_target(format_check ALL
        COMMAND ${CLANG_FORMAT_COMMAND} --dry-run --Werror ${formatted}
        COMMENT "Checking the layout with clang-format"
        VERBATIM)
else()
    message(WARNING "clang-format not found (Debian package clang-format): skipping it")
endif()

# reuse lints the tree as it is; in a checkout it leaves out what git
# ignores, such as the build folders, which it cannot tell apart without git.
find_program(REUSE_COMMAND reuse)
find_program(GIT_COMMAND git)
if(REUSE_COMMAND AND GIT_COMMAND)
    add_custom_target(reuse_lint ALL
        COMMAND ${REUSE_COMMAND} lint
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        COMMENT "Checking every file's copyright and licence with reuse"
        VERBATIM)
elseif(REUSE_COMMAND)
    message(WARNING "git not found (Debian package git): skipping reuse, "
                    "which would lint the ignored build folders too")
else()
    message(WARNING "reuse not found (Debian package reuse): skipping it")
endif()
