# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Every build of a preset treats warnings as errors where CI is set, since
# one hidden configure preset, base, sets CMAKE_COMPILE_WARNING_AS_ERROR
# from $env{CI}, every other configure preset inherits it, directly or
# through others, and none of them sets the variable itself:
#   cmake -DPRESETS=CMakePresets.json -P .ci/warnings-as-errors.cmake
# It reads the file as CMake does, so that a preset added later is held
# to the same, and it names every preset that breaks the rule.
cmake_minimum_required(VERSION 3.25)

set(variable CMAKE_COMPILE_WARNING_AS_ERROR)
if(NOT DEFINED PRESETS)
    message(FATAL_ERROR "Name the presets file: -DPRESETS=FILE")
endif()
file(READ ${PRESETS} json)

# Presets in other files would go unread here.
string(JSON included ERROR_VARIABLE no_include GET "${json}" include)
if(NOT no_include)
    message(FATAL_ERROR "${PRESETS} includes other files (${included}), which this check does not read")
endif()

# Each configure preset's name, what it inherits (a name or a list of
# them) and whether it sets the variable.
string(JSON count LENGTH "${json}" configurePresets)
set(names "")
if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON name GET "${json}" configurePresets ${index} name)
        list(APPEND names ${name})
        set(index_of_${name} ${index})
        set(parents_of_${name} "")
        string(JSON type ERROR_VARIABLE none TYPE "${json}" configurePresets ${index} inherits)
        if(type STREQUAL "STRING")
            string(JSON parents_of_${name} GET "${json}" configurePresets ${index} inherits)
        elseif(type STREQUAL "ARRAY")
            string(JSON parents LENGTH "${json}" configurePresets ${index} inherits)
            math(EXPR last_parent "${parents} - 1")
            foreach(parent RANGE ${last_parent})
                string(JSON parent GET "${json}" configurePresets ${index} inherits ${parent})
                list(APPEND parents_of_${name} ${parent})
            endforeach()
        endif()
        # Set even to null, which takes it away from what is inherited.
        string(JSON value_of_${name} ERROR_VARIABLE unset_${name}
            GET "${json}" configurePresets ${index} cacheVariables ${variable})
    endforeach()
endif()

set(faults "")
if(NOT base IN_LIST names)
    list(APPEND faults "there is no configure preset base")
else()
    # As a BOOL, for the builds' caches and what reads them.
    set(wanted [=[{"type": "BOOL", "value": "$env{CI}"}]=])
    set(same FALSE)
    if(unset_base)
        list(APPEND faults "base does not set ${variable}")
    else()
        string(JSON type TYPE "${json}" configurePresets ${index_of_base} cacheVariables ${variable})
        if(type STREQUAL "OBJECT")
            string(JSON same EQUAL "${value_of_base}" "${wanted}")
        endif()
        if(NOT same)
            list(APPEND faults "base sets ${variable} to ${value_of_base}, not to ${wanted}")
        endif()
    endif()
endif()

foreach(name IN LISTS names)
    if(name STREQUAL "base")
        continue()
    endif()
    if(NOT unset_${name})
        list(APPEND faults "the configure preset ${name} sets ${variable}, which base alone may set")
    endif()
    # Up the inheritance to base, each preset once, whatever the order.
    set(seen "")
    set(pending ${parents_of_${name}})
    set(reached FALSE)
    while(pending AND NOT reached)
        list(POP_FRONT pending parent)
        if(parent STREQUAL "base")
            set(reached TRUE)
        elseif(NOT parent IN_LIST names)
            list(APPEND faults "the configure preset ${name} inherits ${parent}, which is no configure preset")
        elseif(NOT parent IN_LIST seen)
            list(APPEND seen ${parent})
            list(APPEND pending ${parents_of_${parent}})
        endif()
    endwhile()
    if(NOT reached)
        list(APPEND faults "the configure preset ${name} does not inherit base")
    endif()
endforeach()

if(faults)
    list(REMOVE_DUPLICATES faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Where CI is set, not every preset's build treats warnings as errors:\n  ${text}")
endif()
list(LENGTH names presets)
math(EXPR others "${presets} - 1")
message(STATUS "warnings-as-errors: base alone sets ${variable}, and the ${others} other "
               "configure presets inherit it")
