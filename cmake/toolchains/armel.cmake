# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Cross-building for Debian's armel with Debian's cross compilers
# (g++-arm-linux-gnueabi) and qemu-user (cmake/debian-cross.cmake):
#   cmake --toolchain cmake/toolchains/armel.cmake
set(CMAKE_SYSTEM_PROCESSOR arm)
set(DEBIAN_CROSS_TRIPLET arm-linux-gnueabi)
set(DEBIAN_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
