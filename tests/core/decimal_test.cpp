/*
 * Tests FormatDecimal, which writes a double with at most the given number of decimals. Trailing
 * zeros and a leading zero are dropped, halves round to even, and NaN and infinity give "0".
 * Format copies the returned characters and length into a std::string, and CaseName names each
 * case by its expected text.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "core/decimal.h"

using namespace qb;

namespace {

std::string Format(double value, int digits)
{
    DecimalText text = FormatDecimal(value, digits);
    // The result is a character buffer with a length, not a terminated string, so the copy takes
    // exactly Length characters.
    return std::string(text.Chars, size_t(text.Length));
}

struct DecimalCase {
    double value;
    int digits;
    const char* expected;
};

class FormatDecimalTest : public testing::TestWithParam<DecimalCase> {};

TEST_P(FormatDecimalTest, Writes)
{
    EXPECT_EQ(Format(GetParam().value, GetParam().digits), GetParam().expected)
        << GetParam().value << " with " << GetParam().digits << " digits";
}

// Floats such as 0.05f are not exact, yet still give ".05", and 12.001f at two digits loses its
// zeros to "12". -0.001 rounds to zero and keeps no minus sign, and 1e20 is written out in full.
INSTANTIATE_TEST_SUITE_P(Cases, FormatDecimalTest,
    testing::Values(
        DecimalCase{1.25, 2, "1.25"},
        DecimalCase{1.5, 2, "1.5"},
        DecimalCase{0.05f, 2, ".05"},
        DecimalCase{0.5, 1, ".5"},
        DecimalCase{12.001f, 2, "12"},
        DecimalCase{-0.25, 2, "-.25"},
        DecimalCase{3, 0, "3"},
        DecimalCase{0, 2, "0"},
        DecimalCase{-7, 3, "-7"},
        // Whole-number rounding takes halves to even.
        DecimalCase{2.5, 0, "2"},
        DecimalCase{3.5, 0, "4"},
        DecimalCase{-1.5, 0, "-2"},
        DecimalCase{-3.75, 1, "-3.8"},
        DecimalCase{123456.5, 1, "123456.5"},
        // Rounding the scaled value can carry into the integer part.
        DecimalCase{0.995, 2, "1"},
        DecimalCase{-0.001, 2, "0"},
        DecimalCase{1e20, 2, "100000000000000000000"},
        DecimalCase{std::nan(""), 2, "0"},
        DecimalCase{1.0 / 0.0, 2, "0"}),
    [](const auto& info) { return qb::test::CaseName(info.index, std::string_view(info.param.expected)); });

} // namespace
