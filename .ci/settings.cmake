# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Every setting that the presets give a configure (their cacheVariables),
# and every -DNAME that debian/rules and CI's scripts give one, names a
# variable that the project declares (option(), or set() with CACHE) or
# that CMake documents (cmake --help-variable-list, its <...> parts
# standing for any name): a misspelt option would leave its default in
# place without a word.
#   cmake -DSOURCE=DIR [-DPRESETS=FILE] [-DSCRIPTS=FILE...] -P .ci/settings.cmake
# PRESETS and SCRIPTS name others than the tree's, as the canaries do.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE)
    message(FATAL_ERROR "Name the source tree: -DSOURCE=DIR")
endif()
if(NOT DEFINED PRESETS)
    set(PRESETS ${SOURCE}/CMakePresets.json)
endif()
if(NOT DEFINED SCRIPTS)
    set(SCRIPTS "")
    foreach(script IN ITEMS debian/rules debian/tests/installed .ci/cross .ci/distcheck .ci/debhelper)
        list(APPEND SCRIPTS ${SOURCE}/${script})
    endforeach()
endif()

# What the project declares, in every CMake file of the tree but the
# build folders, and what CTest's module declares for it.
file(GLOB_RECURSE cmake_files ${SOURCE}/*.cmake ${SOURCE}/CMakeLists.txt)
list(FILTER cmake_files EXCLUDE REGEX "^${SOURCE}/build/")
set(declared BUILD_TESTING)
foreach(file IN LISTS cmake_files)
    file(STRINGS ${file} lines REGEX "^[ \t]*(option|set)[ \t]*\\(")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*option[ \t]*\\([ \t]*([A-Za-z_0-9]+)")
            list(APPEND declared ${CMAKE_MATCH_1})
        elseif(line MATCHES "^[ \t]*set[ \t]*\\([ \t]*([A-Za-z_0-9]+)[ \t].*[ \t]CACHE[ \t]")
            list(APPEND declared ${CMAKE_MATCH_1})
        endif()
    endforeach()
endforeach()

# What CMake documents, as regular expressions.
execute_process(COMMAND ${CMAKE_COMMAND} --help-variable-list
    OUTPUT_VARIABLE documented RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --help-variable-list failed")
endif()
string(REGEX REPLACE "<[^>]*>" "[A-Za-z_0-9]+" documented "${documented}")
string(REPLACE "\n" ";" documented "${documented}")

# The settings given, and where.
set(given "")
file(READ ${PRESETS} json)
string(JSON count LENGTH "${json}" configurePresets)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
    string(JSON name GET "${json}" configurePresets ${index} name)
    string(JSON variables ERROR_VARIABLE none GET "${json}" configurePresets ${index} cacheVariables)
    if(none)
        continue()
    endif()
    string(JSON variable_count LENGTH "${variables}")
    if(variable_count EQUAL 0)
        continue()
    endif()
    math(EXPR last_variable "${variable_count} - 1")
    foreach(variable_index RANGE ${last_variable})
        string(JSON variable MEMBER "${variables}" ${variable_index})
        list(APPEND given "${variable}@the preset ${name}")
    endforeach()
endforeach()
foreach(script IN LISTS SCRIPTS)
    file(STRINGS ${script} lines REGEX "-D[A-Z][A-Za-z_0-9]*=")
    foreach(line IN LISTS lines)
        # What cmake -P is given is a script's input, no configure's.
        if(line MATCHES " -P ")
            continue()
        endif()
        string(REGEX MATCHALL "-D[A-Z][A-Za-z_0-9]*=" settings "${line}")
        foreach(setting IN LISTS settings)
            string(REGEX REPLACE "^-D(.*)=$" "\\1" variable "${setting}")
            list(APPEND given "${variable}@${script}")
        endforeach()
    endforeach()
endforeach()

set(faults "")
foreach(entry IN LISTS given)
    string(REGEX REPLACE "@.*" "" variable "${entry}")
    string(REGEX REPLACE "^[^@]*@" "" where "${entry}")
    if(variable IN_LIST declared)
        continue()
    endif()
    set(known FALSE)
    foreach(pattern IN LISTS documented)
        if(variable MATCHES "^${pattern}$")
            set(known TRUE)
            break()
        endif()
    endforeach()
    if(NOT known)
        list(APPEND faults "${variable}, which ${where} sets")
    endif()
endforeach()
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Settings that neither the project declares nor CMake documents:\n  ${text}")
endif()
list(LENGTH given settings)
message(STATUS "settings: all ${settings} settings given name a declared or documented variable")
