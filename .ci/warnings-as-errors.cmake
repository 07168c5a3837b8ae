# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Every build of CI's presets treats warnings as errors, and the test
# command's does not: one hidden configure preset, ci-base, sets
# CMAKE_COMPILE_WARNING_AS_ERROR to ON, every configure preset but
# default and those that ci-base itself inherits takes it from ci-base,
# directly or through others, default does not, and no other preset sets
# the variable itself.  A user's or anyone's CI running the test command
# gets the compiler's warnings as warnings, whatever its environment; so
# no preset may read CI, which every CI service sets, at all.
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

# ancestors(NAME VARIABLE): every preset that NAME inherits, directly or
# through others, each walked once, whatever the order.
function(ancestors name variable)
    set(seen "")
    set(pending ${parents_of_${name}})
    while(pending)
        list(POP_FRONT pending parent)
        if(NOT parent IN_LIST names)
            list(APPEND unknown "the configure preset ${name} inherits ${parent}, which is no configure preset")
        elseif(NOT parent IN_LIST seen)
            list(APPEND seen ${parent})
            list(APPEND pending ${parents_of_${parent}})
        endif()
    endwhile()
    set(${variable} ${seen} PARENT_SCOPE)
    set(unknown ${unknown} PARENT_SCOPE)
endfunction()

# Any of the file's words, in any preset, settings and environments alike.
string(FIND "${json}" [[$env{CI}]] reads_ci)

set(strict ci-base)
set(plain default)
set(faults "")
set(unknown "")
if(NOT strict IN_LIST names)
    list(APPEND faults "there is no configure preset ${strict}")
else()
    # As a BOOL, for the builds' caches and what reads them.
    set(wanted [=[{"type": "BOOL", "value": "ON"}]=])
    set(same FALSE)
    if(unset_${strict})
        list(APPEND faults "${strict} does not set ${variable}")
    else()
        string(JSON type TYPE "${json}" configurePresets ${index_of_${strict}} cacheVariables ${variable})
        if(type STREQUAL "OBJECT")
            string(JSON same EQUAL "${value_of_${strict}}" "${wanted}")
        endif()
        if(NOT same)
            list(APPEND faults "${strict} sets ${variable} to ${value_of_${strict}}, not to ${wanted}")
        endif()
    endif()
endif()
if(NOT reads_ci EQUAL -1)
    list(APPEND faults [[a preset reads $env{CI}, which every CI service sets]])
endif()
if(NOT plain IN_LIST names)
    list(APPEND faults "there is no configure preset ${plain}, the test command's")
endif()

# What ci-base itself inherits is shared with the test command's build.
ancestors(${strict} strict_ancestors)
foreach(name IN LISTS names)
    if(name STREQUAL strict)
        continue()
    endif()
    if(NOT unset_${name})
        list(APPEND faults "the configure preset ${name} sets ${variable}, which ${strict} alone may set")
    endif()
    ancestors(${name} inherited)
    if(name STREQUAL plain)
        if(strict IN_LIST inherited)
            list(APPEND faults "the configure preset ${plain}, the test command's, inherits ${strict}")
        endif()
    elseif(NOT strict IN_LIST inherited AND NOT name IN_LIST strict_ancestors)
        list(APPEND faults "the configure preset ${name} does not inherit ${strict}")
    endif()
endforeach()

if(faults OR unknown)
    list(APPEND faults ${unknown})
    list(REMOVE_DUPLICATES faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Not every CI preset's build treats warnings as errors, or the test "
                        "command's does, or hangs on the environment's CI:\n  ${text}")
endif()
message(STATUS "warnings-as-errors: ${strict} alone sets ${variable}, ${plain} does not "
               "inherit it, and the other configure presets do or are ${strict}'s own")
