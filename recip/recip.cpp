// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include "racionales.hpp"
#include "report.hpp"

#include <cstdio>
#include <iostream>

int main() {
    // A read that takes nothing (end of input, or after a failed read)
    // leaves its variable untouched, so such a value counts as 0.
    int numerador = 0;
    int denominador = 0;
    Failure writing;
    Failure reading;

    // Each prompt is flushed before its answer is read, as the tie between
    // std::cin and std::cout would do inside the read, where a failing read
    // would overwrite a failed write's errno.
    const auto answer = [&](int& value) {
        std::cout.flush();
        writing.note(write_failed(std::cout, stdout));
        std::cin >> value;
        reading.note(read_failed(std::cin, stdin));
    };

    std::cout << "Introduce el numerador: ";
    answer(numerador);
    std::cout << "Introduce el denominador: ";
    answer(denominador);

    Racionales racional(numerador, denominador);
    racional.Inverso();
    return finish("recip", writing, reading);
}
