// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include "subprocess.hpp"
#include "tested_build.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// Runs the program that `tested_build()` names once for each row of a table, feeds it the row's
// text as input and compares all that comes back: output, error output and exit status. The rows
// pin down malformed and short input as well as good input, and all of them expect a plain answer
// and status 0. A parameterized test walks the table, and a separate test covers command-line
// arguments.
const std::string kProgram = tested_build().largest;

// `shown` leaves out the line end, which the test adds. `name` becomes part of the test's name, so
// it has to be unique in the table and made of letters, digits and underscores only.
struct Case {
    const char* name;
    std::string_view input;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of `Case`.
// `PrintToStringParamName` builds the test names from the same text, so printing more than the
// name here could make them invalid.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class LargestTest : public testing::TestWithParam<Case> {};

TEST_P(LargestTest, PrintsOnlyTheLargestOnALineOfItsOwn) {
    const Case& c = GetParam();

    const Outcome outcome = run(kProgram, c.input);

    EXPECT_FALSE(outcome.timed_out);
    // The whole output is compared, so a prompt or a second line would fail the test too.
    EXPECT_EQ(outcome.out, std::string(c.shown) + "\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exit_status, 0);
}

// Where a read fails, the row's other numbers are chosen to reveal what was stored. In "-5 x 9"
// the second read stores 0 and the third takes nothing, so 0 beats -5; an answer of 9 would mean
// that reading went on past the x.
const std::array kCases{
    // The largest in every position, and ties.
    Case{"ascending", "1 2 3\n", "3"},
    Case{"largest_first", "3 1 2\n", "3"},
    Case{"largest_second", "2 3 1\n", "3"},
    Case{"descending", "3 2 1\n", "3"},
    Case{"largest_second_smallest_first", "1 3 2\n", "3"},
    Case{"largest_first_smallest_second", "2 1 3\n", "3"},
    Case{"all_negative", "-1 -2 -3\n", "-1"},
    Case{"all_negative_largest_last", "-3 -2 -1\n", "-1"},
    Case{"all_equal", "5 5 5\n", "5"},
    Case{"first_two_tie_for_largest", "4 4 1\n", "4"},
    Case{"last_two_tie_for_largest", "1 4 4\n", "4"},
    Case{"outer_two_tie_for_largest", "4 1 4\n", "4"},
    Case{"zero_above_negatives", "-5 0 -7\n", "0"},
    Case{"negative_zero", "-0 -1 -2\n", "0"},
    Case{"plus_sign_and_leading_zeros", "+007 -0010 0006\n", "7"},
    Case{"limits", "-2147483648 0 2147483647\n", "2147483647"},
    Case{"limits_reversed", "2147483647 0 -2147483648\n", "2147483647"},
    Case{"all_at_lower_limit", "-2147483648 -2147483648 -2147483648\n", "-2147483648"},
    // White space of any kind, in any mix and amount, and no final line end.
    Case{"three_lines", "1\n2\n3\n", "3"},
    Case{"tabs_and_blank_lines", "\t1 \n\n\t 2\t\t\n\n3", "3"},
    Case{"carriage_returns", "1\r\n2\r\n3\r\n", "3"},
    Case{"form_feed_and_vertical_tab", "\f1\v2\f\v3", "3"},
    // What follows the third number is never read.
    Case{"fourth_number", "1 2 3 4\n", "3"},
    Case{"word_after_third", "1 2 3abc\n", "3"},
    Case{"fraction_after_third", "1 2 3.9\n", "3"},
    // A read that finds no digit stores 0; the reads after it take nothing.
    Case{"letter_first", "x 2 3\n", "0"},
    Case{"letter_first_negatives_after", "x -2 -3\n", "0"},
    Case{"letter_second", "5 x 9\n", "5"},
    Case{"letter_second_negative_first", "-5 x 9\n", "0"},
    Case{"letter_third", "7 8 x\n", "8"},
    Case{"letter_third_negatives_before", "-7 -8 x\n", "0"},
    Case{"lone_sign_third", "-7 -8 -\n", "0"},
    Case{"fraction_second", "-4 2.5 9\n", "2"},
    Case{"hexadecimal_prefix", "0x10 -1 -2\n", "0"},
    Case{"digit_grouping", "1,000 2 3\n", "1"},
    Case{"sign_apart_from_digits", "-1 - 5\n", "0"},
    // Out of range stores the nearest limit; the reads after it take nothing.
    Case{"above_max_third", "1 2 2147483648\n", "2147483647"},
    Case{"below_min_third", "1 2 -2147483649\n", "2"},
    Case{"far_above_max_third", "1 2 99999999999999999999999999\n", "2147483647"},
    Case{"far_below_min_third", "1 2 -99999999999999999999999999\n", "2"},
    Case{"above_max_first", "2147483648 1 2\n", "2147483647"},
    Case{"below_min_first", "-2147483649 -5 -6\n", "0"},
    Case{"below_min_second", "-5 -2147483649 -6\n", "0"},
    // Input that ends early leaves the missing values at 0.
    Case{"empty", "", "0"},
    Case{"only_blanks", " \t\n\n", "0"},
    Case{"one_positive", "5", "5"},
    Case{"one_negative", "-5\n", "0"},
    Case{"two_negatives", "-5 -6\n", "0"},
    Case{"two_numbers", "5 9", "9"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, LargestTest, testing::ValuesIn(kCases),
                         testing::PrintToStringParamName());

// The 7 exceeds every number in the input, so the answer would be 7 instead of 3 if arguments were
// counted.
TEST(Largest, IgnoresItsArguments) {
    const Outcome outcome = run(kProgram, "1 3 2\n", {"--help", "-5", "7"});

    EXPECT_EQ(outcome.out, "3\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exit_status, 0);
}

}  // namespace
