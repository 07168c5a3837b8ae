// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#ifndef RECIP_RACIONALES_HPP
#define RECIP_RACIONALES_HPP

#include <iostream>
#include <utility>

// A rational number held exactly as given: no reduction, no sign
// normalisation, and a zero denominator is accepted.
class Racionales {
  public:
    Racionales() = default;
    Racionales(int num, int den) : numerador(num), denominador(den) {}

    // The exchange stays in the object: a second call prints the original.
    void Inverso() {
        std::swap(numerador, denominador);
        std::cout << "El inverso del numero racional es: " << numerador << "/" << denominador
                  << std::endl;
    }

  private:
    int numerador = 0;
    int denominador = 0;
};

#endif
