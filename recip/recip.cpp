#include "racionales.hpp"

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
    return 0;
}
