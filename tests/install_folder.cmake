# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# The folder that the install tests install the judged build into and look
# at, install_folder: one of install_folder_root's, named after the judged
# build's file (TESTED_BUILD, or install_folder_default, where <CONFIG>
# stands for the configuration that ctest tests), so that two runs that
# judge two builds never share it.  Read by ctest as it starts, once the
# gtest tests are known, it gives the tests of the lists that
# install_folder_lists names the folder as INSTALL_PREFIX; install_build.cmake
# reads it for the fixture's steps.
set(install_folder_file "$ENV{TESTED_BUILD}")
if(install_folder_file STREQUAL "")
    string(REPLACE "<CONFIG>" "${CTEST_CONFIGURATION_TYPE}" install_folder_file
        "${install_folder_default}")
endif()
string(SHA256 install_folder "${install_folder_file}")
string(SUBSTRING "${install_folder}" 0 16 install_folder)
set(install_folder "${install_folder_root}/${install_folder}")
foreach(install_folder_list IN LISTS install_folder_lists)
    set_tests_properties(${${install_folder_list}} PROPERTIES
        ENVIRONMENT "INSTALL_PREFIX=${install_folder}")
endforeach()
