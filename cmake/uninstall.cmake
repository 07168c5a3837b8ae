# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# `cmake -P build/uninstall.cmake` (the build folder has it filled in)
# takes away every file that `cmake --install` put in place from that
# build folder, then each folder that an install made and that is left
# empty; with -DPREFIX=DIR, only those under the prefix DIR.

cmake_minimum_required(VERSION 3.25)

set(records "@INSTALL_RECORDS@")
if(DEFINED PREFIX)
    get_filename_component(PREFIX "${PREFIX}" ABSOLUTE)
    string(REGEX REPLACE "(.)/+$" "\\1" PREFIX "${PREFIX}")
endif()

file(GLOB record_files ${records}/*.cmake)
set(uninstalled NO)
foreach(record IN LISTS record_files)
    include(${record})
    if(DEFINED PREFIX AND NOT prefix STREQUAL PREFIX)
        continue()
    endif()
    foreach(file IN LISTS files)
        if(EXISTS ${file} OR IS_SYMLINK ${file})
            message(STATUS "Removing: ${file}")
            file(REMOVE ${file})
        endif()
    endforeach()
    # The deepest first; rmdir leaves a folder that holds anything.
    list(SORT folders ORDER DESCENDING)
    foreach(folder IN LISTS folders)
        if(IS_DIRECTORY ${folder})
            execute_process(COMMAND rmdir ${folder} RESULT_VARIABLE status ERROR_QUIET)
            if(status EQUAL 0)
                message(STATUS "Removing: ${folder}/")
            endif()
        endif()
    endforeach()
    file(REMOVE ${record})
    set(uninstalled YES)
endforeach()
if(NOT uninstalled)
    set(where "")
    if(DEFINED PREFIX)
        set(where " under ${PREFIX}")
    endif()
    message(STATUS "Nothing is recorded as installed${where} from this build folder")
endif()
