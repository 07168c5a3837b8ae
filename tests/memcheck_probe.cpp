// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

// Writes four bytes that it never set, which memcheck reports as an error;
// natively it writes whatever they hold and exits with status 0.

#include <unistd.h>

#include <cstdlib>

int main() {
    void* bytes = std::malloc(4);  // NOLINT(cppcoreguidelines-no-malloc): unset on purpose
    if (bytes == nullptr) {
        return 1;
    }
    // As far as the compiler knows, something may have set them, so it
    // neither warns nor changes the write.
    asm volatile("" : : "r"(bytes) : "memory");
    const ssize_t written = write(STDOUT_FILENO, bytes, 4);
    std::free(bytes);  // NOLINT(cppcoreguidelines-no-malloc)
    return written == 4 ? 0 : 1;
}
