# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# The dist target makes the source release, NAME-VERSION.tar.gz in the
# build folder, with git archive: the files of the commit checked out
# (HEAD), under NAME-VERSION/, and nothing uncommitted.  git dates every
# entry with the commit's time and gzip -9n writes no name or time of its
# own, so every clone of the same commit gives the same bytes.
set(dist_name ${PROJECT_NAME}-${PROJECT_VERSION})
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    add_custom_target(dist
        COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR}
            -c "tar.tar.gz.command=gzip -9n"
            archive --format=tar.gz --prefix=${dist_name}/
            --output=${PROJECT_BINARY_DIR}/${dist_name}.tar.gz HEAD
        COMMENT "Making ${dist_name}.tar.gz of the commit checked out"
        VERBATIM)
else()
    # An unpacked release is no checkout, though it may lie inside someone
    # else's, whose commit git would then pack.
    add_custom_target(dist
        COMMAND ${CMAKE_COMMAND} -E echo
            "dist needs git (Debian package git) and a git checkout of ${PROJECT_NAME}"
        COMMAND ${CMAKE_COMMAND} -E false
        VERBATIM)
endif()
