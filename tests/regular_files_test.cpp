// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

// Both programs on regular files, as a script redirects them: the program
// shares the open file, and its offset, with whoever reads or writes the
// file next.

#include "recip_dialogue.hpp"
#include "subprocess.hpp"
#include "tested_build.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

const std::string kRecip = tested_build().recip;
const std::string kLargest = tested_build().largest;

// An unnamed file of the test's own, gone once it is closed.
class ScratchFile {
  public:
    ScratchFile() : file_(std::tmpfile()) {
        if (!file_) {
            throw std::runtime_error(std::string("tmpfile: ") + std::strerror(errno));
        }
    }

    [[nodiscard]] int fd() const { return fileno(file_.get()); }

    void write_all(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t put = write(fd(), bytes.data(), bytes.size());
            if (put < 0) {
                throw std::runtime_error(std::string("write: ") + std::strerror(errno));
            }
            bytes.remove_prefix(static_cast<std::size_t>(put));
        }
    }

    // What lies between the file's offset and its end.
    [[nodiscard]] std::string rest() const {
        std::string bytes;
        std::array<char, 4096> chunk{};
        for (ssize_t got = 0; (got = read(fd(), chunk.data(), chunk.size())) > 0;) {
            bytes.append(chunk.data(), static_cast<std::size_t>(got));
        }
        return bytes;
    }

    void rewind() const { lseek(fd(), 0, SEEK_SET); }

  private:
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Close> file_;
};

// Input a program leaves unread, from the manual pages' reading rules: what
// follows the last number it takes, or the character where a read found no
// digit.
struct RestCase {
    const char* name;
    const std::string& program;
    std::string_view input;
    std::string_view rest;
};

void PrintTo(const RestCase& c, std::ostream* out) { *out << c.name; }

class InputFileTest : public testing::TestWithParam<RestCase> {};

TEST_P(InputFileTest, LeavesTheUnreadRestForTheNextReader) {
    const RestCase& c = GetParam();
    const ScratchFile file;
    file.write_all(c.input);
    file.rewind();

    const Outcome outcome = run(c.program, "", {}, {Input::file, Output::pipe, file.fd()});

    EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
    EXPECT_EQ(file.rest(), c.rest);
}

const std::array kRestCases{
    RestCase{"recip_after_second", kRecip, "3 4 5\n", " 5\n"},
    RestCase{"recip_after_second_line", kRecip, "3\n4\n5\n", "\n5\n"},
    RestCase{"recip_long_line", kRecip, "1 2 3 4 5 6 7 8 9\n10\n", " 3 4 5 6 7 8 9\n10\n"},
    RestCase{"recip_at_letter", kRecip, "3 x 4\n", "x 4\n"},
    RestCase{"recip_at_dot", kRecip, "3.5 2\n", ".5 2\n"},
    RestCase{"recip_after_out_of_range", kRecip, "99999999999 7 8\n", " 7 8\n"},
    RestCase{"largest_after_third", kLargest, "1 2 3 4 5\n", " 4 5\n"},
    RestCase{"largest_word_after_third", kLargest, "1 2 3abc\n", "abc\n"},
    RestCase{"largest_long_line", kLargest, "9 8 7 6 5 4 3 2 1\n0\n", " 6 5 4 3 2 1\n0\n"},
    RestCase{"largest_at_letter", kLargest, "5 x 9\n", "x 9\n"},
    RestCase{"largest_at_dot", kLargest, "1 2.5 3\n", ".5 3\n"},
    RestCase{"largest_after_out_of_range", kLargest, "1 -99999999999 3 4\n", " 3 4\n"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, InputFileTest, testing::ValuesIn(kRestCases),
                         testing::PrintToStringParamName());

// An output file that stops growing part of the way, as a full disk or a
// file-size limit makes it: whatever it took, a lost answer is reported,
// unless SIGXFSZ ends the program first, as it ends most programs.
struct LimitCase {
    const char* name;
    const std::string& program;
    std::string_view input;
    std::string answer;  // all it writes where there is room
    std::size_t limit;   // bytes the file takes
    int ignored_signal;  // SIGXFSZ, or 0 for its default action
    int blocked_signal;  // SIGXFSZ, or 0 for none blocked
    std::string err;
    int exit_status;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class OutputFileTest : public testing::TestWithParam<LimitCase> {};

TEST_P(OutputFileTest, ReportsAnAnswerThatDidNotFit) {
    const LimitCase& c = GetParam();
    const ScratchFile file;

    Surroundings limited{Input::pipe, Output::file, -1, file.fd(), c.limit};
    limited.ignored_signal = c.ignored_signal;
    limited.blocked_signal = c.blocked_signal;
    const std::string before = process_state();
    const Outcome outcome = run(c.program, c.input, {}, limited);

    file.rewind();
    EXPECT_EQ(file.rest(), c.answer.substr(0, c.limit));
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.err_writes, lines_of(c.err));
    EXPECT_EQ(outcome.exit_status, c.exit_status);
    EXPECT_EQ(process_state(), before);
}

const std::string kRecipTooLarge = "recip: error de escritura: File too large\n";
const std::string kLargestTooLarge = "largest: error de escritura: File too large\n";
const std::size_t kPrompts = kFirstPrompt.size() + kSecondPrompt.size();

// Killed by SIGXFSZ, as a shell reports it.
constexpr int kSigxfszStatus = 128 + SIGXFSZ;

const std::array kLimitCases{
    LimitCase{"recip_prompts_only", kRecip, "3 4\n", dialogue("4/3"), kPrompts, SIGXFSZ, 0,
              kRecipTooLarge, 1},
    LimitCase{"recip_part_of_result", kRecip, "3 4\n", dialogue("4/3"), kPrompts + 10, SIGXFSZ, 0,
              kRecipTooLarge, 1},
    LimitCase{"largest_part_of_result", kLargest, "10 2 3\n", "10\n", 1, SIGXFSZ, 0,
              kLargestTooLarge, 1},
    // A blocked SIGXFSZ acts as an ignored one.
    LimitCase{"recip_part_of_result_blocked", kRecip, "3 4\n", dialogue("4/3"), kPrompts + 10, 0,
              SIGXFSZ, kRecipTooLarge, 1},
    LimitCase{"largest_part_of_result_blocked", kLargest, "10 2 3\n", "10\n", 1, 0, SIGXFSZ,
              kLargestTooLarge, 1},
    LimitCase{"recip_prompts_only_sigxfsz", kRecip, "3 4\n", dialogue("4/3"), kPrompts, 0, 0, "",
              kSigxfszStatus},
    LimitCase{"largest_part_of_result_sigxfsz", kLargest, "10 2 3\n", "10\n", 1, 0, 0, "",
              kSigxfszStatus},
};

INSTANTIATE_TEST_SUITE_P(Scripts, OutputFileTest, testing::ValuesIn(kLimitCases),
                         testing::PrintToStringParamName());

}  // namespace
