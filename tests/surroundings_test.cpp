// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

// Both programs in surroundings a user does not mean to give them: streams
// that cannot be read or written, a locale, huge input, and bytes no
// keyboard types.

#include "recip_dialogue.hpp"
#include "subprocess.hpp"
#include "tested_build.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <numeric>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace std::string_view_literals;

const std::string kRecip = tested_build().recip;
const std::string kLargest = tested_build().largest;

struct Case {
    const char* name;
    const std::string& program;
    Surroundings surroundings;
    std::string_view input;
    std::string out;
    std::string err;
    int exit_status;
    // Whether the case holds under an emulator too, which the harness
    // cannot watch waiting in a system call.
    bool emulated_too = true;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SurroundingsTest : public testing::TestWithParam<Case> {
  protected:
    // Which build the tests judge, and what it can run, is known only as
    // they run.
    void SetUp() override;
};

// Groups digits, so that a program that took it from the environment would
// read and write numbers otherwise.
constexpr const char* kGroupingLocale = "de_DE.UTF-8";
constexpr const char* kUnknownLocale = "xx_XX.invalid";

bool installed(const char* locale) {
    const locale_t found = newlocale(LC_ALL_MASK, locale, nullptr);
    if (found == nullptr) {
        return false;
    }
    freelocale(found);
    return true;
}

// Whether a case needs the grouping locale, which this machine lacks.
bool lacks_locale(const Case& c) {
    const char* locale = c.surroundings.locale;
    return locale != nullptr && std::string_view(locale) == kGroupingLocale && !installed(locale);
}

void SurroundingsTest::SetUp() {
    const Case& c = GetParam();
    if (!c.emulated_too && emulated()) {
        GTEST_SKIP() << "the emulator cannot give the program these surroundings";
    }
    if (lacks_locale(c)) {
        SKIP_FOR_WANT_OF(std::string(kGroupingLocale) +
                         " is not installed: install the Debian package locales-all");
    }
}

TEST_P(SurroundingsTest, AnswersOrSaysWhyNot) {
    const Case& c = GetParam();

    const std::string before = process_state();
    const Outcome outcome = run(c.program, c.input, {}, c.surroundings);

    EXPECT_FALSE(outcome.timed_out);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
    // Each line in one write, which no other program's line can split.
    EXPECT_EQ(outcome.err_writes, lines_of(c.err));
    EXPECT_EQ(outcome.exit_status, c.exit_status);
    EXPECT_EQ(process_state(), before);
}

constexpr Surroundings kNullInput{Input::null_device, Output::pipe};
constexpr Surroundings kDirectoryInput{Input::directory, Output::pipe};
constexpr Surroundings kClosedInput{Input::closed, Output::pipe};
constexpr Surroundings kWriteOnlyInput{Input::write_only, Output::pipe};
constexpr Surroundings kResetInput{Input::reset, Output::pipe};
constexpr Surroundings kFullDevice{Input::pipe, Output::full_device};
constexpr Surroundings kClosedOutput{Input::pipe, Output::closed};
constexpr Surroundings kClosedInputFullDevice{Input::closed, Output::full_device};
constexpr Surroundings kDirectoryInputFullDevice{Input::directory, Output::full_device};
constexpr Surroundings kWouldBlockInput{Input::would_block, Output::pipe};
constexpr Surroundings kReaderGone{Input::pipe, Output::gone};
constexpr Surroundings kReaderGoneSigpipeIgnored = [] {
    Surroundings surroundings{Input::pipe, Output::gone};
    surroundings.ignored_signal = SIGPIPE;
    return surroundings;
}();
constexpr Surroundings kReaderGoneSigpipeBlocked = [] {
    Surroundings surroundings{Input::pipe, Output::gone};
    surroundings.blocked_signal = SIGPIPE;
    return surroundings;
}();
constexpr Surroundings error_full(Surroundings surroundings) {
    surroundings.error_full = true;
    return surroundings;
}
constexpr Surroundings kOutputWouldBlock{Input::pipe, Output::would_block};
// Killed by SIGPIPE, as a shell reports it.
constexpr int kSigpipeStatus = 128 + SIGPIPE;

constexpr Surroundings in_locale(const char* locale, Surroundings surroundings = {}) {
    surroundings.locale = locale;
    return surroundings;
}

const std::string kRecipFull = "recip: error de escritura: No space left on device\n";
const std::string kRecipClosed = "recip: error de escritura: Bad file descriptor\n";
const std::string kLargestFull = "largest: error de escritura: No space left on device\n";
const std::string kLargestClosed = "largest: error de escritura: Bad file descriptor\n";
const std::string kRecipDirectory = "recip: error de lectura: Is a directory\n";
const std::string kRecipUnreadable = "recip: error de lectura: Bad file descriptor\n";
const std::string kRecipReset = "recip: error de lectura: Connection reset by peer\n";
const std::string kLargestDirectory = "largest: error de lectura: Is a directory\n";
const std::string kLargestUnreadable = "largest: error de lectura: Bad file descriptor\n";
const std::string kLargestReset = "largest: error de lectura: Connection reset by peer\n";
const std::string kRecipWouldBlock = "recip: error de lectura: Resource temporarily unavailable\n";
const std::string kLargestWouldBlock =
    "largest: error de lectura: Resource temporarily unavailable\n";
const std::string kRecipOutputWouldBlock =
    "recip: error de escritura: Resource temporarily unavailable\n";
const std::string kLargestOutputWouldBlock =
    "largest: error de escritura: Resource temporarily unavailable\n";
const std::string kRecipBrokenPipe = "recip: error de escritura: Broken pipe\n";
const std::string kLargestBrokenPipe = "largest: error de escritura: Broken pipe\n";

const std::array kCases{
    // A real end of input is no failure, wherever it comes.
    Case{"recip_input_empty", kRecip, {}, "", dialogue("0/0"), "", 0},
    Case{"recip_input_null_device", kRecip, kNullInput, "", dialogue("0/0"), "", 0},
    Case{"largest_input_empty", kLargest, {}, "", "0\n", "", 0},
    Case{"largest_input_null_device", kLargest, kNullInput, "", "0\n", "", 0},
    // A read that fails is no end of input: the answer is what the bytes
    // that came make it, and the failure is reported.
    Case{"recip_input_directory", kRecip, kDirectoryInput, "", dialogue("0/0"), kRecipDirectory, 1},
    Case{"recip_input_closed", kRecip, kClosedInput, "", dialogue("0/0"), kRecipUnreadable, 1},
    Case{"recip_input_write_only", kRecip, kWriteOnlyInput, "", dialogue("0/0"), kRecipUnreadable,
         1},
    Case{"recip_reset_mid_number", kRecip, kResetInput, "12", dialogue("0/12"), kRecipReset, 1},
    Case{"recip_reset_after_numerator", kRecip, kResetInput, "-3\n", dialogue("0/-3"), kRecipReset,
         1},
    Case{"largest_input_directory", kLargest, kDirectoryInput, "", "0\n", kLargestDirectory, 1},
    Case{"largest_input_closed", kLargest, kClosedInput, "", "0\n", kLargestUnreadable, 1},
    Case{"largest_input_write_only", kLargest, kWriteOnlyInput, "", "0\n", kLargestUnreadable, 1},
    Case{"largest_reset_mid_number", kLargest, kResetInput, "12", "12\n", kLargestReset, 1},
    Case{"largest_reset_mid_third", kLargest, kResetInput, "1 2 3", "3\n", kLargestReset, 1},
    // Nothing to read yet is no end of input either, where the input does
    // not wait for more.
    Case{"recip_input_would_block", kRecip, kWouldBlockInput, "", dialogue("0/0"), kRecipWouldBlock,
         1},
    Case{"largest_input_would_block", kLargest, kWouldBlockInput, "", "0\n", kLargestWouldBlock, 1},
    // A failure behind all that a program reads is never met.
    Case{"largest_reset_after_third", kLargest, kResetInput, "1 2 3\n", "3\n", "", 0},
    // An answer that could not be written is reported, never passed off.
    Case{"recip_output_full", kRecip, kFullDevice, "3 4\n", "", kRecipFull, 1},
    Case{"recip_output_closed", kRecip, kClosedOutput, "3 4\n", "", kRecipClosed, 1},
    Case{"recip_output_full_input_empty", kRecip, kFullDevice, "", "", kRecipFull, 1},
    Case{"largest_output_full", kLargest, kFullDevice, "1 2 3\n", "", kLargestFull, 1},
    Case{"largest_output_closed", kLargest, kClosedOutput, "1 2 3\n", "", kLargestClosed, 1},
    // A reader that has gone away ends the program by SIGPIPE, silently, as
    // it ends most programs; with SIGPIPE ignored, the write fails.
    Case{"recip_reader_gone", kRecip, kReaderGone, "3 4\n", "", "", kSigpipeStatus},
    Case{"recip_reader_gone_sigpipe_ignored", kRecip, kReaderGoneSigpipeIgnored, "3 4\n", "",
         kRecipBrokenPipe, 1},
    Case{"largest_reader_gone", kLargest, kReaderGone, "1 2 3\n", "", "", kSigpipeStatus},
    Case{"largest_reader_gone_sigpipe_ignored", kLargest, kReaderGoneSigpipeIgnored, "1 2 3\n", "",
         kLargestBrokenPipe, 1},
    // A blocked signal is not delivered while the program runs, so it
    // acts as an ignored one.
    Case{"recip_reader_gone_sigpipe_blocked", kRecip, kReaderGoneSigpipeBlocked, "3 4\n", "",
         kRecipBrokenPipe, 1},
    Case{"largest_reader_gone_sigpipe_blocked", kLargest, kReaderGoneSigpipeBlocked, "1 2 3\n", "",
         kLargestBrokenPipe, 1},
    // Both directions fail: each line names its own reason, the write's first.
    Case{"recip_input_closed_output_full", kRecip, kClosedInputFullDevice, "", "",
         kRecipFull + kRecipUnreadable, 1},
    Case{"recip_input_directory_output_full", kRecip, kDirectoryInputFullDevice, "", "",
         kRecipFull + kRecipDirectory, 1},
    Case{"largest_input_closed_output_full", kLargest, kClosedInputFullDevice, "", "",
         kLargestFull + kLargestUnreadable, 1},
    // A standard error that is full and set not to block takes each line
    // once it has room, as a blocking one would.  Standard output set so
    // is a write that failed.
    Case{"recip_error_full", kRecip, error_full(kDirectoryInput), "", dialogue("0/0"),
         kRecipDirectory, 1, false},
    Case{"largest_error_full", kLargest, error_full(kClosedInputFullDevice), "", "",
         kLargestFull + kLargestUnreadable, 1, false},
    Case{"recip_output_would_block", kRecip, kOutputWouldBlock, "3 4\n", "", kRecipOutputWouldBlock,
         1},
    Case{"largest_output_would_block", kLargest, kOutputWouldBlock, "1 2 3\n", "",
         kLargestOutputWouldBlock, 1},
    // The environment's locale is not read: digits are not grouped, and a
    // locale that does not exist stops nothing.  Nor do the messages change.
    Case{"recip_grouping_locale", kRecip, in_locale(kGroupingLocale), "1.234 1234567\n",
         dialogue("0/1"), "", 0},
    Case{"largest_grouping_locale", kLargest, in_locale(kGroupingLocale), "1234567 1.5 2\n",
         "1234567\n", "", 0},
    Case{"largest_grouping_locale_message", kLargest, in_locale(kGroupingLocale, kDirectoryInput),
         "", "0\n", kLargestDirectory, 1},
    Case{"recip_unknown_locale", kRecip, in_locale(kUnknownLocale), "1.234 1234567\n",
         dialogue("0/1"), "", 0},
    Case{"largest_unknown_locale", kLargest, in_locale(kUnknownLocale), "1234567 1.5 2\n",
         "1234567\n", "", 0},
    // A NUL byte is no blank and no digit: the read meeting it stores 0.
    Case{"recip_nul_second", kRecip, {}, "3\n\0\n"sv, dialogue("0/3"), "", 0},
    Case{"recip_nul_first", kRecip, {}, "\0003 4\n"sv, dialogue("0/0"), "", 0},
    Case{"largest_nul_third", kLargest, {}, "-7 -8\0 9\n"sv, "0\n", "", 0},
    Case{"largest_nul_first", kLargest, {}, "\0 5 6\n"sv, "0\n", "", 0},
    // Nor is a byte above 127, whatever it means in some encoding.
    Case{"recip_utf8_letter_second", kRecip, {}, "3\n\xC3\xA9\n", dialogue("0/3"), "", 0},
    Case{"recip_latin1_no_break_space", kRecip, {}, "3\xA0 4\n", dialogue("0/3"), "", 0},
    Case{"largest_byte_255_third", kLargest, {}, "7 8 \xFF\n", "8\n", "", 0},
    Case{"largest_arabic_indic_digit", kLargest, {}, "-7 -8 \xD9\xA3\n", "0\n", "", 0},
    Case{"largest_high_byte_after_number", kLargest, {}, "9\xB2 1 2\n", "9\n", "", 0},
    // Carriage returns, form feeds and vertical tabs are blanks like any other.
    Case{"recip_crlf_lines", kRecip, {}, "\r\n+3\r\n\r\n-4\r\n", dialogue("-4/3"), "", 0},
    Case{"recip_form_feeds_and_tabs", kRecip, {}, "\v\f-3\f\v\f7", dialogue("7/-3"), "", 0},
    Case{"largest_crlf_lines", kLargest, {}, "-1\r\n-2\r\n-3\r\n", "-1\n", "", 0},
    Case{"largest_lone_carriage_returns", kLargest, {}, "1\r\r5\r2\r", "5\n", "", 0},
    Case{"largest_form_feeds_and_tabs", kLargest, {}, "\f\v4\v\v-4\f\f0", "4\n", "", 0},
};

INSTANTIATE_TEST_SUITE_P(Hostile, SurroundingsTest, testing::ValuesIn(kCases),
                         testing::PrintToStringParamName());

// A terminal that hangs up while the program waits for the rest of its
// input, as closing a terminal window does: SIGHUP ends the program,
// silently, as it ends most programs; with SIGHUP ignored or blocked, or
// where the terminal is not the program's controlling terminal and raises
// no signal, the write after it fails.  Where the input is the terminal,
// the read that waits for it fails too.
struct HangUpCase {
    const char* name;
    const std::string& program;
    Input input;
    Output output;
    int ignored_signal;
    int blocked_signal;
    std::string_view before;  // the input taken before the hang-up
    std::string_view after;
    std::string err;
    int exit_status;
    // qemu-user catches every signal whose default action ends a program,
    // an ignored or blocked one too, so that SIGHUP interrupts the
    // program's read, which then fails with EINTR, as it never does on a
    // real kernel.
    bool emulated_too = true;
    // Started as a shell's foreground job, not leading its session.
    bool job = false;
    // Where the input is typed at the terminal that is the output too:
    // the system wakes the read that waits before it has hung the terminal
    // up, so that a busy machine may let the program run on meanwhile,
    // before SIGHUP comes: its answer may still go to the terminal,
    // unseen, and only the read's line be written, and a program whose
    // SIGHUP is at its default may go on as where it is ignored.  What
    // standard error may then hold, with status 1; none for a row with one
    // outcome.
    const std::vector<std::string>* raced = nullptr;
    // The job's leader passes SIGHUP on as it ends, as a real shell does:
    // which of the signal and the failed read comes first is a race, so
    // that SIGHUP may end the program before or after any of its lines,
    // with status 129: `raced` then holds what standard error may hold
    // with status 1 or 129, beside `err` with `exit_status`.
    bool passes_hangup = false;
};

void PrintTo(const HangUpCase& c, std::ostream* out) { *out << c.name; }

// Killed by SIGHUP, as a shell reports it.
constexpr int kSighupStatus = 128 + SIGHUP;

// Whether the outcome is one of those that the row's race allows.
bool raced_outcome(const HangUpCase& c, const Outcome& outcome) {
    const bool status =
        outcome.exit_status == 1 || (c.passes_hangup && outcome.exit_status == kSighupStatus);
    return c.raced != nullptr && status &&
           std::find(c.raced->begin(), c.raced->end(), outcome.err) != c.raced->end();
}

class HangUpTest : public testing::TestWithParam<HangUpCase> {
  protected:
    void SetUp() override {
        if (!GetParam().emulated_too && emulated()) {
            GTEST_SKIP() << "under the emulator, SIGHUP interrupts every read";
        }
    }
};

TEST_P(HangUpTest, EndsByTheSignalOrSaysWhy) {
    const HangUpCase& c = GetParam();
    const std::string before = process_state();
    Surroundings terminal{c.input, c.output};
    terminal.ignored_signal = c.ignored_signal;
    terminal.blocked_signal = c.blocked_signal;
    if (c.job) {
        terminal.leader = JOB_LEADER_PATH;
        terminal.leader_passes_hangup = c.passes_hangup;
    }
    Child child(c.program, {}, terminal);
    child.send(c.before);
    if (c.input != Input::terminal) {
        child.await_input_taken(scaled(kHangLimit));
    }
    if (!emulated()) {
        // A read of a terminal fails only where the program waits in it
        // when the terminal hangs up; a read that starts later meets the
        // end of input.  With piped input, a program that waits for more
        // has written all that it writes before the read.  Under an
        // emulator, which cannot be watched so, only the rows of SIGHUP's
        // default action and of a terminal that is not the controlling
        // one run, whose outcome is the same wherever the program is.
        child.await_reading(scaled(kHangLimit));
    }

    child.hang_up();
    child.send(c.after);
    const Outcome outcome = child.finish(scaled(kHangLimit));

    const bool raced = raced_outcome(c, outcome);
    const std::string& err = raced ? outcome.err : c.err;
    EXPECT_FALSE(outcome.timed_out);
    EXPECT_EQ(outcome.err, err);
    EXPECT_EQ(outcome.err_writes, lines_of(err));
    EXPECT_EQ(outcome.exit_status, raced ? outcome.exit_status : c.exit_status);
    EXPECT_EQ(process_state(), before);
}

const std::string kRecipHungUp = "recip: error de escritura: Input/output error\n";
const std::string kLargestHungUp = "largest: error de escritura: Input/output error\n";
const std::string kRecipHungUpRead = "recip: error de lectura: Input/output error\n";
const std::string kLargestHungUpRead = "largest: error de lectura: Input/output error\n";

// What a program that ran on before the hang-up had ended may write
// (HangUpCase::raced): the read's line alone, where the answer still went
// to the terminal; and where SIGHUP, at its default, came too late, the
// lines of a program that ignores it as well.
const std::vector<std::string> kRecipReadAlone{kRecipHungUpRead};
const std::vector<std::string> kRecipRanOn{kRecipHungUpRead, kRecipHungUp + kRecipHungUpRead};
const std::vector<std::string> kLargestReadAlone{kLargestHungUpRead};
const std::vector<std::string> kLargestRanOn{kLargestHungUpRead,
                                             kLargestHungUp + kLargestHungUpRead};

std::vector<HangUpCase> hang_up_cases() {
    constexpr Input kPipe = Input::pipe;
    constexpr Input kTyped = Input::terminal;
    constexpr Output kShown = Output::terminal;
    constexpr Output kPiped = Output::pipe;
    const std::array all{
        HangUpCase{"recip", kRecip, kPipe, kShown, 0, 0, "3", " 4\n", "", kSighupStatus},
        HangUpCase{"recip_sighup_ignored", kRecip, kPipe, kShown, SIGHUP, 0, "3", " 4\n",
                   kRecipHungUp, 1, false},
        HangUpCase{"recip_sighup_blocked", kRecip, kPipe, kShown, 0, SIGHUP, "3", " 4\n",
                   kRecipHungUp, 1, false},
        HangUpCase{"recip_not_controlling", kRecip, kPipe, Output::other_terminal, 0, 0, "3",
                   " 4\n", kRecipHungUp, 1},
        // Both prompts shown, only the answer's line left to write.
        HangUpCase{"recip_answer_sighup_ignored", kRecip, kPipe, kShown, SIGHUP, 0, "3 4", "\n",
                   kRecipHungUp, 1, false},
        HangUpCase{"largest", kLargest, kPipe, kShown, 0, 0, "1 2", " 3\n", "", kSighupStatus},
        HangUpCase{"largest_sighup_ignored", kLargest, kPipe, kShown, SIGHUP, 0, "1 2", " 3\n",
                   kLargestHungUp, 1, false},
        HangUpCase{"largest_sighup_blocked", kLargest, kPipe, kShown, 0, SIGHUP, "1 2", " 3\n",
                   kLargestHungUp, 1, false},
        HangUpCase{"largest_not_controlling", kLargest, kPipe, Output::other_terminal, 0, 0, "1 2",
                   " 3\n", kLargestHungUp, 1},
        // Input typed at the terminal: the read that waits fails, and so
        // does the write after it where the output is the terminal too.
        HangUpCase{"recip_typed", kRecip, kTyped, kShown, 0, 0, "", "", "", kSighupStatus, true,
                   false, &kRecipRanOn},
        HangUpCase{"recip_typed_sighup_ignored", kRecip, kTyped, kShown, SIGHUP, 0, "", "",
                   kRecipHungUp + kRecipHungUpRead, 1, false, false, &kRecipReadAlone},
        HangUpCase{"recip_typed_sighup_blocked", kRecip, kTyped, kShown, 0, SIGHUP, "", "",
                   kRecipHungUp + kRecipHungUpRead, 1, false, false, &kRecipReadAlone},
        HangUpCase{"recip_typed_output_piped", kRecip, kTyped, kPiped, SIGHUP, 0, "", "",
                   kRecipHungUpRead, 1, false},
        HangUpCase{"largest_typed", kLargest, kTyped, kShown, 0, 0, "", "", "", kSighupStatus, true,
                   false, &kLargestRanOn},
        HangUpCase{"largest_typed_sighup_ignored", kLargest, kTyped, kShown, SIGHUP, 0, "", "",
                   kLargestHungUp + kLargestHungUpRead, 1, false, false, &kLargestReadAlone},
        HangUpCase{"largest_typed_sighup_blocked", kLargest, kTyped, kShown, 0, SIGHUP, "", "",
                   kLargestHungUp + kLargestHungUpRead, 1, false, false, &kLargestReadAlone},
        HangUpCase{"largest_typed_output_piped", kLargest, kTyped, kPiped, SIGHUP, 0, "", "",
                   kLargestHungUpRead, 1, false},
        // A hang-up signals only the session's leader: a foreground job,
        // SIGHUP at its default, has the read that waits fail, and goes on
        // as where SIGHUP is ignored, while its leader passes no SIGHUP on.
        // Its output is piped: the system wakes the read before it has
        // hung the terminal up, so a write to the terminal right after
        // the read may still go through.
        HangUpCase{"recip_typed_output_piped_foreground_job", kRecip, kTyped, kPiped, 0, 0, "", "",
                   kRecipHungUpRead, 1, false, true},
        HangUpCase{"largest_typed_output_piped_foreground_job", kLargest, kTyped, kPiped, 0, 0, "",
                   "", kLargestHungUpRead, 1, false, true},
        // A real shell passes SIGHUP on to its foreground job as it ends:
        // the program ends by it, with or without the read's line, or
        // goes on and says why, but never ends with status 0.
        HangUpCase{"recip_typed_output_piped_shell_job", kRecip, kTyped, kPiped, 0, 0, "", "", "",
                   kSighupStatus, false, true, &kRecipReadAlone, true},
        HangUpCase{"largest_typed_output_piped_shell_job", kLargest, kTyped, kPiped, 0, 0, "", "",
                   "", kSighupStatus, false, true, &kLargestReadAlone, true},
    };
    return {all.begin(), all.end()};
}

INSTANTIATE_TEST_SUITE_P(Terminal, HangUpTest, testing::ValuesIn(hang_up_cases()),
                         testing::PrintToStringParamName());

// The leader ignores SIGHUP itself, but starts its job with SIGHUP at its
// default, as a shell does: a job left with the leader's ignored SIGHUP
// would pass the foreground-job rows too, since the programs answer a
// hang-up alike either way.  What a program of the build machine's own,
// started as the job, was given shows in the signals it ignores.
TEST(JobLeader, StartsItsJobWithSighupAtItsDefault) {
    Surroundings terminal{Input::terminal, Output::pipe};
    terminal.leader = JOB_LEADER_PATH;
    terminal.tool = true;
    Child child("/bin/grep", {"^SigIgn:", "/proc/self/status"}, terminal);
    const Outcome outcome = child.finish(scaled(kHangLimit));
    ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
    const std::string mask = outcome.out.substr(outcome.out.find_first_of("0123456789abcdef"));
    const unsigned long long ignored = std::stoull(mask, nullptr, 16);
    EXPECT_EQ(ignored & (1ULL << (SIGHUP - 1)), 0U) << "the job ignores SIGHUP: " << outcome.out;
}

// Digits by the million: each program must stream through them to the
// nearest limit, in memory that does not grow with the input and in
// processor time that grows no faster than the input.  Each case runs on a
// short run of digits and on one 16 times as long, and the two are
// compared, which holds wherever the programs run: an emulator's own
// memory and speed, and how busy the machine is, are the same in both.
// 16 MiB of digits tell a program that keeps them or copies them apart as
// surely as more would, and take the same hang limit as any other run.
constexpr std::size_t kShort = std::size_t{1} << 20;
constexpr std::size_t kLonger = 16;
constexpr std::size_t kLong = kLonger * kShort;
// libc++ keeps every digit of a number while it reads it, in a buffer that
// doubles as it fills, so that the full buffer and its copy twice as large
// may be held at once: up to three bytes a digit.  libstdc++ keeps none.
std::size_t bytes_kept_per_digit() { return tested_build().library == "libc++" ? 3 : 0; }
// What the long run may hold beyond the short one, besides what the
// standard library keeps.  A program that kept the digits itself would
// hold 15 MiB more.
long max_growth_kib() {
    return (8L * 1024) + static_cast<long>(bytes_kept_per_digit() * (kLong - kShort) / 1024);
}
// How many times the short run's processor time the long one may take:
// 16 for a program whose time grows with its input, 256 for one whose
// time grows with its square, such as one that copies what it has read
// for every digit.
constexpr double kMaxTimeRatio = 4.0 * static_cast<double>(kLonger);

struct HugeCase {
    const char* name;
    const std::string& program;
    const char* before;
    char digit;
    const char* after;
    std::string out;
};

void PrintTo(const HugeCase& c, std::ostream* out) { *out << c.name; }

struct Streamed {
    Outcome outcome;
    long peak_kib = 0;  // with all the digits taken in, before the rest
};

// Runs the case on `digits` digits and checks its answer.  Its peak size is
// read with every digit taken in and the program waiting for the rest of
// the input, so that it is alive whether it would end next or not.
Streamed stream(const HugeCase& c, std::size_t digits) {
    Child child(c.program);
    child.send(c.before + std::string(digits, c.digit));
    child.await_input_taken(scaled(kHangLimit));
    Streamed streamed;
    streamed.peak_kib = child.peak_kib();
    child.send(c.after);
    streamed.outcome = child.finish(scaled(kHangLimit));

    EXPECT_FALSE(streamed.outcome.timed_out) << digits << " digits";
    EXPECT_EQ(streamed.outcome.out, c.out) << digits << " digits";
    EXPECT_EQ(streamed.outcome.err, "") << digits << " digits";
    EXPECT_EQ(streamed.outcome.exit_status, 0) << digits << " digits";
    return streamed;
}

class HugeInputTest : public testing::TestWithParam<HugeCase> {};

TEST_P(HugeInputTest, StreamsThroughInMemoryAndTimeThatDoNotGrowFasterThanTheInput) {
    const HugeCase& c = GetParam();

    const Streamed short_run = stream(c, kShort);
    const Streamed long_run = stream(c, kLong);

    ASSERT_GT(short_run.peak_kib, 0) << "no resident size was read";
    EXPECT_LT(long_run.peak_kib - short_run.peak_kib, max_growth_kib())
        << short_run.peak_kib << " KiB for the short run, " << long_run.peak_kib
        << " KiB for the long one";
    const auto microseconds = [](const Streamed& run) {
        return static_cast<double>(run.outcome.cpu_time.count());
    };
    EXPECT_LT(microseconds(long_run), kMaxTimeRatio * microseconds(short_run))
        << microseconds(short_run) << " us for the short run, " << microseconds(long_run)
        << " us for the long one";
}

const std::array kHugeCases{
    HugeCase{"recip_above_max_second", kRecip, "3 ", '9', "\n", dialogue("2147483647/3")},
    HugeCase{"recip_below_min_first", kRecip, "-", '9', " 4\n", dialogue("0/-2147483648")},
    HugeCase{"recip_leading_zeros", kRecip, "", '0', "5 6\n", dialogue("6/5")},
    HugeCase{"largest_above_max_first", kLargest, "", '1', " 2 3\n", "2147483647\n"},
    HugeCase{"largest_below_min_third", kLargest, "-2147483648 -2147483648 -", '7', "\n",
             "-2147483648\n"},
    HugeCase{"largest_leading_zeros", kLargest, "-4 ", '0', "7 5\n", "7\n"},
};

INSTANTIATE_TEST_SUITE_P(Digits, HugeInputTest, testing::ValuesIn(kHugeCases),
                         testing::PrintToStringParamName());

// A number whose digits the standard library must keep (libc++) needs more
// memory than the limit gives: the read that could not be finished is
// reported, and the values it left are those of a failed read.  Where the
// library keeps no digit (libstdc++), the same input is read to its
// nearest limit as ever.
struct LimitedCase {
    const char* name;
    const std::string& program;
    const char* before;
    char digit;
    const char* after;
    std::string out;       // where the digits need no memory
    std::string out_kept;  // where they are kept
    std::string err_kept;
};

void PrintTo(const LimitedCase& c, std::ostream* out) { *out << c.name; }

class MemoryLimitHugeInputTest : public testing::TestWithParam<LimitedCase> {};

// More digits than the limit has bytes, whatever else the program maps.
constexpr rlim_t kMemoryLimit = rlim_t{64} << 20;

TEST_P(MemoryLimitHugeInputTest, ReportsANumberThatDidNotFitInMemory) {
    const LimitedCase& c = GetParam();
    Surroundings limited;
    limited.memory_limit = kMemoryLimit;

    const Outcome outcome =
        run(c.program, c.before + std::string(kMemoryLimit, c.digit) + c.after, {}, limited);

    const bool kept = bytes_kept_per_digit() > 0;
    EXPECT_FALSE(outcome.timed_out);
    EXPECT_EQ(outcome.out, kept ? c.out_kept : c.out);
    EXPECT_EQ(outcome.err, kept ? c.err_kept : "");
    EXPECT_EQ(outcome.exit_status, kept ? 1 : 0);
}

const std::string kRecipNoMemory = "recip: error de lectura: Cannot allocate memory\n";
const std::string kLargestNoMemory = "largest: error de lectura: Cannot allocate memory\n";

const std::array kLimitedCases{
    LimitedCase{"recip_first", kRecip, "", '9', " 4\n", dialogue("0/2147483647"), dialogue("0/0"),
                kRecipNoMemory},
    LimitedCase{"recip_zeros_second", kRecip, "3 ", '0', "7\n", dialogue("7/3"), dialogue("0/3"),
                kRecipNoMemory},
    LimitedCase{"largest_second", kLargest, "1 ", '9', " 2\n", "2147483647\n", "1\n",
                kLargestNoMemory},
};

INSTANTIATE_TEST_SUITE_P(Digits, MemoryLimitHugeInputTest, testing::ValuesIn(kLimitedCases),
                         testing::PrintToStringParamName());

// HugeInputTest compares the highest resident size that a program has had,
// not its size at the moment it is read: a program that held the digits
// and gave them back must still show them.
TEST(PeakKib, IsTheHighestSizeAProgramHadNotItsCurrentOne) {
    Surroundings helper;
    helper.helper = true;
    Child probe(PEAK_PROBE_PATH, {}, helper);
    ASSERT_EQ(probe.output_after(11, scaled(kHangLimit)), "given back\n");

    EXPECT_GT(probe.peak_kib(), 64L * 1024);
    EXPECT_EQ(probe.finish(scaled(kHangLimit)).exit_status, 0);
}

// The descriptors that the test process has open.
std::set<std::string> open_descriptors() {
    std::set<std::string> open;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        open.insert(entry.path().filename().string());
    }
    return open;
}

