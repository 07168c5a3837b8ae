# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# A copy of the sources, built in WORK the way a distributor builds it
# (prefix /usr, installed into a DESTDIR) on a machine without GoogleTest,
# then built again after a change to largest.cpp and to its manual page,
# the way a developer does.  None of the project's own settings is given,
# so that the tests can check the defaults on what it builds.  largest.o is
# also compiled by itself in each build type, into WORK/objects/TYPE.o.
# Run with cmake -P, given SOURCE, WORK, GENERATOR, CONFIG (empty where the
# generator makes one configuration), CXX and CC, CXX_STANDARD_LIBRARY_FLAGS
# (empty for the compiler's own choice), and for a cross build its
# TOOLCHAIN file or SYSTEM_NAME and SYSTEM_PROCESSOR (each empty where there
# is none).

function(run)
    execute_process(COMMAND ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

function(fail)
    string(JOIN "" text ${ARGN})
    message(FATAL_ERROR "${text}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/hardening_flags.cmake)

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
# The C++ standard library that the build chose in its flags, such as
# clang++'s -stdlib=libc++, is part of its toolchain: it joins whatever
# CXXFLAGS each build below has, as a toolchain file's flags do.
if(NOT CXX_STANDARD_LIBRARY_FLAGS STREQUAL "")
    list(APPEND machine "-DCMAKE_CXX_FLAGS_INIT=${CXX_STANDARD_LIBRARY_FLAGS}")
endif()
# The yardsticks in bench/, built with the tests, are C.
if(NOT CC STREQUAL "")
    list(APPEND machine -DCMAKE_C_COMPILER=${CC})
endif()
# As on a machine without libgtest-dev: one status line says that the
# tests are left out, and the programs are built all the same.
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${WORK}/source -B ${build} -G ${GENERATOR} ${machine}
        -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_INSTALL_PREFIX=/usr
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    OUTPUT_VARIABLE said
    COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "GoogleTest not found: the tests are left out" lines "${said}")
list(LENGTH lines count)
if(NOT count EQUAL 1)
    fail("A configure without GoogleTest said ${count} times that the tests are left out:\n"
         "${said}")
endif()
run(${CMAKE_COMMAND} --build ${build} ${config})
run(${CMAKE_COMMAND} -E env DESTDIR=${WORK}/root ${CMAKE_COMMAND} --install ${build} ${config})

# Where the manual page says it is, even though GNUInstallDirs gives /usr a
# multiarch library folder.
set(installed ${WORK}/root/usr/lib/recip-largest/largest.o)
if(NOT EXISTS ${installed})
    fail("largest.o is not installed as ${installed}")
endif()
# And the manual page names it there.
find_program(GZIP_COMMAND gzip REQUIRED)
execute_process(COMMAND ${GZIP_COMMAND} -dc ${WORK}/root/usr/share/man/man1/largest.1.gz
    OUTPUT_VARIABLE page COMMAND_ERROR_IS_FATAL ANY)
if(NOT page MATCHES "\n\\.I /usr/lib/recip\\\\-largest/largest\\.o\n")
    fail("The installed largest.1 does not name /usr/lib/recip-largest/largest.o")
endif()

# Both programs and largest.o are compiled with the hardening flags in
# every build, the plain one included, as its compile commands show.
if(CONFIG STREQUAL "")
    check_hardening_flags(${build})
endif()

# largest.o by itself in each build type, and with no build type and the
# flags a distribution's packaging gives; never looking for GoogleTest.
file(MAKE_DIRECTORY ${WORK}/objects)
foreach(type IN ITEMS Release RelWithDebInfo MinSizeRel None)
    set(flags --unset=CXXFLAGS)
    if(type STREQUAL "None")
        set(flags CXXFLAGS=-O2)
    endif()
    set(type_build ${WORK}/build-${type})
    set(type_config "")
    set(object ${type_build}/largest/largest.o)
    if(CONFIG STREQUAL "")
        set(chosen -DCMAKE_BUILD_TYPE=${type})
    else()
        set(chosen -DCMAKE_CONFIGURATION_TYPES=${type})
        set(type_config --config ${type})
        set(object ${type_build}/largest/${type}/largest.o)
    endif()
    run(${CMAKE_COMMAND} -E env ${flags}
        ${CMAKE_COMMAND} -S ${WORK}/source -B ${type_build} -G ${GENERATOR} ${machine}
            -DCMAKE_CXX_COMPILER=${CXX} -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
            ${chosen})
    run(${CMAKE_COMMAND} --build ${type_build} ${type_config} --target largest_o)
    file(COPY_FILE ${object} ${WORK}/objects/${type}.o)

    file(STRINGS ${type_build}/CMakeCache.txt looked REGEX "^GTest_DIR")
    if(looked)
        fail("A configure with BUILD_TESTING=OFF looked for GoogleTest: ${looked}")
    endif()
    # Where the manual page says an install from source goes by default.
    file(STRINGS ${type_build}/CMakeCache.txt prefix REGEX "^CMAKE_INSTALL_PREFIX:")
    if(NOT prefix MATCHES "=/usr/local$")
        fail("The default install prefix is not /usr/local: ${prefix}")
    endif()
    if(CONFIG STREQUAL "")
        check_hardening_flags(${type_build})
    endif()
endforeach()

# Changed sources are built again: the object and the manual page.
set(mark rebuilt_mark)
# Local, as largest.o keeps all of its own code, and kept although unused.
file(APPEND ${WORK}/source/largest/largest.cpp "\n[[gnu::used]] static int ${mark}() { return 1; }\n")
file(APPEND ${WORK}/source/largest/largest.1.in ".\\\" ${mark}\n")
run(${CMAKE_COMMAND} --build ${build} ${config})
set(object ${build}/largest/largest.o)
if(NOT CONFIG STREQUAL "")
    set(object ${build}/largest/${CONFIG}/largest.o)
endif()
file(STRINGS ${object} marks REGEX ${mark})
if(NOT marks)
    fail("${object} is not rebuilt from the changed largest.cpp")
endif()
file(READ ${build}/largest/largest.1 page)
if(NOT page MATCHES ${mark})
    fail("${build}/largest/largest.1 is not made again from the changed largest.1.in")
endif()
