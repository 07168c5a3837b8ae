# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Cross-building for Debian's ppc64el with Debian's cross compilers
# (g++-powerpc64le-linux-gnu), whose programs, the tests included, run under
# qemu-user without binfmt: cmake --toolchain cmake/toolchains/ppc64el.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR powerpc64le)
set(CMAKE_C_COMPILER powerpc64le-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER powerpc64le-linux-gnu-g++)
# -L: the loader and the libraries are the cross compiler's; -E: the
# loader looks there first, before the copies that this machine's
# /etc/ld.so.cache lists where the architecture's own packages are
# installed.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-ppc64le;-L;/usr/powerpc64le-linux-gnu;-E;LD_LIBRARY_PATH=/lib)