// The highest descriptor that the test process has open, with every free
// number below it taken by a descriptor of `fillers`, so that whatever the
// test opens next is numbered above it.
int fill_below_highest(std::vector<Fd>& fillers) {
    const std::set<std::string> names = open_descriptors();
    const int highest =
        std::accumulate(names.begin(), names.end(), 0, [](int most, const std::string& name) {
            return std::max(most, std::stoi(name));
        });
    for (Fd filler(open("/dev/null", O_RDONLY | O_CLOEXEC));
         filler.get() >= 0 && filler.get() < highest;
         filler = Fd(open("/dev/null", O_RDONLY | O_CLOEXEC))) {
        fillers.push_back(std::move(filler));
    }
    return highest;
}

// Starts a Child with the test process allowed descriptors up to `limit`;
// false where its set-up failed.
bool starts_within(rlim_t limit, const Surroundings& surroundings) {
    rlimit before{};
    getrlimit(RLIMIT_NOFILE, &before);
    rlimit lowered = before;
    lowered.rlim_cur = limit;
    if (setrlimit(RLIMIT_NOFILE, &lowered) != 0) {
        throw std::runtime_error("setrlimit RLIMIT_NOFILE");
    }
    bool started = true;
    try {
        const Child child("true", {}, surroundings);
    } catch (const std::runtime_error&) {
        started = false;
    }
    setrlimit(RLIMIT_NOFILE, &before);
    return started;
}

