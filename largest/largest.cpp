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

    Failure reading;

    std::cin >> first >> second >> third;
    reading.note(read_failed(std::cin, stdin));

    const int result = std::max(std::max(first, second), third);
    std::cout << result << std::endl;
    // The answer is the only write, so no failure of writing came before
    // it, and finish checks the answer itself.
    return finish("largest", Failure{}, reading);
}
