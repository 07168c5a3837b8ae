# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# What every toolchain file of cmake/toolchains/ shares: Debian's cross
# compilers, and qemu-user to run what they make, the tests included,
# without binfmt.  Each file sets the few names that tell its architecture
# apart and then includes this one:
#   CMAKE_SYSTEM_PROCESSOR   the processor, in CMake's word for it
#   DEBIAN_CROSS_TRIPLET     the cross compilers' prefix, which Debian's
#                            package g++-TRIPLET installs; .ci/run reads
#                            it off its set() line to install that package
#   DEBIAN_CROSS_QEMU        the qemu-user program, with any words of its
#                            own for this architecture
# It lies outside cmake/toolchains/, as .ci/run cross-builds for every
# file in there.
if(NOT CMAKE_SYSTEM_PROCESSOR OR NOT DEBIAN_CROSS_TRIPLET OR NOT DEBIAN_CROSS_QEMU)
    message(FATAL_ERROR "${CMAKE_PARENT_LIST_FILE} must set CMAKE_SYSTEM_PROCESSOR, "
                        "DEBIAN_CROSS_TRIPLET and DEBIAN_CROSS_QEMU before it "
                        "includes ${CMAKE_CURRENT_LIST_FILE}")
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${DEBIAN_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${DEBIAN_CROSS_TRIPLET}-g++)
# -L: the loader and the libraries are the cross compiler's; -E: the
# loader looks there first, before the copies that this machine's
# /etc/ld.so.cache lists where the architecture's own packages are
# installed.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${DEBIAN_CROSS_QEMU} -L /usr/${DEBIAN_CROSS_TRIPLET} -E LD_LIBRARY_PATH=/lib)
# The two names were only for the file that included this one: the build
# sees no more than a toolchain file of its own would set.
unset(DEBIAN_CROSS_TRIPLET)
unset(DEBIAN_CROSS_QEMU)
