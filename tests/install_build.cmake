# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Installs the tested build under PREFIX, or with UNINSTALL set uninstalls
# what it installed there, as a user does: the build that the environment
# variable TESTED_BUILD names, or else the one whose file DEFAULT names.
#   cmake -DPREFIX=DIR [-DUNINSTALL=ON] -DDEFAULT=FILE -P install_build.cmake
set(file "$ENV{TESTED_BUILD}")
if(file STREQUAL "")
    set(file "${DEFAULT}")
endif()
file(STRINGS "${file}" lines REGEX "^(build|config)=")
foreach(line IN LISTS lines)
    string(REGEX MATCH "^([a-z]+)=(.*)$" pair "${line}")
    set(tested_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()
if(NOT DEFINED tested_build)
    message(FATAL_ERROR "${file} names no build folder")
endif()
if(UNINSTALL)
    set(command ${CMAKE_COMMAND} -DPREFIX=${PREFIX} -P ${tested_build}/uninstall.cmake)
else()
    set(command ${CMAKE_COMMAND} --install ${tested_build} --prefix ${PREFIX})
    if(NOT tested_config STREQUAL "")
        list(APPEND command --config ${tested_config})
    endif()
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${command} failed: ${status}")
endif()
