# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# One step of the install tests' fixture, in the judged build's folder
# below ROOT (install_folder.cmake), as a user does it: the build that
# TESTED_BUILD names, or else the one whose file DEFAULT names.
#   cmake -DSTEP=clear|prepare|run|again|uninstall|remove -DROOT=DIR -DDEFAULT=FILE -P install_build.cmake
# clear and remove take the folder away, prepare makes bin/ and share/man/
# in it as most systems have them, run and again install, and uninstall
# takes away what they installed.
set(install_folder_root "${ROOT}")
set(install_folder_default "${DEFAULT}")
include(${CMAKE_CURRENT_LIST_DIR}/install_folder.cmake)
set(prefix "${install_folder}")
if(STEP MATCHES "^(clear|remove)$")
    file(REMOVE_RECURSE "${prefix}")
    return()
elseif(STEP STREQUAL "prepare")
    file(MAKE_DIRECTORY "${prefix}/bin" "${prefix}/share/man")
    return()
elseif(NOT STEP MATCHES "^(run|again|uninstall)$")
    message(FATAL_ERROR "no such step: ${STEP}")
endif()
set(file "$ENV{TESTED_BUILD}")
if(file STREQUAL "")
    set(file "${DEFAULT}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/tested_build.cmake)
tested_build_read("${file}" tested)
if(NOT DEFINED tested_build)
    message(FATAL_ERROR "${file} names no build folder")
endif()
if(STEP STREQUAL "uninstall")
    set(command ${CMAKE_COMMAND} -DPREFIX=${prefix} -P ${tested_build}/uninstall.cmake)
else()
    set(command ${CMAKE_COMMAND} --install ${tested_build} --prefix ${prefix})
    if(NOT tested_config STREQUAL "")
        list(APPEND command --config ${tested_config})
    endif()
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${command} failed: ${status}")
endif()
