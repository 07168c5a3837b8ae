# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# A canary: a check of the project's files run on a known-bad input, which
# it must reject.  .ci/CMakeLists.txt makes each a test.
#   cmake [-DMAKE=KIND -DWORK=FOLDER ...] -P .ci/canaries.cmake -- CHECK [ARGUMENT...]
# first makes the bad input of KIND afresh in FOLDER, where one is named,
# then runs CHECK, and shows what it said only where it failed, then exits
# 0; a check that passes fails this, without a word of what it said.  The
# test asks, with PASS_REGULAR_EXPRESSION, for the check's own message,
# which can then only come from a check that failed: one that fails for
# another reason proves nothing.  CTest alone cannot ask for both, as a
# test with PASS_REGULAR_EXPRESSION passes on its output whatever its exit
# status; this script's own errors match the test's
# FAIL_REGULAR_EXPRESSION, which fails it then.  MAKE=hardening-flags walks the plain build's
# compiles instead, rejecting each bad copy itself, and runs no CHECK.
cmake_minimum_required(VERSION 3.25)

function(fail)
    string(JOIN "" text ${ARGN})
    message(FATAL_ERROR "${text}")
endfunction()

# rejects(COMMAND CHECK [ARGUMENT...] [MESSAGES REGEX...]): CHECK must
# fail, and say each REGEX as it does.
function(rejects)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "COMMAND;MESSAGES")
    # Nothing to read: a check that reads its input from a terminal where
    # it is given no file would wait for ever.
    execute_process(COMMAND ${arg_COMMAND} INPUT_FILE /dev/null
        RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(status STREQUAL "0")
        fail("The check passed what it must reject.")
    endif()
    foreach(message IN LISTS arg_MESSAGES)
        if(NOT said MATCHES "${message}")
            fail("The check failed (${status}), but did not say /${message}/:\n${said}")
        endif()
    endforeach()
    message("The check failed (${status}), saying:\n${said}")
endfunction()

# notes: the release's documents copied from SOURCE, with MATCH replaced
# by REPLACE in FILE, which must change.
function(make_notes)
    foreach(file IN ITEMS CMakeLists.txt NEWS debian/changelog debian/copyright LICENSES/MIT.txt)
        get_filename_component(folder ${WORK}/${file} DIRECTORY)
        file(COPY ${SOURCE}/${file} DESTINATION ${folder})
    endforeach()
    file(READ ${WORK}/${FILE} text)
    string(REGEX REPLACE "${MATCH}" "${REPLACE}" spoilt "${text}")
    if(spoilt STREQUAL text)
        fail("/${MATCH}/ is nowhere in ${FILE}: the canary changes nothing")
    endif()
    file(WRITE ${WORK}/${FILE} "${spoilt}")
endfunction()

# bench: a build folder for bench/run with BUILD's programs and yardsticks
# but one part, as KIND says: a C yardstick of largest's that answers
# otherwise (yardstick), or programs that answer alike at many times the
# cost of awk (costly), compiled by CC.
function(make_bench)
    foreach(file IN ITEMS recip/recip largest/largest bench/recip_c bench/largest_c)
        get_filename_component(folder ${WORK}/${file} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        file(CREATE_LINK ${BUILD}/${file} ${WORK}/${file} SYMBOLIC)
    endforeach()
    if(KIND STREQUAL "yardstick")
        file(REMOVE ${WORK}/bench/largest_c)
        file(WRITE ${WORK}/bench/largest_c "#!/bin/sh\necho 4\n")
        file(CHMOD ${WORK}/bench/largest_c PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
        return()
    elseif(NOT KIND STREQUAL "costly")
        fail("No bench canary ${KIND}")
    endif()
    # Both of bench/run's inputs for each program have one answer: the
    # program's own, which the costly one writes after a million
    # additions, some twenty times what awk costs to start.
    foreach(job IN ITEMS "recip|3 4" "largest|1 2 3")
        string(REPLACE "|" ";" job ${job})
        list(GET job 0 name)
        list(GET job 1 input)
        file(WRITE ${WORK}/${name}.in "${input}\n")
        execute_process(COMMAND ${BUILD}/${name}/${name}
            INPUT_FILE ${WORK}/${name}.in OUTPUT_FILE ${WORK}/${name}.out COMMAND_ERROR_IS_FATAL ANY)
        file(READ ${WORK}/${name}.out answer HEX)
        string(REGEX REPLACE "(..)" "\\\\x\\1" answer "${answer}")
        file(WRITE ${WORK}/${name}.c
            "#include <unistd.h>\n"
            "int main(void) {\n"
            "    volatile unsigned long sum = 0;\n"
            "    for (unsigned long i = 0; i < 1000000; i++) sum += i;\n"
            "    static const char answer[] = \"${answer}\";\n"
            "    return write(1, answer, sizeof answer - 1) < 0;\n"
            "}\n")
        file(REMOVE ${WORK}/${name}/${name})
        execute_process(COMMAND ${CC} -O2 -o ${WORK}/${name}/${name} ${WORK}/${name}.c
            COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endfunction()

# unlicensed: a clone of SOURCE's commit with a file that states no
# copyright and no licence.
function(make_unlicensed)
    execute_process(COMMAND ${GIT} clone --quiet --no-local ${SOURCE} ${WORK} COMMAND_ERROR_IS_FATAL ANY)
    file(WRITE ${WORK}/notes.txt "no copyright, no licence\n")
endfunction()

# hardening-flags: tests/hardening_flags.cmake (CHECK) on copies of the
# plain build's compile_commands.json (PLAIN), each with one fault: FLAG
# taken out of one compile's command, for each compile in turn but
# bench/'s yardsticks, or the compile of LEFT_OUT left out.  The compiles
# are walked here, apart from the check's own walk, so that a check that
# skips one fails.
function(make_hardening_flags)
    file(READ ${PLAIN}/compile_commands.json json)
    string(JSON count LENGTH "${json}")
    set(spoilt 0)
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(index RANGE ${last})
            string(JSON file GET "${json}" ${index} file)
            get_filename_component(name ${file} NAME)
            if(file MATCHES "/bench/[^/]*$")
                continue()
            endif()
            if(DEFINED LEFT_OUT)
                if(NOT name STREQUAL LEFT_OUT)
                    continue()
                endif()
                string(JSON copy REMOVE "${json}" ${index})
                set(fault "the compile of ${name} left out")
                # CMake folds its messages at blanks.
                set(message "compiles[ \n]+no[ \n]+${name}")
            else()
                string(JSON command GET "${json}" ${index} command)
                string(REPLACE " ${FLAG} " " " command_without " ${command} ")
                if(command_without STREQUAL " ${command} ")
                    fail("${PLAIN} compiles ${name} without ${FLAG} already")
                endif()
                string(STRIP "${command_without}" command_without)
                # Back into a JSON string.
                string(REPLACE "\\" "\\\\" command_without "${command_without}")
                string(REPLACE "\"" "\\\"" command_without "${command_without}")
                string(JSON copy SET "${json}" ${index} command "\"${command_without}\"")
                set(fault "the compile of ${name} without ${FLAG}")
                set(message "compiles[ \n]+${name}[ \n]+without[ \n]+${FLAG}")
            endif()
            set(folder ${WORK}/${index})
            file(MAKE_DIRECTORY ${folder})
            file(WRITE ${folder}/compile_commands.json "${copy}")
            file(GLOB tested ${PLAIN}/tested-build*.txt)
            file(COPY ${tested} DESTINATION ${folder})
            message("${folder}: ${fault}")
            rejects(COMMAND ${CMAKE_COMMAND} -DBUILD=${folder} -P ${CHECK} MESSAGES "${message}")
            math(EXPR spoilt "${spoilt} + 1")
        endforeach()
    endif()
    if(DEFINED LEFT_OUT)
        if(NOT spoilt EQUAL 1)
            fail("${PLAIN} compiles ${LEFT_OUT} ${spoilt} times, not once")
        endif()
    elseif(spoilt LESS 2)
        fail("${PLAIN} compiles too little to spoil: ${spoilt} compiles")
    endif()
endfunction()

# misspelt-setting: a copy in WORK of the files that git tracks in SOURCE,
# in which FILE ends with a configure that misspells STATIC_CXX_RUNTIME.
function(make_misspelt_setting)
    execute_process(COMMAND ${GIT} ls-files WORKING_DIRECTORY ${SOURCE}
        OUTPUT_VARIABLE files COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "\n$" "" files "${files}")
    string(REPLACE "\n" ";" files "${files}")
    foreach(file IN LISTS files)
        get_filename_component(folder ${WORK}/${file} DIRECTORY)
        file(COPY ${SOURCE}/${file} DESTINATION ${folder})
    endforeach()
    if(NOT EXISTS ${WORK}/${FILE})
        fail("git tracks no ${FILE} in ${SOURCE}")
    endif()
    file(APPEND ${WORK}/${FILE} "cmake -S . -B build -DSTATIC_CXX_RUNTME=OFF\n")
endfunction()

# labels: a copy of the presets file PRESETS whose test preset PRESET
# runs only the labels that LEFT, a regular expression, matches, in place
# of its own filter.
function(make_labels)
    file(READ ${PRESETS} json)
    string(JSON count LENGTH "${json}" testPresets)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON name GET "${json}" testPresets ${index} name)
        if(name STREQUAL PRESET)
            string(JSON json SET "${json}" testPresets ${index} filter
                "{ \"include\": { \"label\": \"${LEFT}\" } }")
            file(WRITE ${WORK}/CMakePresets.json "${json}")
            return()
        endif()
    endforeach()
    fail("No test preset ${PRESET} in ${PRESETS}")
endfunction()

# presets: a copy of the presets file PRESETS with one fault, as FAULT
# says: the configure preset PRESET inherits nothing (inherits_nothing),
# or inherits ci-base alone (inherits_ci_base), or sets
# CMAKE_COMPILE_WARNING_AS_ERROR to ON (sets_the_variable) or to OFF
# (sets_off), or takes MEMCHECK from the environment's CI (reads_ci), or
# the file includes another (include_a_file).
function(make_presets)
    file(READ ${PRESETS} json)
    string(JSON count LENGTH "${json}" configurePresets)
    math(EXPR last "${count} - 1")
    set(at "")
    foreach(index RANGE ${last})
        string(JSON name GET "${json}" configurePresets ${index} name)
        if(name STREQUAL PRESET)
            set(at ${index})
        endif()
    endforeach()
    if(at STREQUAL "" AND NOT FAULT STREQUAL "include_a_file")
        fail("${PRESETS} has no configure preset ${PRESET}")
    endif()
    set(spoilt "${json}")
    if(FAULT STREQUAL "inherits_nothing")
        string(JSON spoilt REMOVE "${json}" configurePresets ${at} inherits)
    elseif(FAULT STREQUAL "inherits_ci_base")
        string(JSON spoilt SET "${json}" configurePresets ${at} inherits [["ci-base"]])
    elseif(FAULT MATCHES "^(sets_the_variable|sets_off|reads_ci)$")
        set(setting CMAKE_COMPILE_WARNING_AS_ERROR)
        set(value [["ON"]])
        if(FAULT STREQUAL "sets_off")
            set(value [["OFF"]])
        elseif(FAULT STREQUAL "reads_ci")
            set(setting MEMCHECK)
            set(value [["$env{CI}"]])
        endif()
        string(JSON variables ERROR_VARIABLE none GET "${json}" configurePresets ${at} cacheVariables)
        if(none)
            set(variables "{}")
        endif()
        string(JSON variables SET "${variables}" ${setting} "${value}")
        string(JSON spoilt SET "${json}" configurePresets ${at} cacheVariables "${variables}")
    elseif(FAULT STREQUAL "include_a_file")
        string(JSON spoilt SET "${json}" include [=[["more-presets.json"]]=])
    else()
        fail("No fault ${FAULT} of the presets")
    endif()
    string(JSON same EQUAL "${json}" "${spoilt}")
    if(same)
        fail("The fault ${FAULT} of ${PRESET} changes nothing in ${PRESETS}")
    endif()
    file(WRITE ${WORK}/CMakePresets.json "${spoilt}")
endfunction()

if(DEFINED MAKE)
    file(REMOVE_RECURSE ${WORK})
    file(MAKE_DIRECTORY ${WORK})
    string(REPLACE "-" "_" maker "make_${MAKE}")
    cmake_language(CALL ${maker})
endif()

# The words after --, each with the semicolons it holds, such as a shell
# script's, at which a CMake list would split it.
set(check "")
set(after_dashes FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last})
    set(word "${CMAKE_ARGV${index}}")
    if(after_dashes)
        string(REPLACE ";" "\\;" word "${word}")
        list(APPEND check "${word}")
    elseif(word STREQUAL "--")
        set(after_dashes TRUE)
    endif()
endforeach()
if(check)
    rejects(COMMAND ${check})
elseif(NOT MAKE STREQUAL "hardening-flags")
    fail("Name the check to run after --")
endif()
