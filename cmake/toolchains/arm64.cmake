# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Cross-building for Debian's arm64 with Debian's cross compilers
# (g++-aarch64-linux-gnu) and qemu-user (cmake/debian-cross.cmake):
#   cmake --toolchain cmake/toolchains/arm64.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(DEBIAN_CROSS_TRIPLET aarch64-linux-gnu)
# Without pointer authentication, whose instructions in Debian 13's code
# are then no-ops: emulated, it made them two and a half times slower
# still.
set(DEBIAN_CROSS_QEMU qemu-aarch64 -cpu max,pauth=off)
# Emulated, Debian 13's arm64 code took 50 to 84 times the processor time
# of a native run even so, Debian 12's 14 times: the tests' time limits
# allow it 200 (cmake/tested-build.cmake).
set(EMULATOR_TIME_FACTOR 200)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
