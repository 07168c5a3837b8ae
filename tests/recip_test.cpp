// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include "recip_dialogue.hpp"
#include "subprocess.hpp"
#include "tested_build.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>

namespace {

const std::string kProgram = tested_build().recip;

struct Case {
    const char* name;
    std::string_view input;
    const char* shown;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RecipTest : public testing::TestWithParam<Case> {};

TEST_P(RecipTest, PrintsBothPromptsAndTheInverse) {
    const Case& c = GetParam();

    const Outcome outcome = run(kProgram, c.input);

    EXPECT_FALSE(outcome.timed_out);
    EXPECT_EQ(outcome.out, dialogue(c.shown));
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exit_status, 0);
}

const std::array kCases{
    // Numbers as a user types them.
    Case{"two_lines", "3\n4\n", "4/3"},
    Case{"one_line", "3 4\n", "4/3"},
    Case{"zero_numerator", "0\n5\n", "5/0"},
    Case{"zero_denominator", "5\n0\n", "0/5"},
    Case{"signs", "+7\n-2\n", "-2/7"},
    Case{"both_negative", "-3 -4\n", "-4/-3"},
    Case{"not_reduced", "2 4\n", "4/2"},
    Case{"leading_zeros", "007 -0010\n", "-10/7"},
    Case{"negative_zero", "-0 3\n", "3/0"},
    Case{"limits", "-2147483648\n2147483647\n", "2147483647/-2147483648"},
    // White space of any kind and amount, and no final line end.
    Case{"tabs_and_blank_lines", " \t 3 \t\n\n\n  4", "4/3"},
    Case{"carriage_returns", "3\r\n4\r\n", "4/3"},
    Case{"form_feed_and_vertical_tab", "\f3\v4", "4/3"},
    // What follows the second number is never read.
    Case{"input_after_second", "3 4 5 x\n", "4/3"},
    Case{"word_after_second", "3 4abc\n", "4/3"},
    // A read that finds no digit stores 0; later reads take nothing.
    Case{"letter_second", "3\nx\n", "0/3"},
    Case{"fraction_first", "3.5\n2\n", "0/3"},
    Case{"letter_first", "x\n5\n", "0/0"},
    Case{"lone_minus_second", "3 -\n", "0/3"},
    Case{"sign_apart_from_digits", "+ 7 2\n", "0/0"},
    Case{"hexadecimal_prefix", "0x1A 2\n", "0/0"},
    Case{"digit_grouping", "1,000 2\n", "0/1"},
    // Out of range stores the nearest limit; later reads take nothing.
    Case{"above_max_second", "3\n2147483648\n", "2147483647/3"},
    Case{"below_min_second", "3\n-2147483649\n", "-2147483648/3"},
    Case{"far_above_max_second", "3 99999999999999999999999999\n", "2147483647/3"},
    Case{"far_below_min_second", "3 -99999999999999999999999999\n", "-2147483648/3"},
    Case{"above_max_first", "2147483648 5\n", "0/2147483647"},
    // Input that ends early leaves the missing values at 0.
    Case{"empty", "", "0/0"},
    Case{"only_blanks", "  \n\t\n", "0/0"},
    Case{"numerator_only", "3", "0/3"},
    Case{"numerator_then_line_end", "3\n", "0/3"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, RecipTest, testing::ValuesIn(kCases),
                         testing::PrintToStringParamName());

TEST(Recip, IgnoresItsArguments) {
    const Outcome outcome = run(kProgram, "3 4\n", {"--help", "-5", "7"});

    EXPECT_EQ(outcome.out, dialogue("4/3"));
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exit_status, 0);
}

// Each prompt must reach a pipe before the program waits for its answer.
TEST(Recip, ShowsEachPromptBeforeWaitingForItsAnswer) {
    Child child(kProgram);

    EXPECT_EQ(child.output_after(kFirstPrompt.size(), scaled(kHangLimit)), kFirstPrompt);

    child.send("3\n");
    EXPECT_EQ(child.output_after(kFirstPrompt.size() + kSecondPrompt.size(), scaled(kHangLimit)),
              kFirstPrompt + kSecondPrompt);

    child.send("4\n");
    const Outcome outcome = child.finish(scaled(kHangLimit));
    EXPECT_FALSE(outcome.timed_out);
    EXPECT_EQ(outcome.out, dialogue("4/3"));
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exit_status, 0);
}

}  // namespace
