# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Cross-building for Debian's i386 with Debian's cross compilers
# (g++-i686-linux-gnu) and qemu-user (cmake/debian-cross.cmake):
#   cmake --toolchain cmake/toolchains/i386.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(DEBIAN_CROSS_TRIPLET i686-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
