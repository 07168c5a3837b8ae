# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# fill_man_page(TEMPLATE OUTPUT PREFIX [VARIABLE=PATH...]): TEMPLATE with
# @PROJECT_NAME@, @PROJECT_VERSION@ and @RELEASE_DATE@ filled in, and each @VARIABLE@ with
# PATH under PREFIX, its hyphens written "\-" as roff wants for text that
# is typed in again.  Used by the configure, for the page in the build
# folder, and by `cmake --install`, whose prefix may be another one.
function(fill_man_page template output prefix)
    foreach(pair IN LISTS ARGN)
        if(NOT pair MATCHES "^([A-Za-z_]+)=(.+)$")
            message(FATAL_ERROR "fill_man_page: ${pair} is no VARIABLE=PATH")
        endif()
        string(REPLACE "-" "\\-" ${CMAKE_MATCH_1} "${prefix}/${CMAKE_MATCH_2}")
    endforeach()
    configure_file(${template} ${output} @ONLY)
endfunction()
