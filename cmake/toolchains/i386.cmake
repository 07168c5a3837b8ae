# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Cross-building for Debian's i386 with Debian's cross compilers
# (g++-i686-linux-gnu), whose programs, the tests included, run under
# qemu-user without binfmt: cmake --toolchain cmake/toolchains/i386.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
# -L: the loader and the libraries are the cross compiler's; -E: the
# loader looks there first, before the copies that this machine's
# /etc/ld.so.cache lists where the architecture's own packages are
# installed.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386;-L;/usr/i686-linux-gnu;-E;LD_LIBRARY_PATH=/lib)
