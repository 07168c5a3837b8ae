# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# A copy of the sources, built in WORK the way a distributor builds it
# (prefix /usr, installed into a DESTDIR), then built again after a change
# to largest.cpp, the way a developer does.  None of the project's own
# settings is given, so that the tests can check the defaults on what it
# builds.  Run with cmake -P, given SOURCE, WORK, GENERATOR, CONFIG (empty
# where the generator makes one configuration) and CXX, and for a cross
# build its TOOLCHAIN file or SYSTEM_NAME and SYSTEM_PROCESSOR (each empty
# where there is none).

function(run)
    execute_process(COMMAND ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The sources alone: a build folder anywhere in the tree, such as
# debhelper's obj-ARCH/ (the one this runs in, maybe), is left behind.
# Copies are writable whatever the sources are, such as an unpacked release.
function(copy_sources from to)
    file(MAKE_DIRECTORY ${to})
    file(GLOB entries LIST_DIRECTORIES true RELATIVE ${from} ${from}/*)
    foreach(entry IN LISTS entries)
        set(path ${from}/${entry})
        if(entry STREQUAL ".git" OR path STREQUAL WORK OR EXISTS ${path}/CMakeCache.txt)
            continue()
        elseif(IS_DIRECTORY ${path} AND NOT IS_SYMLINK ${path})
            copy_sources(${path} ${to}/${entry})
        else()
            file(COPY ${path} DESTINATION ${to} NO_SOURCE_PERMISSIONS)
        endif()
    endforeach()
endfunction()

file(REMOVE_RECURSE ${WORK})
copy_sources(${SOURCE} ${WORK}/source)

set(build ${WORK}/build)
set(config "")
if(NOT CONFIG STREQUAL "")
    set(config --config ${CONFIG})
endif()
set(machine "")
if(NOT TOOLCHAIN STREQUAL "")
    list(APPEND machine --toolchain ${TOOLCHAIN})
endif()
if(NOT SYSTEM_NAME STREQUAL "")
    list(APPEND machine -DCMAKE_SYSTEM_NAME=${SYSTEM_NAME} -DCMAKE_SYSTEM_PROCESSOR=${SYSTEM_PROCESSOR})
endif()
run(${CMAKE_COMMAND} -S ${WORK}/source -B ${build} -G ${GENERATOR} ${machine}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF)
run(${CMAKE_COMMAND} --build ${build} ${config})
run(${CMAKE_COMMAND} -E env DESTDIR=${WORK}/root ${CMAKE_COMMAND} --install ${build} ${config})

# Where the manual page says it is, even though GNUInstallDirs gives /usr a
# multiarch library folder.
set(installed ${WORK}/root/usr/lib/recip-largest/largest.o)
if(NOT EXISTS ${installed})
    message(FATAL_ERROR "largest.o is not installed as ${installed}")
endif()

file(APPEND ${WORK}/source/largest/largest.cpp "\nint rebuilt_mark() { return 1; }\n")
run(${CMAKE_COMMAND} --build ${build} ${config})
set(object ${build}/largest/largest.o)
if(NOT CONFIG STREQUAL "")
    set(object ${build}/largest/${CONFIG}/largest.o)
endif()
file(STRINGS ${object} marks REGEX rebuilt_mark)
if(NOT marks)
    message(FATAL_ERROR "${object} is not rebuilt from the changed largest.cpp")
endif()
