# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# CTest's limit on each test that runs a program is taken from the judged
# build's time factor when ctest starts, not from the factor of the build
# that configured the tests: told to judge a copy of BUILD's own
# tested-build.txt that says time_factor=200, as arm64's does, every test
# whose limit is five minutes as configured must get 200 times that.
#   cmake -DBUILD=DIR -DWORK=DIR [-DJUDGED_TIME_FACTOR=N] -P .ci/time-limits.cmake
# WORK is a folder of the check's own, for the copy.  Neither run of ctest
# takes TEST_TIME_FACTOR from the caller, which would set every limit
# alike; JUDGED_TIME_FACTOR gives it to the judging run alone, as the
# canary does.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED BUILD OR NOT DEFINED WORK)
    message(FATAL_ERROR "Name the build folder and a folder of the check's own: -DBUILD=DIR -DWORK=DIR")
endif()
get_filename_component(BUILD ${BUILD} ABSOLUTE)
set(factor 200)
math(EXPR wanted "300 * ${factor}")
get_filename_component(WORK ${WORK} ABSOLUTE)
set(copy ${WORK}/tested-build.txt)
file(READ ${BUILD}/tested-build.txt said)
string(REGEX REPLACE "\ntime_factor=[^\n]*" "\ntime_factor=${factor}" said "${said}")
file(WRITE ${copy} "${said}")

# limits(VARIABLE [TESTED_BUILD]): each test's name and limit, as
# name=seconds, as ctest would run them.
function(limits variable)
    set(command ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD}/tests --show-only=json-v1)
    # cmake -E env takes its words in order, a later one over an earlier.
    set(environment --unset=TEST_TIME_FACTOR --unset=TESTED_BUILD)
    if(ARGC GREATER 1)
        list(APPEND environment TESTED_BUILD=${ARGV1})
        if(DEFINED JUDGED_TIME_FACTOR)
            list(APPEND environment TEST_TIME_FACTOR=${JUDGED_TIME_FACTOR})
        endif()
    endif()
    set(command ${CMAKE_COMMAND} -E env ${environment} ${command})
    execute_process(COMMAND ${command} OUTPUT_VARIABLE json COMMAND_ERROR_IS_FATAL ANY)
    string(JSON tests GET "${json}" tests)
    string(JSON count LENGTH "${tests}")
    set(found "")
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        # Each test read apart: the whole list read for every property
        # would take far longer.
        string(JSON test GET "${tests}" ${index})
        string(JSON name GET "${test}" name)
        set(limit "")
        string(JSON properties ERROR_VARIABLE none GET "${test}" properties)
        if(NOT none)
            string(JSON count_properties LENGTH "${properties}")
            math(EXPR last_property "${count_properties} - 1")
            foreach(property RANGE ${last_property})
                string(JSON key GET "${properties}" ${property} name)
                if(key STREQUAL "TIMEOUT")
                    string(JSON limit GET "${properties}" ${property} value)
                endif()
            endforeach()
        endif()
        list(APPEND found "${name}=${limit}")
    endforeach()
    set(${variable} "${found}" PARENT_SCOPE)
endfunction()

limits(own)
limits(judged ${copy})
set(checked 0)
set(faults "")
foreach(entry IN LISTS own)
    if(NOT entry MATCHES "^(.*)=300([.]0*)?$" OR CMAKE_MATCH_1 STREQUAL "scratch_build")
        continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    math(EXPR checked "${checked} + 1")
    set(judged_limit "")
    foreach(other IN LISTS judged)
        string(FIND "${other}" "${name}=" at)
        if(at EQUAL 0)
            string(LENGTH "${name}=" length)
            string(SUBSTRING "${other}" ${length} -1 judged_limit)
            break()
        endif()
    endforeach()
    if(NOT judged_limit MATCHES "^${wanted}([.]0*)?$")
        list(APPEND faults "${name}: ${judged_limit} s")
    endif()
endforeach()
if(checked EQUAL 0)
    message(FATAL_ERROR "No test of ${BUILD}/tests has a limit of five minutes")
endif()
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Judging a build whose time factor is ${factor}, these tests' limits "
                        "are not ${wanted} s:\n  ${text}")
endif()
message(STATUS "time-limits: judging a build whose time factor is ${factor}, each of the "
               "${checked} tests limited to 300 s gets ${wanted} s")
