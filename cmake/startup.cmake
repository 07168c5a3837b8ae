# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# Each run of the programs costs mostly its start, and most of that start is
# the dynamic loader: relocating the program and binding its symbols.  Both
# targets here are linked by the two programs only.

# The shared C++ runtime's symbols cost the loader the most; linked in, the
# runtime costs a fraction.  Distributions that want the shared runtime
# turn this off.
option(STATIC_CXX_RUNTIME "Link the C++ runtime into the programs" ON)
add_library(cxx_runtime INTERFACE)
if(STATIC_CXX_RUNTIME AND NOT SANITIZE STREQUAL "")
    # The sanitizers' runtimes expect the shared one.
    message(STATUS "Sanitized build: the C++ runtime stays shared")
elseif(STATIC_CXX_RUNTIME AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    # clang++ names libm whether or not anything uses it; once the runtime
    # is linked in, nothing does, and the loader need not load it.
    target_link_options(cxx_runtime INTERFACE
        -static-libstdc++ -static-libgcc LINKER:--as-needed)
endif()

# Fewer relocations for the loader to apply: the linked-in runtime's unused
# sections dropped, and the relative relocations left packed (DT_RELR).
# Each only where the linker takes it without a word: where the C library
# cannot run DT_RELR, the linker drops it with a warning, and the check
# turns that into a no.
include(CheckLinkerFlag)
add_library(lean_startup INTERFACE)
check_linker_flag(CXX "LINKER:--fatal-warnings,--gc-sections" LINKER_TAKES_GC_SECTIONS)
if(LINKER_TAKES_GC_SECTIONS)
    target_link_options(lean_startup INTERFACE LINKER:--gc-sections)
endif()
check_linker_flag(CXX "LINKER:--fatal-warnings,-z,pack-relative-relocs" LINKER_TAKES_DT_RELR)
if(LINKER_TAKES_DT_RELR)
    target_link_options(lean_startup INTERFACE LINKER:-z,pack-relative-relocs)
endif()
