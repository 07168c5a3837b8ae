// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include "report.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>

int main() {
    // A read that takes nothing (end of input, or after a failed read)
    // leaves its variable untouched, so such a value counts as 0.
    int first = 0;
    int second = 0;
    int third = 0;

    Failure writing;
    Failure reading;

    std::cin >> first >> second >> third;
    reading.note(read_failed(std::cin, stdin));

    const int result = std::max(std::max(first, second), third);
    std::cout << result << std::endl;
    writing.note(write_failed(std::cout, stdout));

    // The input is never judged, but neither a lost answer nor lost input
    // may pass for success.
    if (writing.happened) {
        report("largest", "error de escritura", writing.reason);
    }
    if (reading.happened) {
        report("largest", "error de lectura", reading.reason);
    }
    return writing.happened || reading.happened ? 1 : 0;
}
