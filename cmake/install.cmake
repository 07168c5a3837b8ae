# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# How the programs and their manual pages are installed, by `cmake --install`
# and so also into the Debian package.

# install_program(TARGET): into bin/.  A stripped install (`--strip`, and
# the package) also drops .comment, the compilers' notes of their own
# versions, which strip(1) keeps, as a distribution's stripped programs do.
function(install_program target)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>")
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(
                COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment \"${installed}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endfunction()

# Manual pages are compressed the way Debian asks, with gzip -9n: no file
# name and no time stamp in the header, so that one page always gives the
# same bytes.  man finds them compressed wherever they are installed.
find_program(GZIP_COMMAND gzip REQUIRED)

# add_man_page(PAGE): PAGE.in in the calling folder, with the project's name
# and version filled in, becomes PAGE in the build folder and is installed
# as PAGE.gz in the section that PAGE's extension names.
function(add_man_page page)
    set(page_file ${CMAKE_CURRENT_BINARY_DIR}/${page})
    configure_file(${page}.in ${page_file} @ONLY)
    add_custom_command(
        OUTPUT ${page_file}.gz
        COMMAND ${GZIP_COMMAND} -9nkf ${page_file}
        DEPENDS ${page_file}
        COMMENT "Compressing ${page}"
        VERBATIM)
    string(MAKE_C_IDENTIFIER "man_${page}" target)
    add_custom_target(${target} ALL DEPENDS ${page_file}.gz)
    get_filename_component(section ${page} LAST_EXT)
    string(SUBSTRING ${section} 1 -1 section)
    install(FILES ${page_file}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
