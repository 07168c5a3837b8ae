# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# `cpack -G DEB` in the build folder packages what `cmake --install` puts
# in place, under /usr, with the copyright file and changelog that Debian
# asks of every package.
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_CONTACT "recip-largest developers <recip-largest@example.org>"
    CACHE STRING "Maintainer named in the packages")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "two small console programs: a rational number's inverse, the largest of three")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
recip asks, in Spanish, for the numerator and the denominator of a rational
number and prints its inverse, the two values exchanged. largest reads three
integers and prints the largest on a line of its own. Both read only
standard input and write only standard output. The package also holds
largest.o, the compiled and unlinked translation unit of largest, and a
manual page for each program.]=])
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# debian-depends.cmake names the Debian architecture that this compiler
# builds for.
set(CPACK_PROJECT_CXX_COMPILER ${CMAKE_CXX_COMPILER})
# Cross-built, the C library that the programs are linked with is the
# cross compiler's, where dpkg-shlibdeps does not look by itself.
set(CPACK_PROJECT_LIBRARY_DIR "")
if(CMAKE_CROSSCOMPILING)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libc.so.6
        OUTPUT_VARIABLE c_library OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(CPACK_PROJECT_LIBRARY_DIR ${c_library} DIRECTORY)
    file(REAL_PATH ${CPACK_PROJECT_LIBRARY_DIR} CPACK_PROJECT_LIBRARY_DIR)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Like a distribution's own packages: the programs without their symbol
# tables.  largest.o is installed as a plain file and keeps its own.
set(CPACK_STRIP_FILES ON)

# Packed relative relocations need a newer loader than any symbol shows
# (debian-depends.cmake).
set(CPACK_PROJECT_LIBC_VERSION "")
if(LINKER_TAKES_DT_RELR)
    set(CPACK_PROJECT_LIBC_VERSION 2.36)
endif()

# Made as the package is built: the copyright file comes from the licence's
# text and the changelog from NEWS, so that neither can drift from its
# source.
set(CPACK_PROJECT_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_COPYRIGHT "2026 The recip-largest developers")
set(CPACK_GZIP_COMMAND ${GZIP_COMMAND})
set(CPACK_PRE_BUILD_SCRIPTS
    ${CMAKE_CURRENT_LIST_DIR}/debian-docs.cmake
    ${CMAKE_CURRENT_LIST_DIR}/debian-depends.cmake)

# Values reach cpack as they are written here, regular expressions included.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
