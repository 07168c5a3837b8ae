# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# check_hardening_flags(BUILD): fails unless every compile in BUILD's
# compile_commands.json was given the project's hardening flags, as its
# tested-build file names them (hardening_compile), and both programs'
# sources are among them; the C yardsticks of bench/, which are never
# shipped, aside.  The scratch build includes it and
# checks each of its builds; run alone, as
#   cmake -DBUILD=FOLDER -P tests/hardening_flags.cmake
# it checks FOLDER, as CI's canaries do on copies with a flag taken out.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/tested_build.cmake)

function(check_hardening_flags build)
    file(GLOB tested ${build}/tested-build*.txt)
    if(NOT tested)
        message(FATAL_ERROR "${build} has no tested-build file, which names its hardening flags")
    endif()
    list(GET tested 0 tested)
    tested_build_read(${tested} tested)
    separate_arguments(flags UNIX_COMMAND "${tested_hardening_compile}")
    if(NOT flags)
        message(FATAL_ERROR "${tested} names no hardening flags")
    endif()
    file(READ ${build}/compile_commands.json json)
    string(JSON count LENGTH "${json}")
    set(compiled "")
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(index RANGE ${last})
            string(JSON file GET "${json}" ${index} file)
            string(JSON command GET "${json}" ${index} command)
            if(file MATCHES "/bench/[^/]*$")
                continue()
            endif()
            get_filename_component(name ${file} NAME)
            list(APPEND compiled ${name})
            foreach(flag IN LISTS flags)
                if(NOT " ${command} " MATCHES " ${flag} ")
                    message(FATAL_ERROR "${build} compiles ${name} without ${flag}: ${command}")
                endif()
            endforeach()
        endforeach()
    endif()
    foreach(source IN ITEMS recip.cpp largest.cpp)
        if(NOT source IN_LIST compiled)
            message(FATAL_ERROR "${build} compiles no ${source}: it compiles ${compiled}")
        endif()
    endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    check_hardening_flags(${BUILD})
endif()
