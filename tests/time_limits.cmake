# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Read by ctest as it starts, once the gtest tests are known: sets the
# TIMEOUT of each test of the lists that time_limit_lists names to five
# minutes times the time factor, the one that TEST_TIME_FACTOR gives, or
# else the one that the judged build's file says (TESTED_BUILD, or
# time_limit_default, where <CONFIG> stands for the configuration that
# ctest tests), as the helper reads them.  A factor that neither
# gives leaves the limits as configured; the helper itself then fails the
# tests, saying why.
set(time_limit_factor "$ENV{TEST_TIME_FACTOR}")
if(time_limit_factor STREQUAL "")
    set(time_limit_file "$ENV{TESTED_BUILD}")
    if(time_limit_file STREQUAL "")
        string(REPLACE "<CONFIG>" "${CTEST_CONFIGURATION_TYPE}" time_limit_file
            "${time_limit_default}")
    endif()
    if(EXISTS "${time_limit_file}")
        include(${CMAKE_CURRENT_LIST_DIR}/tested_build.cmake)
        tested_build_read("${time_limit_file}" time_limit_tested)
        set(time_limit_factor "${time_limit_tested_time_factor}")
    endif()
endif()
# A factor with a fraction, which the helper takes too, rounded up.
if(time_limit_factor MATCHES "^([0-9]*)[.]([0-9]*)$")
    set(time_limit_factor "${CMAKE_MATCH_1}")
    if(CMAKE_MATCH_2 MATCHES "[1-9]")
        math(EXPR time_limit_factor "0${time_limit_factor} + 1")
    endif()
endif()
if(time_limit_factor MATCHES "^0*[1-9][0-9]*$")
    math(EXPR time_limit "5 * 60 * ${time_limit_factor}")
    set(time_limited "")
    foreach(time_limit_list IN LISTS time_limit_lists)
        list(APPEND time_limited ${${time_limit_list}})
    endforeach()
    if(time_limited)
        set_tests_properties(${time_limited} PROPERTIES TIMEOUT ${time_limit})
    endif()
endif()
