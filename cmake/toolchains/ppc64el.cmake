# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Cross-building for Debian's ppc64el with Debian's cross compilers
# (g++-powerpc64le-linux-gnu) and qemu-user (cmake/debian-cross.cmake):
#   cmake --toolchain cmake/toolchains/ppc64el.cmake
set(CMAKE_SYSTEM_PROCESSOR powerpc64le)
set(DEBIAN_CROSS_TRIPLET powerpc64le-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
