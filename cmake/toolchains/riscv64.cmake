# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Cross-building for Debian's riscv64 with Debian's cross compilers
# (g++-riscv64-linux-gnu), whose programs, the tests included, run under
# qemu-user without binfmt: cmake --toolchain cmake/toolchains/riscv64.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(CMAKE_C_COMPILER riscv64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER riscv64-linux-gnu-g++)
# -L: the loader and the libraries are the cross compiler's; -E: the
# loader looks there first, before the copies that this machine's
# /etc/ld.so.cache lists where the architecture's own packages are
# installed.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv64;-L;/usr/riscv64-linux-gnu;-E;LD_LIBRARY_PATH=/lib)
