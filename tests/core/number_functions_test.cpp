#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "case_name.h"
#include "core/number_functions.h"

using namespace qb;

namespace {

struct StrictCase {
    const char16_t* text;
    double expected;
};

class StrToFloatStrictTest : public testing::TestWithParam<StrictCase> {};

TEST_P(StrToFloatStrictTest, Reads)
{
    double value = StrToFloatStrict(GetParam().text);
    EXPECT_EQ(value, GetParam().expected) << ToUTF8(GetParam().text);
    EXPECT_FALSE(value == 0 && std::signbit(value)) << "-0 from " << ToUTF8(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, StrToFloatStrictTest,
    testing::Values(
        StrictCase{u"12.5", 12.5},
        StrictCase{u"12,5", 12.5},
        StrictCase{u".5", 0.5},
        StrictCase{u",5", 0.5},
        StrictCase{u"-0,25", -0.25},
        StrictCase{u"+3.5", 3.5},
        StrictCase{u"12.", 12},
        StrictCase{u" 7", 7},
        StrictCase{u"\t 42", 42},
        StrictCase{u"0.1", 0.1},
        // Only the first eight decimals count.
        StrictCase{u"0.123456789", 0.12345678},
        StrictCase{u"4294967295", 4294967295.0},
        // Everything else is 0.
        StrictCase{u"7 ", 0},
        StrictCase{u"1e3", 0},
        StrictCase{u"+", 0},
        StrictCase{u"-", 0},
        StrictCase{u"-.", 0},
        StrictCase{u"-0,0", 0},
        StrictCase{u"", 0},
        StrictCase{u"   ", 0},
        StrictCase{u"/5", 0},
        StrictCase{u"abc", 0},
        StrictCase{u"--1", 0},
        StrictCase{u"1,2,3", 0},
        StrictCase{u"1.2.3", 0},
        StrictCase{u"12px", 0},
        // Past the unsigned 32-bit range the text is unreadable, not wrapped.
        StrictCase{u"4294967296", 0},
        StrictCase{u"4294967297.5", 0},
        StrictCase{u"-99999999999999999999", 0}),
    [](const auto& info) { return qb::test::CaseName(info.index, info.param.text); });

TEST(NumberFunctionsTest, ParseHexNumber)
{
    EXPECT_EQ(ParseHexNumber(u"ff"), 255u);
    EXPECT_EQ(ParseHexNumber(u"0xFF"), 255u);
    EXPECT_EQ(ParseHexNumber(u"0X1a"), 26u);
    EXPECT_EQ(ParseHexNumber(u"1Ah"), 26u);
    EXPECT_EQ(ParseHexNumber(u"0x1fH"), 31u);
    EXPECT_EQ(ParseHexNumber(u"FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(ParseHexNumber(u""), 0u);
    EXPECT_EQ(ParseHexNumber(u"0x"), 0u);
    EXPECT_EQ(ParseHexNumber(u"12g"), 0u);
    EXPECT_EQ(ParseHexNumber(u" 12"), 0u);
    EXPECT_EQ(ParseHexNumber(u"100000000"), 0u);
}

TEST(NumberFunctionsTest, RoundHalfAway)
{
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(0.5), 1);
    EXPECT_EQ(RoundHalfAway(1.4999), 1);
    EXPECT_EQ(RoundHalfAway(-1.6), -2);
    EXPECT_EQ(RoundHalfAway(1e20), INT32_MAX);
    EXPECT_EQ(RoundHalfAway(-1e20), INT32_MIN);
    EXPECT_EQ(RoundHalfAway(std::nan("")), 0);
}

TEST(NumberFunctionsTest, FloatToStrDigitsWritesShortFixedPoint)
{
    EXPECT_EQ(FloatToStrDigits(2, 1.5), u"1.5");
    EXPECT_EQ(FloatToStrDigits(2, 0.05), u".05");
    EXPECT_EQ(FloatToStrDigits(2, -0.25), u"-.25");
    EXPECT_EQ(FloatToStrDigits(2, 12.001), u"12");
    EXPECT_EQ(FloatToStrDigits(0, 7), u"7");
    EXPECT_EQ(FloatToStrDigits(3, 1234.5678), u"1234.568");
}

TEST(NumberFunctionsTest, InRangeIncludesBothEnds)
{
    EXPECT_TRUE(InRange(1, 1, 3));
    EXPECT_TRUE(InRange(3, 1, 3));
    EXPECT_FALSE(InRange(4, 1, 3));
    EXPECT_TRUE(InRange(0.5f, 0.0f, 1.0f));
    EXPECT_FALSE(InRange(-0.1f, 0.0f, 1.0f));
}

} // namespace
