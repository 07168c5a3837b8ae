// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include "racionales.hpp"

#include <cerrno>
#include <cstring>
#include <iostream>

int main() {
    // A read that takes nothing (end of input, or after a failed read)
    // leaves its variable untouched, so such a value counts as 0.
    int numerador = 0;
    int denominador = 0;

    // No explicit flush: std::cin is tied to std::cout, so each prompt is
    // shown before the program waits for its answer.
    std::cout << "Introduce el numerador: ";
    std::cin >> numerador;
    std::cout << "Introduce el denominador: ";
    std::cin >> denominador;

    Racionales racional(numerador, denominador);
    racional.Inverso();

    // The input is never judged, but a lost answer must not pass for
    // success.  The stream keeps no reason of its own; errno is the last
    // one the system gave.
    if (!std::cout) {
        const int reason = errno;
        std::cerr << "recip: error de escritura: " << std::strerror(reason) << '\n';
        return 1;
    }
    return 0;
}
