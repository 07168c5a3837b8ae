// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

int main() {
    // A read that takes nothing (end of input, or after a failed read)
    // leaves its variable untouched, so such a value counts as 0.
    int first = 0;
    int second = 0;
    int third = 0;

    std::cin >> first >> second >> third;
    const int result = std::max(std::max(first, second), third);
    std::cout << result << std::endl;

    // The input is never judged, but a lost answer must not pass for
    // success.  The stream keeps no reason of its own; errno is the last
    // one the system gave.
    if (!std::cout) {
        const int reason = errno;
        std::cerr << "largest: error de escritura: " << std::strerror(reason) << '\n';
        return 1;
    }
    return 0;
}
