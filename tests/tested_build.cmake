# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# The tested-build file's reader for CMake's scripts and CI's, as
# tested_build.cpp is the test programs': the file holds "name=value"
# lines (cmake/tested-build.cmake).
# tested_build_read(FILE PREFIX): sets PREFIX_NAME to each NAME's value;
# fails where FILE cannot be read.
function(tested_build_read file prefix)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "cannot read the tested build's file ${file}")
    endif()
    file(STRINGS "${file}" lines)
    foreach(line IN LISTS lines)
        if(line MATCHES "^([a-z_]+)=(.*)$")
            set(${prefix}_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

# Run alone, it prints what FILE says of NAME:
#   cmake -DFILE=FILE -DNAME=NAME -P tests/tested_build.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    tested_build_read("${FILE}" tested)
    if(NOT DEFINED tested_${NAME})
        message(FATAL_ERROR "${FILE} says nothing of ${NAME}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${tested_${NAME}}")
endif()
