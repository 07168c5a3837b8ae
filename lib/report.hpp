// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#ifndef LIB_REPORT_HPP
#define LIB_REPORT_HPP

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <istream>
#include <ostream>
#include <string_view>

// Everything here has internal linkage: largest.o is delivered for linking
// by hand, and the only global symbols it may define are its main, the
// compiler's own helpers, and the standard library's inline functions
// (std::max<int> among them), which are weak and merge with the caller's
// copies; the delivery tests check so.
namespace {

// The first error that one direction (reading or writing) met.  The streams
// keep no reason of their own, and errno holds only the last one the system
// gave, so the reason is taken at the failure itself.
struct Failure {
    bool happened = false;
    int reason = 0;

    // Called right after the operation that may have failed, before
    // anything else can change errno.
    void note(bool failed) {
        if (failed && !happened) {
            happened = true;
            reason = errno;
        }
    }
};

// Whether writing to `stream`, which writes through C's `file`, has failed.
// Each standard library finds a failed write in its own place: libstdc++
// in the C++ stream's state, while libc++ may leave that state good where
// the C stream took the bytes and met the failure itself, as it does
// writing a line to a terminal.  Asking both catches it with either.
inline bool write_failed(const std::ostream& stream, std::FILE* file) {
    return !stream || std::ferror(file) != 0;
}

// Whether reading `stream`, which reads through C's `file`, has failed.  A
// read that finds no number is no failure of the input, nor is its end:
// only C's error flag, or a C++ stream that the library could not finish
// reading into (its bad state, as when libc++ runs out of memory keeping
// the digits of a huge number), tells that bytes were lost.
inline bool read_failed(const std::istream& stream, std::FILE* file) {
    return std::ferror(file) != 0 || stream.bad();
}

// The system call that writes, as ::write takes its arguments; the tests
// put one in its place that takes less than it is given.
using WriteCall = ssize_t (*)(int, const void*, std::size_t);

// Writes all of `text` to `fd`.  The system may take only part of a write
// (a file-size limit reached, a signal), and then the rest is written
// again, so that no line is left cut short; a write that a signal
// interrupted before it took anything is made again.  A write that would
// have to wait (EAGAIN) waits until `fd` takes more, as a blocking write
// does: not blocking is a setting of the open file, which every program
// that shares it, such as a pipe that another program set so, has too.
// Gives up on any other error, or when the system takes nothing.
inline void write_whole(int fd, std::string_view text, WriteCall call = ::write) {
    while (!text.empty()) {
        const ssize_t taken = call(fd, text.data(), text.size());
        if (taken > 0) {
            text.remove_prefix(static_cast<std::size_t>(taken));
        } else if (taken < 0 && errno == EAGAIN) {
            pollfd writable{fd, POLLOUT, 0};
            if (poll(&writable, 1, -1) < 0 && errno != EINTR) {
                return;
            }
        } else if (taken == 0 || errno != EINTR) {
            return;
        }
    }
}

// Says on standard error why one direction failed: the program's name,
// ": ", what failed, ": ", the system's reason and a line end.  The line is
// handed to the system in one write, so that it stays whole where other
// programs write to the same standard error (a log, a pipe, a parallel
// make); only what the system did not take goes in a write of its own.
// It is put together on the stack: it must still go out when memory has
// run out.
inline void report(std::string_view program, std::string_view failure, int reason,
                   WriteCall call = ::write) {
    // GNU's strerror_r gives the system's own text, or writes one for an
    // unknown number into scratch.
    std::array<char, 128> scratch{};
    const std::array<std::string_view, 5> parts{program, ": ", failure, ": ",
                                                strerror_r(reason, scratch.data(), scratch.size())};
    // Room for the longest reason; one that did not fit would be cut, but
    // the line end always stays.
    std::array<char, 256> line{};
    std::size_t length = 0;
    for (const std::string_view part : parts) {
        length += part.copy(line.data() + length, line.size() - 1 - length);
    }
    line[length] = '\n';
    ++length;
    write_whole(STDERR_FILENO, std::string_view(line.data(), length), call);
}

// Ends the program: says on standard error why each direction failed, the
// write's first, and gives the exit status, 1 where either failed.  The
// input is never judged, but neither a lost answer nor lost input may pass
// for success.  `writing` and `reading` hold what the program met on its
// way.  What it wrote last is flushed and checked here, so that a failure
// of it is not left for the exit to lose; so this is called straight after
// the last write, before anything else can change errno.
inline int finish(std::string_view program, Failure writing, const Failure& reading,
                  WriteCall call = ::write) {
    std::cout.flush();
    writing.note(write_failed(std::cout, stdout));
    if (writing.happened) {
        report(program, "error de escritura", writing.reason, call);
    }
    if (reading.happened) {
        report(program, "error de lectura", reading.reason, call);
    }
    return writing.happened || reading.happened ? 1 : 0;
}

}  // namespace

#endif
