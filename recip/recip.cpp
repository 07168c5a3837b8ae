// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include "racionales.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

namespace {

// The first error one direction met.  The streams keep no reason of their
// own, and errno holds only the last one the system gave.
struct Failure {
    bool happened = false;
    int reason = 0;

    void note(bool failed) {
        if (failed && !happened) {
            happened = true;
            reason = errno;
        }
    }
};

// Says on standard error why one direction failed: "recip: ", what
// failed, ": ", the system's reason and a line end, all in one write, so that
// the line stays whole where other programs write to the same standard error
// (a log, a pipe, a parallel make).  The line is put together on the stack:
// it must still go out when memory has run out.
void report(std::string_view failure, int reason) {
    // GNU's strerror_r gives the system's own text, or writes one for an
    // unknown number into scratch.
    std::array<char, 128> scratch{};
    const std::array<std::string_view, 5> parts{
        "recip: ", failure, ": ", strerror_r(reason, scratch.data(), scratch.size()), "\n"};
    // Room for the longest reason; one that did not fit would be cut.
    std::array<char, 256> line{};
    std::size_t length = 0;
    for (const std::string_view part : parts) {
        length += part.copy(line.data() + length, line.size() - length);
    }
    while (write(STDERR_FILENO, line.data(), length) < 0 && errno == EINTR) {
    }
}

}  // namespace

int main() {
    // A read that takes nothing (end of input, or after a failed read)
    // leaves its variable untouched, so such a value counts as 0.
    int numerador = 0;
    int denominador = 0;
    Failure writing;
    Failure reading;

    // Each prompt is flushed before its answer is read, as the tie between
    // std::cin and std::cout would do inside the read, where a failing read
    // would overwrite a failed write's errno.  std::cin reads through C's
    // stdin, whose error flag tells a failed read from the end of input.
    const auto answer = [&](int& value) {
        writing.note(!std::cout.flush());
        std::cin >> value;
        reading.note(std::ferror(stdin) != 0);
    };

    std::cout << "Introduce el numerador: ";
    answer(numerador);
    std::cout << "Introduce el denominador: ";
    answer(denominador);

    Racionales racional(numerador, denominador);
    racional.Inverso();
    writing.note(!std::cout);

    // The input is never judged, but neither a lost answer nor lost input
    // may pass for success.
    if (writing.happened) {
        report("error de escritura", writing.reason);
    }
    if (reading.happened) {
        report("error de lectura", reading.reason);
    }
    return writing.happened || reading.happened ? 1 : 0;
}
