# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Each test preset of the presets file runs every label that WANTED gives
# it, of those that the tests of BUILD have (ctest --print-labels), as
# CTest's label filters choose: a label is run where the preset's include
# filter, if any, matches it and its exclude filter, if any, does not.  A
# filter that lost a label would pass with the tests that are left.  What
# else a preset runs, its own build may not have at all (the project's
# checks, CI's steps).  Every test preset that is not hidden needs a line.
#   cmake -DPRESETS=FILE -DBUILD=DIR "-DWANTED=PRESET|LABEL,... ..." -P .ci/test-labels.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD} --print-labels
    OUTPUT_VARIABLE printed COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\n  [^\n]+" LABELS "${printed}")
list(TRANSFORM LABELS REPLACE "^\n  " "")
if(NOT LABELS)
    message(FATAL_ERROR "the tests of ${BUILD} have no labels")
endif()

file(READ ${PRESETS} json)
string(JSON count LENGTH "${json}" testPresets)
math(EXPR last "${count} - 1")
# filter_of(NAME KIND VARIABLE): the include or exclude label filter that
# the test preset NAME has or inherits, or none.
function(filter_of name kind variable)
    foreach(index RANGE ${last})
        string(JSON preset GET "${json}" testPresets ${index} name)
        if(preset STREQUAL name)
            string(JSON filter ERROR_VARIABLE none GET "${json}" testPresets ${index} filter ${kind} label)
            if(NOT none)
                set(${variable} "${filter}" PARENT_SCOPE)
                return()
            endif()
            string(JSON parent ERROR_VARIABLE none GET "${json}" testPresets ${index} inherits)
            if(NOT none)
                filter_of(${parent} ${kind} found)
                set(${variable} "${found}" PARENT_SCOPE)
                return()
            endif()
        endif()
    endforeach()
    set(${variable} "" PARENT_SCOPE)
endfunction()

string(REPLACE " " ";" WANTED "${WANTED}")
set(faults "")
foreach(index RANGE ${last})
    string(JSON name GET "${json}" testPresets ${index} name)
    string(JSON hidden ERROR_VARIABLE none GET "${json}" testPresets ${index} hidden)
    if(hidden)
        continue()
    endif()
    set(wanted_here "")
    set(listed FALSE)
    foreach(line IN LISTS WANTED)
        if(line MATCHES "^${name}[|](.*)$")
            string(REPLACE "," ";" wanted_here "${CMAKE_MATCH_1}")
            set(listed TRUE)
        endif()
    endforeach()
    if(NOT listed)
        list(APPEND faults "the test preset ${name} has no labels that it must run")
        continue()
    endif()
    filter_of(${name} include include)
    filter_of(${name} exclude exclude)
    set(run "")
    foreach(label IN LISTS LABELS)
        if((include STREQUAL "" OR label MATCHES "${include}")
                AND (exclude STREQUAL "" OR NOT label MATCHES "${exclude}"))
            list(APPEND run ${label})
        endif()
    endforeach()
    foreach(label IN LISTS wanted_here)
        if(NOT label IN_LIST run)
            list(APPEND faults "the test preset ${name} leaves out the label ${label}")
        endif()
    endforeach()
endforeach()
if(faults)
    list(JOIN faults "\n" faults)
    message(FATAL_ERROR "${faults}")
endif()
message("Each test preset runs the labels that it must.")
