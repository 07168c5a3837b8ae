# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Cross-building for Debian's arm64 with Debian's cross compilers
# (g++-aarch64-linux-gnu), whose programs, the tests included, run under
# qemu-user without binfmt: cmake --toolchain cmake/toolchains/arm64.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# -L: the loader and the libraries are the cross compiler's; -E: the
# loader looks there first, before the copies that this machine's
# /etc/ld.so.cache lists where the architecture's own packages are
# installed.  Without pointer authentication, whose instructions in Debian
# 13's code are then no-ops: emulated, it made them two and a half times
# slower still.
set(CMAKE_CROSSCOMPILING_EMULATOR
    qemu-aarch64;-cpu;max,pauth=off;-L;/usr/aarch64-linux-gnu;-E;LD_LIBRARY_PATH=/lib)
# Emulated, Debian 13's arm64 code took 50 to 84 times the processor time
# of a native run even so, Debian 12's 14 times: the tests' time limits
# allow it 200 (tests/CMakeLists.txt).
set(EMULATOR_TIME_FACTOR 200)
