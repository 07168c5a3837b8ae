# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Cross-building for Debian's riscv64 with Debian's cross compilers
# (g++-riscv64-linux-gnu) and qemu-user (cmake/debian-cross.cmake):
#   cmake --toolchain cmake/toolchains/riscv64.cmake
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(DEBIAN_CROSS_TRIPLET riscv64-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
