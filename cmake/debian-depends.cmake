# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Run by cpack before it builds the Debian package: Architecture names the
# Debian architecture that the compiler builds for, which is the build
# machine's only where the build is not a cross build, and Depends names
# the shared libraries that dpkg-shlibdeps reads off the programs, and the
# C library once, at the highest version that any need asks.  Packed
# relative relocations (DT_RELR) need the loader of glibc 2.36, and that
# need comes with no symbol for dpkg-shlibdeps to see; CPack's own call of
# it would name libc6 twice.  The tools (Debian package dpkg-dev) are
# looked for here, so that installing them needs no new configure.

cmake_policy(VERSION 3.25)

if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

find_program(DPKG_ARCHITECTURE_COMMAND dpkg-architecture)
find_program(DPKG_SHLIBDEPS_COMMAND dpkg-shlibdeps)
if(DPKG_ARCHITECTURE_COMMAND)
    execute_process(COMMAND ${CPACK_PROJECT_CXX_COMPILER} -dumpmachine
        OUTPUT_VARIABLE gnu_type OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${DPKG_ARCHITECTURE_COMMAND} -f -t ${gnu_type} -qDEB_HOST_ARCH
        OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET)
elseif(CPACK_PROJECT_LIBRARY_DIR)  # cross-built
    message(WARNING "dpkg-architecture not found (Debian package dpkg-dev): "
                    "the package names this machine's architecture, not the cross compiler's")
endif()
if(NOT DPKG_SHLIBDEPS_COMMAND)
    message(WARNING "dpkg-shlibdeps not found (Debian package dpkg-dev): "
                    "Depends lacks the shared libraries that the programs link with")
endif()

set(relations "")
if(DPKG_SHLIBDEPS_COMMAND)
    # It wants a debian/control in its working folder, and reads nothing
    # of it that matters here; it warns that the programs lie outside a
    # package's folder, as they do.
    set(work ${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps)
    file(MAKE_DIRECTORY ${work}/debian)
    file(TOUCH ${work}/debian/control)
    file(GLOB programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*)
    # For the package's own architecture, a cross build's included.
    set(arch "")
    if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
        set(arch DEB_HOST_ARCH=${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
    endif()
    set(library_dir "")
    if(CPACK_PROJECT_LIBRARY_DIR)
        set(library_dir -l${CPACK_PROJECT_LIBRARY_DIR})
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env ${arch}
            ${DPKG_SHLIBDEPS_COMMAND} ${library_dir} -O ${programs}
        WORKING_DIRECTORY ${work}
        OUTPUT_VARIABLE substitution OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_VARIABLE complaints
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-shlibdeps failed on ${programs}:\n${complaints}")
    endif()
    string(REGEX REPLACE "^shlibs:Depends=" "" substitution "${substitution}")
    # A cross compiler's C library names its package with the architecture
    # (libc6:arm64), which is the package's own.
    if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
        string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "" substitution "${substitution}")
    endif()
    string(REGEX REPLACE " *, *" ";" relations "${substitution}")
endif()

set(libc_named NO)
set(libc_version "${CPACK_PROJECT_LIBC_VERSION}")
set(depends "")
foreach(relation IN LISTS relations)
    if(relation MATCHES "^libc6( \\(>= ([^)]+)\\))?$")
        set(libc_named YES)
        if(CMAKE_MATCH_2 VERSION_GREATER libc_version)
            set(libc_version ${CMAKE_MATCH_2})
        endif()
    else()
        list(APPEND depends "${relation}")
    endif()
endforeach()
if(NOT libc_version STREQUAL "")
    list(PREPEND depends "libc6 (>= ${libc_version})")
elseif(libc_named)
    list(PREPEND depends libc6)
endif()

list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
