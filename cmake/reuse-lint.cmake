# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# cmake -DREUSE=... -DGIT=... -DSOURCE=... -DWORK=... -P reuse-lint.cmake:
# copies the files that git tracks in SOURCE, as they are in the work tree,
# into WORK and runs `reuse lint` there.

cmake_minimum_required(VERSION 3.25)

execute_process(
    COMMAND ${GIT} -C ${SOURCE} ls-files
    OUTPUT_VARIABLE listing
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" tracked "${listing}")
file(REMOVE_RECURSE ${WORK})
foreach(file IN LISTS tracked)
    # A tracked file deleted from the work tree is no longer the project's.
    if(EXISTS ${SOURCE}/${file} AND NOT IS_DIRECTORY ${SOURCE}/${file})
        get_filename_component(folder ${WORK}/${file} DIRECTORY)
        file(COPY ${SOURCE}/${file} DESTINATION ${folder})
    endif()
endforeach()
execute_process(COMMAND ${REUSE} --root ${WORK} lint COMMAND_ERROR_IS_FATAL ANY)
