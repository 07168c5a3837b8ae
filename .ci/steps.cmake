# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# CI's steps beyond the test command, each a test of CI's own build,
# labelled by its kind, so that CTest orders, times and reports them, and
# any one runs alone with what it needs, such as
#   ctest --test-dir build/ci -R '^cross$'
# workflow: the default build, which the tests judging other builds take
#           (fixture default_build), and every other workflow preset but
#           those of CI's own build, whose tests are this build's
# judge:    each build of the programs alone, judged by the default
#           build's tests (the test preset judge), with the builder's
#           tools, GNU's, speaking French, whose words the tests must not
#           read
# release:  the source release's distcheck
# root:     each throwaway Debian root (.ci/root, with the arguments that
#           .ci/packages gives it), and what runs in it
# Each step runs its own builds and tests as wide as the machine is
# (CTEST_PARALLEL_LEVEL, ninja's own), and CI runs more steps side by side
# than there are processors, as most wait much of their time on the
# network, the disk or one thread (configures, dpkg, lintian); they start
# before the quick tests (COST), the roots first.

cmake_host_system_information(RESULT processors QUERY NUMBER_OF_LOGICAL_CORES)
# A step takes minutes on a busy two-core machine; its limit, an hour,
# only stops one that hangs, well within CI's own.
set(step_timeout 3600)
# add_step(NAME LABEL COMMAND...): a step in the source folder.
function(add_step name label)
    add_test(NAME ${name} COMMAND ${ARGN} WORKING_DIRECTORY ${source})
    set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT ${step_timeout} COST 100
        ENVIRONMENT CTEST_PARALLEL_LEVEL=${processors})
endfunction()

# The test command's build, as a user or the test command left it.
add_step(default_build workflow bash -c
    [=[[[ -e build/default/CMakeCache.txt ]] || cmake --preset default && cmake --build --preset default]=])
set_tests_properties(default_build PROPERTIES FIXTURES_SETUP default_build)

# Every workflow preset, in CMakePresets.json's order, as each runs for a
# user; one without a test step builds the programs alone, and each of its
# builds is judged (tested-build.txt, or tested-build-CONFIG.txt for a
# build preset of one configuration), one at a time in a build folder,
# whose install the judge runs.
string(JSON workflows LENGTH "${json}" workflowPresets)
string(JSON builds LENGTH "${json}" buildPresets)
math(EXPR last_workflow "${workflows} - 1")
math(EXPR last_build "${builds} - 1")
foreach(index RANGE ${last_workflow})
    string(JSON workflow GET "${json}" workflowPresets ${index} name)
    string(JSON configure GET "${json}" workflowPresets ${index} steps 0 name)
    if(workflow STREQUAL "default" OR configure STREQUAL "ci")
        continue()
    endif()
    add_step(workflow.${workflow} workflow ${CMAKE_COMMAND} --workflow --preset ${workflow})
    string(JSON count LENGTH "${json}" workflowPresets ${index} steps)
    math(EXPR last_step "${count} - 1")
    set(judged "")
    set(tested)
    foreach(step RANGE 1 ${last_step})
        string(JSON type GET "${json}" workflowPresets ${index} steps ${step} type)
        string(JSON build GET "${json}" workflowPresets ${index} steps ${step} name)
        if(type STREQUAL "test")
            set(tested TRUE)
        elseif(type STREQUAL "build")
            foreach(build_index RANGE ${last_build})
                string(JSON name GET "${json}" buildPresets ${build_index} name)
                if(name STREQUAL build)
                    string(JSON config ERROR_VARIABLE none GET "${json}" buildPresets ${build_index} configuration)
                    if(none)
                        list(APPEND judged "${build}|tested-build.txt")
                    else()
                        list(APPEND judged "${build}|tested-build-${config}.txt")
                    endif()
                endif()
            endforeach()
        endif()
    endforeach()
    if(tested)
        continue()
    endif()
    set_tests_properties(workflow.${workflow} PROPERTIES FIXTURES_SETUP ${workflow}_programs)
    foreach(entry IN LISTS judged)
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 build)
        list(GET entry 1 file)
        add_step(judge.${build} judge ${CMAKE_CTEST_COMMAND} --preset judge)
        set_tests_properties(judge.${build} PROPERTIES
            FIXTURES_REQUIRED "default_build;${workflow}_programs"
            RESOURCE_LOCK build/${configure})
        set_property(TEST judge.${build} APPEND PROPERTY ENVIRONMENT
            TESTED_BUILD=${source}/build/${configure}/${file} LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 LANGUAGE=fr)
    endforeach()
