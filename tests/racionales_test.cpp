// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include "racionales.hpp"
#include "recip_dialogue.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

// Values are small and copied field by field.
static_assert(std::is_trivially_copyable_v<Racionales>);
static_assert(!std::is_polymorphic_v<Racionales>);
// Fails the build if a field is added or padding appears: the object must be exactly two ints
// wide.
static_assert(sizeof(Racionales) == 2 * sizeof(int));

namespace {

// Takes the place of std::cout's buffer for one test and remembers what had
// been written at each flush, so that a missing std::endl shows.
class CoutCapture : private std::stringbuf {
  public:
    // The stringbuf base is already built when its address goes to std::cout; rdbuf returns the
    // buffer it replaces, kept for the destructor.
    CoutCapture() : saved_(std::cout.rdbuf(this)) {}
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;
    CoutCapture(CoutCapture&&) = delete;
    CoutCapture& operator=(CoutCapture&&) = delete;
    // Runs before the base buffer is destroyed, so std::cout is not left pointing at a dead one.
    ~CoutCapture() override { std::cout.rdbuf(saved_); }

    [[nodiscard]] std::string text() const { return str(); }
    [[nodiscard]] const std::vector<std::string>& flushes() const { return flushes_; }

  private:
    // std::endl reaches this through the stream's flush. Each entry holds all the text so far, not
    // just what came since the last flush; returning -1 instead would set badbit on std::cout.
    int sync() override {
        flushes_.push_back(str());
        return 0;
    }

    std::streambuf* saved_;
    std::vector<std::string> flushes_;
};

struct Held {
    const char* name;
    int numerador;
    int denominador;
    const char* shown;
};

// PrintToStringParamName builds test names from this output, so each name must be unique and made
// of letters, digits and underscores.
void PrintTo(const Held& held, std::ostream* out) { *out << held.name; }

class InversoTest : public testing::TestWithParam<Held> {};

TEST_P(InversoTest, WritesTheExchangedValuesAsOneFlushedLine) {
    const Held& held = GetParam();
    Racionales racional(held.numerador, held.denominador);
    CoutCapture capture;

    racional.Inverso();

    const std::string line = kResult + held.shown + "\n";
    EXPECT_EQ(capture.text(), line);
    // One entry equal to the whole line means a single flush, made after the line end; a bare "\n"
    // would leave the list empty.
    EXPECT_EQ(capture.flushes(), std::vector<std::string>{line});
}

// Signs stay with their numbers and nothing is reduced: 3 over -4 shows as -4/3. The extremes
// expect a 32-bit int.
const std::array kHeld{
    Held{"positive", 3, 4, "4/3"},
    Held{"zero_numerator", 0, 5, "5/0"},
    Held{"zero_denominator", 7, 0, "0/7"},
    Held{"negative_numerator", -3, 4, "4/-3"},
    Held{"negative_denominator", 3, -4, "-4/3"},
    Held{"both_negative", -3, -4, "-4/-3"},
    Held{"not_reduced", 2, 4, "4/2"},
    Held{"one", 1, 1, "1/1"},
    Held{"extremes", INT_MIN, INT_MAX, "2147483647/-2147483648"},
    Held{"extremes_reversed", INT_MAX, INT_MIN, "-2147483648/2147483647"},
};

INSTANTIATE_TEST_SUITE_P(Values, InversoTest, testing::ValuesIn(kHeld),
                         testing::PrintToStringParamName());

TEST(Racionales, DefaultValueIsZeroOverZero) {
    Racionales racional;
    CoutCapture capture;

    racional.Inverso();

    EXPECT_EQ(capture.text(), kResult + "0/0\n");
}

TEST(Racionales, InversoKeepsTheExchangeSoASecondCallUndoesIt) {
    Racionales racional(3, 4);
    CoutCapture capture;

    racional.Inverso();
    racional.Inverso();

    // The first call stores 4 over 3, so the second shows 3/4.
    EXPECT_EQ(capture.text(), kResult + "4/3\n" + kResult + "3/4\n");
    EXPECT_EQ(capture.flushes().size(), 2U);
}

TEST(Racionales, CopiesAreIndependent) {
    Racionales original(3, 4);
    Racionales copy = original;
    CoutCapture capture;

    // The copy goes first: if it shared its fields with the original, the second line would read
    // 3/4.
    copy.Inverso();
    original.Inverso();

    EXPECT_EQ(capture.text(), kResult + "4/3\n" + kResult + "4/3\n");
}

}  // namespace