// A set-up that fails half-way closes what it had made.  With room for one
// more descriptor each time, the harness runs out of them at each of its
// steps in turn, until it has room enough to start the program.
TEST(Child, LeaksNoDescriptorWhereItsSetUpFails) {
    std::vector<Fd> fillers;
    const auto highest = static_cast<rlim_t>(fill_below_highest(fillers));
    const std::set<std::string> held = open_descriptors();
    Surroundings surroundings{Input::terminal, Output::pipe};
    surroundings.tool = true;

    // How many more descriptors the test process had room for where the
    // set-up failed and left one open.
    std::vector<rlim_t> leaking;
    rlim_t room = 0;
    for (; room < 16 && !starts_within(highest + 1 + room, surroundings); ++room) {
        if (open_descriptors() != held) {
            leaking.push_back(room);
        }
    }
    EXPECT_EQ(leaking, std::vector<rlim_t>{});
    EXPECT_GT(room, 3U) << "the set-up failed at too few of its steps";
    EXPECT_LT(room, 16U) << "the set-up never succeeded";
}

TEST(Child, LeaksNoDescriptorWhereTheProgramCannotStart) {
    const std::set<std::string> held = open_descriptors();
    Surroundings surroundings{Input::terminal, Output::pipe};
    surroundings.tool = true;

    // Where the test process itself runs under qemu-user, which makes
    // posix_spawn's vfork a fork, the failed exec shows only as the
    // child's exit status.
    bool thrown = false;
    try {
        const Child child("/nonexistent/program", {}, surroundings);
    } catch (const std::runtime_error&) {
        thrown = true;
    }
    EXPECT_TRUE(thrown || emulated()) << "a program that does not exist started";
    EXPECT_EQ(open_descriptors(), held);
}

// Run by the memcheck tests alone, whose PROGRAM_LAUNCHER is memcheck: a
// helper that ran the programs without it would let every memory error
// in them pass.
TEST(Memcheck, RunsEachProgramUnderMemcheck) {
    Surroundings helper;
    helper.helper = true;
    const Outcome probe = run(MEMCHECK_PROBE_PATH, "", {}, helper);

    EXPECT_EQ(probe.exit_status, 99) << probe.err;
    EXPECT_NE(probe.err.find("uninitialised"), std::string::npos) << probe.err;
}

}  // namespace
