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

# The files that git tracks are the project's, as in the source release:
# reuse lints a copy of them, so that a file left lying in the tree, such
# as a program linked by hand, fails nothing.
find_program(REUSE_COMMAND reuse)
find_program(GIT_COMMAND git)
if(REUSE_COMMAND AND GIT_COMMAND)
    add_custom_target(reuse_lint ALL
        COMMAND ${CMAKE_COMMAND} -DREUSE=${REUSE_COMMAND} -DGIT=${GIT_COMMAND}
            -DSOURCE=${PROJECT_SOURCE_DIR} -DWORK=${PROJECT_BINARY_DIR}/reuse-lint
            -P ${CMAKE_CURRENT_LIST_DIR}/reuse-lint.cmake
        COMMENT "Checking every tracked file's copyright and licence with reuse"
        VERBATIM)
elseif(REUSE_COMMAND)
    message(WARNING "git not found (Debian package git): skipping reuse, "
                    "which checks the files that git tracks")
else()
    message(WARNING "reuse not found (Debian package reuse): skipping it")
endif()
