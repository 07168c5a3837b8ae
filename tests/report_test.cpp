// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include "report.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <deque>
#include <iostream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// What the system does with one write: takes up to `take` bytes of it, or
// takes nothing and fails with `error`.
struct Answer {
    std::size_t take = 0;
    int error = 0;
};
constexpr std::size_t kAll = ~std::size_t{0};

// A write call that answers as it is told, and keeps what it took.  Once
// told nothing more, it takes each write whole.
struct System {
    static std::deque<Answer> answers;
    static std::string taken;
    static std::vector<int> descriptors;

    static void reset(std::deque<Answer> told) {
        answers = std::move(told);
        taken.clear();
        descriptors.clear();
    }

    static ssize_t write(int fd, const void* data, std::size_t size) {
        descriptors.push_back(fd);
        Answer answer{kAll, 0};
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        if (answer.error != 0) {
            errno = answer.error;
            return -1;
        }
        const std::size_t took = std::min(size, answer.take);
        taken.append(static_cast<const char*>(data), took);
        return static_cast<ssize_t>(took);
    }
};
std::deque<Answer> System::answers;
std::string System::taken;
std::vector<int> System::descriptors;

struct Case {
    const char* name;
    std::deque<Answer> answers;
    std::size_t calls;  // how many writes the line takes
};

void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }

const std::string kLine = "largest: error de escritura: No space left on device\n";

class ErrorLineTest : public testing::TestWithParam<Case> {};

// Whatever the system takes of each write, the whole line goes out, and
// in one write wherever the system takes it whole.
TEST_P(ErrorLineTest, GoesOutWholeAndEndsItsLine) {
    const Case& row = GetParam();
    System::reset(row.answers);

    report("largest", "error de escritura", ENOSPC, System::write);

    EXPECT_EQ(System::taken, kLine);
    EXPECT_EQ(System::descriptors, std::vector<int>(row.calls, STDERR_FILENO));
}

INSTANTIATE_TEST_SUITE_P(
    Writes, ErrorLineTest,
    testing::Values(Case{"taken_whole", {}, 1},
                    Case{"seven_bytes_at_a_time", std::deque<Answer>(8, Answer{7, 0}), 8},
                    Case{"cut_once", {{10, 0}}, 2},
                    Case{"interrupted_before_taking_anything", {{0, EINTR}, {0, EINTR}}, 3},
                    Case{"cut_then_interrupted", {{10, 0}, {0, EINTR}, {20, 0}}, 4},
                    Case{"would_block_twice", {{0, EAGAIN}, {0, EAGAIN}}, 3},
                    Case{"cut_then_would_block", {{10, 0}, {0, EAGAIN}, {20, 0}}, 4}),
    testing::PrintToStringParamName());

// A write that fails otherwise, or takes nothing, is not tried again: the
// program must not spin on a standard error that takes nothing.
TEST(ErrorLine, GivesUpOnAFailureOtherThanAnInterruptionOrAWait) {
    for (const Answer answer : {Answer{0, EBADF}, Answer{0, EPIPE}, Answer{0, 0}}) {
        System::reset({{10, 0}, answer});

        report("largest", "error de escritura", ENOSPC, System::write);

        EXPECT_EQ(System::taken, kLine.substr(0, 10)) << "errno " << answer.error;
        EXPECT_EQ(System::descriptors.size(), 2U) << "errno " << answer.error;
    }
}

// A line cut short by the system is finished before the next begins, so
// that each failure still has a line of its own.
TEST(ErrorLine, StartsTheNextLineOnALineOfItsOwn) {
    System::reset({{5, 0}, {0, EINTR}, {3, 0}, {kAll, 0}, {9, 0}});

    report("recip", "error de escritura", EFBIG, System::write);
    report("recip", "error de lectura", EISDIR, System::write);

    EXPECT_EQ(System::taken, "recip: error de escritura: File too large\n"
                             "recip: error de lectura: Is a directory\n");
}

