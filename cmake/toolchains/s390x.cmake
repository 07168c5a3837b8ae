# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Cross-building for Debian's s390x with Debian's cross compilers
# (g++-s390x-linux-gnu), whose programs, the tests included, run under
# qemu-user without binfmt: cmake --toolchain cmake/toolchains/s390x.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
# -L: the loader and the libraries are the cross compiler's; -E: the
# loader looks there first, before the copies that this machine's
# /etc/ld.so.cache lists where the architecture's own packages are
# installed.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x;-L;/usr/s390x-linux-gnu;-E;LD_LIBRARY_PATH=/lib)
