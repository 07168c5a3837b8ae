# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Run by cpack before it packs the source release: of the copied source
# tree, only what git tracks stays, so that nothing built, generated or left
# lying in the tree ships with it.  A tree that is not a git checkout, such
# as an unpacked release, is packed as copied; a checkout that git cannot
# list is not packed at all.

cmake_policy(VERSION 3.25)

if(NOT CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME)
    return()  # a binary package
endif()

if(NOT EXISTS ${CPACK_PROJECT_SOURCE_DIR}/.git)
    message(STATUS "Not a git checkout: every file copied is packed")
    return()
endif()
find_program(GIT_COMMAND git)
if(NOT GIT_COMMAND)
    message(FATAL_ERROR "git not found (Debian package git): "
                        "it lists the files that the source release holds")
endif()
execute_process(
    COMMAND ${GIT_COMMAND} -C ${CPACK_PROJECT_SOURCE_DIR} ls-files
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE complaint
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "git could not list the tracked files: ${complaint}")
endif()
string(REPLACE "\n" ";" tracked "${listing}")

set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
file(GLOB_RECURSE copied LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
foreach(path IN LISTS copied)
    if(NOT IS_DIRECTORY ${root}/${path} AND NOT path IN_LIST tracked)
        file(REMOVE ${root}/${path})
    endif()
endforeach()
# Folders left empty go too, the deepest first.
list(SORT copied ORDER DESCENDING)
foreach(path IN LISTS copied)
    if(IS_DIRECTORY ${root}/${path})
        file(GLOB left ${root}/${path}/*)
        if(left STREQUAL "")
            file(REMOVE_RECURSE ${root}/${path})
        endif()
    endif()
endforeach()
