# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# How the programs and their manual pages are installed, by `cmake --install`
# and so also into the Debian package, which debhelper installs with DESTDIR.

# The folders under the prefix that the install puts files in.  largest.o
# goes in a private folder of the project's under lib/ itself, also under
# /usr: the multiarch form of CMAKE_INSTALL_LIBDIR would move it from where
# the man page says it is.
set(OBJECT_INSTALL_DIR lib/${PROJECT_NAME})
set(install_destinations ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${OBJECT_INSTALL_DIR})

# Each install records what it put under its prefix and the folders it
# made there, for build/uninstall.cmake to take away again.  The record is
# begun by the first of the install's rules and ended by the last, which
# is deferred to the end of the configure, after every folder's rules.
set(INSTALL_RECORDS ${PROJECT_BINARY_DIR}/install-records)
install(CODE "
    set(install_build_folder \"${PROJECT_BINARY_DIR}\")
    set(install_records \"${INSTALL_RECORDS}\")
    set(install_destinations \"${install_destinations}\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/install-record.cmake\")
    begin_install_record()")
cmake_language(DEFER CALL install CODE "end_install_record()")
configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake ${PROJECT_BINARY_DIR}/uninstall.cmake @ONLY)

# Manual pages are compressed the way Debian asks, with gzip -9n: no file
# name and no time stamp in the header, so that one page always gives the
# same bytes.  man finds them compressed wherever they are installed.
find_program(GZIP_COMMAND gzip REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/man-page.cmake)
# The pages are dated as NEWS dates this version's release, in its heading
# "* Noteworthy changes in release VERSION (YYYY-MM-DD)".
file(STRINGS ${PROJECT_SOURCE_DIR}/NEWS release_heading
    REGEX "^\\* .* release ${PROJECT_VERSION} \\([0-9-]+\\)" LIMIT_COUNT 1)
if(NOT release_heading MATCHES "\\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)")
    message(FATAL_ERROR "NEWS dates no release ${PROJECT_VERSION}: the manual pages take its day")
endif()
set(RELEASE_DATE ${CMAKE_MATCH_1})

# add_man_page(PAGE [VARIABLE=PATH...]): PAGE.in in the calling folder,
# filled in by fill_man_page, becomes PAGE in the build folder, and is
# installed as PAGE.gz in the section that PAGE's extension names.  A page
# that names where the install puts a file (PATH, below the prefix) is
# filled in again as it is installed, since `cmake --install --prefix DIR`
# may choose another prefix than the configure's.
function(add_man_page page)
    set(template ${CMAKE_CURRENT_SOURCE_DIR}/${page}.in)
    fill_man_page(${template} ${CMAKE_CURRENT_BINARY_DIR}/${page} ${CMAKE_INSTALL_PREFIX} ${ARGN})
    get_filename_component(section ${page} LAST_EXT)
    string(SUBSTRING ${section} 1 -1 section)
    # Made and removed again by the install, which may run as root: the
    # build folder keeps no file of root's.
    set(staged ${CMAKE_CURRENT_BINARY_DIR}/installing/${page})
    install(CODE "
        include([==[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/man-page.cmake]==])
        set(PROJECT_NAME [==[${PROJECT_NAME}]==])
        set(PROJECT_VERSION [==[${PROJECT_VERSION}]==])
        set(RELEASE_DATE [==[${RELEASE_DATE}]==])
        fill_man_page([==[${template}]==] [==[${staged}]==] \"\${CMAKE_INSTALL_PREFIX}\" ${ARGN})
        execute_process(COMMAND [==[${GZIP_COMMAND}]==] -9nf [==[${staged}]==] COMMAND_ERROR_IS_FATAL ANY)
        file(INSTALL [==[${staged}.gz]==]
            DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man${section}\")
        file(REMOVE_RECURSE [==[${CMAKE_CURRENT_BINARY_DIR}/installing]==])")
endfunction()
