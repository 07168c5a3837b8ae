// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#ifndef TESTS_RECIP_DIALOGUE_HPP
#define TESTS_RECIP_DIALOGUE_HPP

#include <string>
#include <string_view>

// What recip writes, byte for byte.
inline const std::string kFirstPrompt = "Introduce el numerador: ";
inline const std::string kSecondPrompt = "Introduce el denominador: ";
inline const std::string kResult = "El inverso del numero racional es: ";

// Everything recip writes when its result line shows `shown`.
inline std::string dialogue(std::string_view shown) {
    return kFirstPrompt + kSecondPrompt + kResult + std::string(shown) + "\n";
}

#endif