endforeach()

# The switches preset's HARDENING took effect: no compile or link of
# build/switches was given one of the project's hardening flags, as this
# build names them (cmake/hardening.cmake).  The canary is the same
# command on build/default, which is hardened.  (No semicolon in a
# command: CMake would split it there.)
set(unhardened bash -c [=[
    build=$1
    shift
    if [[ ! -e $build/build.ninja ]]
    then
        echo "$build has no build.ninja"
        exit 2
    fi
    if tr -s ' \t' '\n\n' <"$build/build.ninja" | sort -u | grep -xF -f <(printf '%s\n' "$@")
    then
        echo "$build was built with the project's hardening"
        exit 1
    fi]=] unhardened)
add_step(unhardened.switches judge ${unhardened} build/switches
    ${HARDENING_COMPILE_FLAGS} ${HARDENING_LINK_FLAGS})
set_tests_properties(unhardened.switches PROPERTIES FIXTURES_REQUIRED switches_programs)
add_step(unhardened.canary.default judge ${unhardened} build/default
    ${HARDENING_COMPILE_FLAGS} ${HARDENING_LINK_FLAGS})
set_tests_properties(unhardened.canary.default PROPERTIES
    FIXTURES_REQUIRED default_build PASS_REGULAR_EXPRESSION "build/default was built with the project's hardening")

add_step(distcheck release ${source}/.ci/distcheck)
set_tests_properties(distcheck PROPERTIES FIXTURES_REQUIRED default_build)

# Each root is made once, as the fixture root_NAME, before the steps that
# run in it; .ci/root keeps it for the next run.
set(in_root bash -c [[
    arguments=$(.ci/packages "$1") || exit
    mapfile -t arguments <<<"$arguments"
    exec .ci/root "${arguments[@]}" -- ${2:+"$2"}]] in_root)
foreach(root IN ITEMS newcomer builder unstable)
    add_step(root.${root} root ${in_root} ${root})
    set_tests_properties(root.${root} PROPERTIES FIXTURES_SETUP root_${root} COST 200)
endforeach()
# add_in_root(NAME ROOT COMMAND): COMMAND, one bash command line, in ROOT.
function(add_in_root name root command)
    add_step(${name} root ${in_root} ${root} "${command}")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED root_${root})
endfunction()
# README.md's, INSTALL's and HACKING's commands, as a new user with sudo.
add_in_root(newcomer newcomer .ci/newcomer)
# The Debian package built by dpkg-buildpackage, natively and for arm64,
# checked by blhc, autopkgtest and lintian; a distributor's own debian/
# built with every test; the package built and checked in Debian
# unstable, where uploads go.
add_in_root(debhelper builder .ci/debhelper)
add_in_root(distributor builder .ci/distributor)
add_in_root(unstable unstable ".ci/debhelper --native-only")
# Every architecture of cmake/toolchains/ cross-built with Debian's cross
# compilers, judged under qemu-user by the default build's tests.
execute_process(COMMAND ${source}/.ci/packages cross OUTPUT_VARIABLE architectures COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" " " architectures "${architectures}")
add_in_root(cross builder "REQUIRE_EVERY_TOOL=true .ci/cross ${architectures}")
set_tests_properties(cross PROPERTIES FIXTURES_REQUIRED "root_builder;default_build")
