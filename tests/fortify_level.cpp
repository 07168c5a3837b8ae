// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

// Prints the _FORTIFY_SOURCE level it was compiled with, 0 for none.

#include <cstdio>

int main() {
#ifdef _FORTIFY_SOURCE
    std::printf("%d\n", _FORTIFY_SOURCE);
#else
    std::printf("0\n");
#endif
}
