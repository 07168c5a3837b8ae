# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Makes the source release with git archive: the files of the commit
# checked out (HEAD) in the checkout SOURCE, nothing uncommitted, as
# OUTPUT/NAME-VERSION.tar.gz under NAME-VERSION/.  git dates every entry
# with the commit's time and gzip -9n writes no name or time of its own,
# so every clone of the same commit gives the same bytes.
# Only the commit that the release's annotated tag vVERSION names makes
# NAME-VERSION.tar.gz.  Any other commit is a snapshot, named as git
# describe names it from that tag, NAME-VERSION-N-gHASH (N commits after
# the tag), or NAME-VERSION-gHASH where the tag is not among the commit's
# ancestors: a snapshot can never pass for the release.
# Run by the dist target: cmake -DSOURCE=... -DOUTPUT=... -DNAME=...
# -DVERSION=... -P make-dist.cmake

find_program(GIT_COMMAND git)
if(NOT GIT_COMMAND)
    message(FATAL_ERROR "dist needs git: install it (Debian package git, apt-get install git), "
                        "then make the dist target again")
endif()

function(git output)
    execute_process(COMMAND ${GIT_COMMAND} -C ${SOURCE} ${ARGN}
        OUTPUT_VARIABLE out OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
        RESULT_VARIABLE status)
    set(${output} "${out}" PARENT_SCOPE)
    set(${output}_status "${status}" PARENT_SCOPE)
endfunction()

# An unpacked release is no checkout, though it may lie inside someone
# else's, whose commit git would then pack.
git(top rev-parse --show-toplevel)
file(REAL_PATH ${SOURCE} source)
if(top_status OR NOT top STREQUAL source)
    message(FATAL_ERROR "dist packs a commit of a git checkout of ${NAME}, and ${SOURCE} is "
                        "none (an unpacked release is not): make it in a clone")
endif()

# Hashes of twelve digits, whatever the clone's number of objects.
git(described describe --match v${VERSION} --abbrev=12 HEAD)
git(hash rev-parse --short=12 HEAD)
if(NOT described_status AND described STREQUAL "v${VERSION}")
    set(dist_name ${NAME}-${VERSION})
elseif(NOT described_status)
    string(REGEX REPLACE "^v" "" described "${described}")
    set(dist_name ${NAME}-${described})
else()
    set(dist_name ${NAME}-${VERSION}-g${hash})
endif()

set(tarball ${OUTPUT}/${dist_name}.tar.gz)
execute_process(
    COMMAND ${GIT_COMMAND} -C ${SOURCE} -c "tar.tar.gz.command=gzip -9n"
        archive --format=tar.gz --prefix=${dist_name}/ --output=${tarball} HEAD
    COMMAND_ERROR_IS_FATAL ANY)
if(dist_name STREQUAL "${NAME}-${VERSION}")
    message(STATUS "Made ${tarball}: the release, from its tag v${VERSION}")
else()
    message(STATUS "Made ${tarball}: a snapshot, not the release, which only the commit "
                   "tagged v${VERSION} makes")
endif()
