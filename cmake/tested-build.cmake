# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Every build of the programs writes down what it made and what it
# promises of it, in a file of "name=value" lines, tested-build.txt in the
# build folder (tested-build-CONFIG.txt for each configuration of a
# multi-config generator).  The tests read it when they run, not when they
# are compiled: by default their own build's, or the one that the
# environment variable TESTED_BUILD names.  So one build of the tests
# judges any build of the programs, with other flags, for another machine,
# or installed elsewhere.  Included at the end of the top-level
# CMakeLists.txt, once the programs' targets exist.

# Cross-built, the programs run through the emulator that the toolchain
# file names; the tests take its words apart at blanks.
foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
    if(word MATCHES "[ \t\"\\]")
        message(FATAL_ERROR "The tests cannot start the emulator: \"${word}\" "
                            "holds a blank, a quote or a backslash")
    endif()
endforeach()
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " tested_emulator)
# How many times longer than natively a program may take under the
# emulator: 60, unless the toolchain file sets EMULATOR_TIME_FACTOR for its
# own; qemu-user took 8 to 28 times the processor time of a native run
# here.  .ci/cross measures the emulator against it on every machine.
set(tested_time_factor 1)
if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(tested_time_factor 60)
    if(EMULATOR_TIME_FACTOR)
        set(tested_time_factor ${EMULATOR_TIME_FACTOR})
    endif()
endif()

# Which C++ standard library the build's flags choose: libc++ names its
# own symbols otherwise, and keeps input differently.
include(CheckCXXSymbolExists)
check_cxx_symbol_exists(_LIBCPP_VERSION cstddef CXX_LIBRARY_IS_LIBCXX)
set(tested_library libstdc++)
if(CXX_LIBRARY_IS_LIBCXX)
    set(tested_library libc++)
endif()

# The words of the build's C++ flags that choose its C++ standard library,
# such as clang++'s -stdlib=libc++, whether the cache or a toolchain file
# put them there: a link of largest.o by hand needs them, as much as the
# runtime that a sanitized object needs.
separate_arguments(tested_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
list(FILTER tested_flags INCLUDE REGEX "^-stdlib=")
if(NOT SANITIZE STREQUAL "")
    list(APPEND tested_flags -fsanitize=${SANITIZE})
endif()
list(JOIN tested_flags " " tested_flags)

# Only the sanitizers, whose own runtimes expect it, bring the shared C++
# runtime whatever the setting (cmake/startup.cmake).
set(tested_runtime_inside 0)
if(STATIC_CXX_RUNTIME AND SANITIZE STREQUAL "")
    set(tested_runtime_inside 1)
endif()

# The project's hardening flags, of every compile and of each link.
list(JOIN HARDENING_COMPILE_FLAGS " " hardening_compile)
list(JOIN HARDENING_LINK_FLAGS " " hardening_link)

get_property(tested_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(tested_multi_config)
    set(TESTED_BUILD_FILE "${PROJECT_BINARY_DIR}/tested-build-$<CONFIG>.txt")
else()
    set(TESTED_BUILD_FILE "${PROJECT_BINARY_DIR}/tested-build.txt")
endif()
file(GENERATE OUTPUT "${TESTED_BUILD_FILE}" CONTENT "\
recip=$<TARGET_FILE:recip>
largest=$<TARGET_FILE:largest>
largest_object=$<TARGET_FILE_DIR:largest>/largest.o
linked_object=$<TARGET_OBJECTS:largest_object>
emulator=${tested_emulator}
time_factor=${tested_time_factor}
cxx=${CMAKE_CXX_COMPILER}
link_flags=${tested_flags}
library=${tested_library}
runtime_inside=${tested_runtime_inside}
hardened=$<BOOL:${HARDENING}>
hardening_compile=${hardening_compile}
hardening_link=${hardening_link}
nm=${CMAKE_NM}
readelf=${CMAKE_READELF}
build=${PROJECT_BINARY_DIR}
config=$<CONFIG>
")