// A number the system has no text for still gets one, and a line too long
// for its room keeps its line end.
TEST(ErrorLine, NamesAnUnknownReasonAndKeepsTheLineEndOfALongOne) {
    System::reset({});
    report("largest", "error de lectura", 99999, System::write);
    EXPECT_EQ(System::taken, "largest: error de lectura: Unknown error 99999\n");

    System::reset({});
    const std::string name(300, 'x');
    report(name, "error de lectura", EIO, System::write);
    EXPECT_EQ(System::taken, name.substr(0, 255) + "\n");
}

// The reason kept is the first failure's, taken when it happened: a later
// failure, or errno changed by what came after, does not replace it.
TEST(Failure, KeepsTheReasonOfTheFirstFailure) {
    Failure failure;
    errno = EIO;
    failure.note(false);
    EXPECT_FALSE(failure.happened);

    errno = ENOSPC;
    failure.note(true);
    errno = EPIPE;
    failure.note(true);
    errno = EBADF;
    failure.note(false);

    EXPECT_TRUE(failure.happened);
    EXPECT_EQ(failure.reason, ENOSPC);
}

// What the program met on its way, how its last write went, and what it
// must say and exit with.
struct Ending {
    const char* name;
    Failure writing;
    Failure reading;
    int last_write_error;  // 0 where the last write went out
    std::string lines;
    int status;
};

void PrintTo(const Ending& row, std::ostream* out) { *out << row.name; }

const std::string kFull = "recip: error de escritura: No space left on device\n";
const std::string kBrokenPipe = "recip: error de escritura: Broken pipe\n";
const std::string kDirectory = "recip: error de lectura: Is a directory\n";

class FinishTest : public testing::TestWithParam<Ending> {
  protected:
    // The last write is made to fail by marking std::cout failed, which
    // must not outlive the test.
    void TearDown() override { std::cout.clear(); }
};

// Each failure has its line, the write's first, the write's reason being
// the first one met, and only a program with no failure exits with 0.
TEST_P(FinishTest, ReportsEachDirectionWriteFirstAndGivesTheStatus) {
    const Ending& row = GetParam();
    System::reset({});
    if (row.last_write_error != 0) {
        std::cout.setstate(std::ios::badbit);
        errno = row.last_write_error;
    }

    const int status = finish("recip", row.writing, row.reading, System::write);

    EXPECT_EQ(System::taken, row.lines);
    EXPECT_EQ(status, row.status);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, FinishTest,
    testing::Values(
        Ending{"nothing_failed", {}, {}, 0, "", 0},
        Ending{"write_failed_on_the_way", {true, ENOSPC}, {}, 0, kFull, 1},
        Ending{"read_failed", {}, {true, EISDIR}, 0, kDirectory, 1},
        Ending{"both_failed", {true, ENOSPC}, {true, EISDIR}, 0, kFull + kDirectory, 1},
        Ending{"last_write_failed", {}, {}, EPIPE, kBrokenPipe, 1},
        Ending{"last_write_failed_after_another", {true, ENOSPC}, {}, EPIPE, kFull, 1},
        Ending{
            "last_write_and_read_failed", {}, {true, EISDIR}, EPIPE, kBrokenPipe + kDirectory, 1}),
    testing::PrintToStringParamName());

// Keeps what is written until it is flushed, and then fails as a full disk
// does.
struct FullDisk : std::streambuf {
    std::array<char, 16> held{};
    FullDisk() { setp(held.data(), held.data() + held.size()); }
    int sync() override {
        errno = ENOSPC;
        return -1;
    }
};

// An answer still in the buffer is flushed here, so that its failure is
// reported rather than lost when the program exits.
TEST(Finish, FlushesWhatIsLeftInTheBuffer) {
    FullDisk disk;
    std::streambuf* const kept = std::cout.rdbuf(&disk);
    std::cout << "4/3";
    System::reset({});

    const int status = finish("recip", {}, {}, System::write);
    std::cout.rdbuf(kept);
    std::cout.clear();

    EXPECT_EQ(System::taken, kFull);
    EXPECT_EQ(status, 1);
}

}  // namespace
