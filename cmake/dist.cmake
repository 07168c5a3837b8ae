# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# The dist target makes the source release in the build folder with git
# archive (cmake/make-dist.cmake), looking for git each time it runs, so
# that git installed after the configure is found.
add_custom_target(dist
    COMMAND ${CMAKE_COMMAND}
        -DSOURCE=${PROJECT_SOURCE_DIR} -DOUTPUT=${PROJECT_BINARY_DIR}
        -DNAME=${PROJECT_NAME} -DVERSION=${PROJECT_VERSION}
        -P ${CMAKE_CURRENT_LIST_DIR}/make-dist.cmake
    VERBATIM)
