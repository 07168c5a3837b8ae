// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

// A program whose highest resident size lies far above its size at the
// end: it fills 64 MiB, gives them back to the system, says so, and waits
// for its input to end.  The tests run it to show that they read a
// program's highest size, which a program that held its input and let it
// go still shows.

#include <sys/mman.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

int main() {
    constexpr std::size_t kSize = std::size_t{64} << 20;
    void* block = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        std::perror("peak_probe: mmap");
        return 1;
    }
    // Every page written, so that every page is resident.
    std::memset(block, 1, kSize);
    // As far as the compiler knows, the bytes are read here, so it keeps
    // the writes.
    asm volatile("" : : "r"(block) : "memory");
    munmap(block, kSize);
    std::fputs("given back\n", stdout);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
