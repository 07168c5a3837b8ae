# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# A copy of the sources, built in WORK the way a distributor builds it
# (prefix /usr, installed into a DESTDIR), then built again after a change
# to largest.cpp, the way a developer does.  Run with cmake -P, given
# SOURCE, WORK, GENERATOR and CXX.

function(run)
    execute_process(COMMAND ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

file(REMOVE_RECURSE ${WORK})
# Writable whatever the sources are, such as an unpacked release.
file(COPY ${SOURCE}/ DESTINATION ${WORK}/source NO_SOURCE_PERMISSIONS
    PATTERN .git EXCLUDE
    PATTERN build EXCLUDE)

set(build ${WORK}/build)
run(${CMAKE_COMMAND} -S ${WORK}/source -B ${build} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF)
run(${CMAKE_COMMAND} --build ${build})
run(${CMAKE_COMMAND} -E env DESTDIR=${WORK}/root ${CMAKE_COMMAND} --install ${build})

# Where the manual page says it is, even though GNUInstallDirs gives /usr a
# multiarch library folder.
set(installed ${WORK}/root/usr/lib/recip-largest/largest.o)
if(NOT EXISTS ${installed})
    message(FATAL_ERROR "largest.o is not installed as ${installed}")
endif()

file(APPEND ${WORK}/source/largest/largest.cpp "\nint rebuilt_mark() { return 1; }\n")
run(${CMAKE_COMMAND} --build ${build})
file(STRINGS ${build}/largest/largest.o marks REGEX rebuilt_mark)
if(NOT marks)
    message(FATAL_ERROR "${build}/largest/largest.o is not rebuilt from the changed largest.cpp")
endif()
