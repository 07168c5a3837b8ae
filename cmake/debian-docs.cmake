# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Run by cpack before it builds the Debian package: adds the two files that
# Debian asks of every package to its doc folder.
#  - copyright, in Debian's machine-readable format, with the licence's
#    text from LICENSES/MIT.txt, which Debian names Expat;
#  - changelog.gz, the entry of NEWS for this version in Debian's changelog
#    format.  The version has no Debian revision (the project packages
#    itself), so the changelog is a native package's.

cmake_policy(VERSION 3.25)

if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

set(name ${CPACK_PACKAGE_NAME})
set(version ${CPACK_PACKAGE_VERSION})
set(doc ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/doc/${name})
file(MAKE_DIRECTORY ${doc})

# copyright: the licence from its permission notice on, as the
# " "-indented, " ."-separated paragraphs of a License field.
file(READ ${CPACK_PROJECT_SOURCE_DIR}/LICENSES/MIT.txt licence)
string(FIND "${licence}" "Permission is hereby granted" start)
if(start LESS 0)
    message(FATAL_ERROR "LICENSES/MIT.txt holds no MIT permission notice")
endif()
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
string(REGEX REPLACE "\n\n+" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence " ${licence}")
file(WRITE ${doc}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${name}
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}

Files: *
Copyright: ${CPACK_PROJECT_COPYRIGHT}
License: Expat

License: Expat
${licence}\n")

# changelog: NEWS's heading for this version gives the date, and each
# paragraph under it, without the subheadings, becomes one item.
file(READ ${CPACK_PROJECT_SOURCE_DIR}/NEWS news)
string(REPLACE "." "\\." version_regex "${version}")
if(NOT news MATCHES "\n\\* [^\n]* release ${version_regex} \\(([0-9-]+)\\)[^\n]*\n(.*)")
    message(FATAL_ERROR "NEWS has no entry for release ${version}")
endif()
set(date ${CMAKE_MATCH_1})
set(entry "${CMAKE_MATCH_2}")
# The entry ends at the next release's heading or at the end of NEWS.
string(REGEX REPLACE "\n\\* .*" "" entry "${entry}")
string(REGEX REPLACE "(^|\n)\\*\\*[^\n]*" "" entry "${entry}")
string(STRIP "${entry}" entry)
string(REGEX REPLACE "\n  " "\n    " entry "    ${entry}")
string(REGEX REPLACE "(^|\n)\n+    " "\\1  * " entry "\n${entry}")
execute_process(COMMAND date -u -R -d ${date}
    OUTPUT_VARIABLE rfc_date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${doc}/changelog
"${name} (${version}) unstable; urgency=medium

${entry}

 -- ${CPACK_PACKAGE_CONTACT}  ${rfc_date}
")
execute_process(COMMAND ${CPACK_GZIP_COMMAND} -9nf ${doc}/changelog COMMAND_ERROR_IS_FATAL ANY)

file(CHMOD ${doc} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD ${doc}/copyright ${doc}/changelog.gz PERMISSIONS OWNER_READ OWNER_WRITE
    GROUP_READ WORLD_READ)
