// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

int main() {
    // A read that takes nothing (end of input, or after a failed read)
    // leaves its variable untouched, so such a value counts as 0.
    int first = 0;
    int second = 0;
    int third = 0;

    std::cin >> first >> second >> third;
    // std::cin reads through C's stdin, whose error flag tells a read that
    // failed from the end of input.  Its reason is taken before any write
    // can overwrite errno.
    const bool read_failed = std::ferror(stdin) != 0;
    const int read_reason = errno;

    const int result = std::max(std::max(first, second), third);
    std::cout << result << std::endl;

    // The input is never judged, but neither a lost answer nor lost input
    // may pass for success.  The streams keep no reason of their own; errno
    // is the last one the system gave.
    const bool write_failed = !std::cout;
    if (write_failed) {
        const int reason = errno;
        std::cerr << "largest: error de escritura: " << std::strerror(reason) << '\n';
    }
    if (read_failed) {
        std::cerr << "largest: error de lectura: " << std::strerror(read_reason) << '\n';
    }
    return write_failed || read_failed ? 1 : 0;
}
