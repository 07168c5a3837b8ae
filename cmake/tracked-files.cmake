# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Run by cpack before it packs the source release: of the copied source
# tree, only what git tracks stays, so that nothing built, generated or left
# lying in the tree ships with it.  A tree that is not a git work tree, such
# as an unpacked release, is packed as copied.

cmake_policy(VERSION 3.25)

if(NOT CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME)
    return()  # a binary package
endif()

set(tracked "")
if(CPACK_GIT_COMMAND)
    execute_process(
        COMMAND ${CPACK_GIT_COMMAND} -C ${CPACK_PROJECT_SOURCE_DIR} ls-files
        OUTPUT_VARIABLE listing
        RESULT_VARIABLE status
        ERROR_QUIET)
    if(status EQUAL 0)
        string(REPLACE "\n" ";" tracked "${listing}")
    endif()
endif()
if(tracked STREQUAL "")
    message(STATUS "Not a git work tree, or git not found: every file copied is packed")
    return()
endif()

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
