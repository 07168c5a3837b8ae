# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Run by `cmake --install`: begin_install_record() before anything is
# installed, end_install_record() after.  Each prefix has a record in the
# build folder of every file installed under it and every folder the
# installs made there, which uninstall.cmake reads.  A staged install
# (DESTDIR, as a distribution's package build makes) is not
# recorded: its whole folder is thrown away, and it must not displace the
# record of a real one.

# Run by root, as `sudo cmake --install build` is, the install would leave
# files in the build folder that the user who builds there could no longer
# write.  Given to the folder's owner before they are written, they keep
# that owner.
function(give_to_build_owner path)
    execute_process(COMMAND chown --reference=${install_build_folder} ${path}
        RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
endfunction()

function(begin_install_record)
    set(manifest ${install_build_folder}/install_manifest.txt)
    if(NOT EXISTS ${manifest})
        file(TOUCH ${manifest})
        give_to_build_owner(${manifest})
    endif()
    if(NOT "$ENV{DESTDIR}" STREQUAL "")
        return()
    endif()

    if(NOT IS_DIRECTORY ${install_records})
        file(MAKE_DIRECTORY ${install_records})
        give_to_build_owner(${install_records})
    endif()
    string(MD5 name "${CMAKE_INSTALL_PREFIX}")
    set(record ${install_records}/${name}.cmake)
    # What an earlier install under the same prefix put there and made
    # stays recorded.
    set(files "")
    set(folders "")
    if(EXISTS ${record})
        include(${record})
    else()
        file(TOUCH ${record})
        give_to_build_owner(${record})
    endif()
    foreach(destination IN LISTS install_destinations)
        set(folder ${CMAKE_INSTALL_PREFIX}/${destination})
        while(NOT EXISTS ${folder})
            list(APPEND folders ${folder})
            get_filename_component(folder ${folder} DIRECTORY)
        endwhile()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(install_record ${record} PARENT_SCOPE)
    set(install_record_files "${files}" PARENT_SCOPE)
    set(install_record_folders "${folders}" PARENT_SCOPE)
endfunction()

function(end_install_record)
    if(NOT install_record)
        return()
    endif()
    set(files ${install_record_files} ${CMAKE_INSTALL_MANIFEST_FILES})
    list(REMOVE_DUPLICATES files)
    file(WRITE ${install_record}
        "set(prefix [==[${CMAKE_INSTALL_PREFIX}]==])\n"
        "set(files [==[${files}]==])\n"
        "set(folders [==[${install_record_folders}]==])\n")
endfunction()
