# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Cross-building for Debian's s390x with Debian's cross compilers
# (g++-s390x-linux-gnu) and qemu-user (cmake/debian-cross.cmake):
#   cmake --toolchain cmake/toolchains/s390x.cmake
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(DEBIAN_CROSS_TRIPLET s390x-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
