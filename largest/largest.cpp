// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

namespace {

// Says on standard error why one direction failed: "largest: ", what
// failed, ": ", the system's reason and a line end, all in one write, so that
// the line stays whole where other programs write to the same standard error
// (a log, a pipe, a parallel make).  The line is put together on the stack:
// it must still go out when memory has run out.
void report(std::string_view failure, int reason) {
    // GNU's strerror_r gives the system's own text, or writes one for an
    // unknown number into scratch.
    std::array<char, 128> scratch{};
    const std::array<std::string_view, 5> parts{
        "largest: ", failure, ": ", strerror_r(reason, scratch.data(), scratch.size()), "\n"};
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
        report("error de escritura", errno);
    }
    if (read_failed) {
        report("error de lectura", read_reason);
    }
    return write_failed || read_failed ? 1 : 0;
}
