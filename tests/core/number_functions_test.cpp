/*
 * Pins the behaviour of the number helpers. StrToFloatStrict reads a whole UTF-16 string as a
 * decimal number with '.' or ',' as separator, and returns 0 for anything it refuses.
 * ParseHexNumber, RoundHalfAway, FloatToStrDigits and InRange are tested alongside it. The
 * parameterised suite runs each StrictCase through one test, names each instance from its index
 * and text with CaseName, and also checks that no case yields negative zero.
 */
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "case_name.h"
#include "core/number_functions.h"

using namespace qb;

namespace {

// One input, paired with the value StrToFloatStrict must return for it; refused inputs expect 0.
struct StrictCase {
    const char16_t* text;
    double expected;
};

class StrToFloatStrictTest : public testing::TestWithParam<StrictCase> {};

TEST_P(StrToFloatStrictTest, Reads)
{
    double value = StrToFloatStrict(GetParam().text);
    EXPECT_EQ(value, GetParam().expected) << ToUTF8(GetParam().text);
    // Refused or zero texts such as "-0,0" must give +0, because EXPECT_EQ alone treats -0 and +0
    // as equal.
    EXPECT_FALSE(value == 0 && std::signbit(value)) << "-0 from " << ToUTF8(GetParam().text);
}

// Leading blanks are skipped but trailing ones refuse the text. A sign needs a digit after it,
// only one separator may appear, digits beyond the eighth decimal are ignored, and values wider
// than 32 bits are read in full.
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
        // Past 32 bits the value is read, not wrapped nor dropped.
        StrictCase{u"4294967296", 4294967296.0},
        StrictCase{u"4294967297.5", 4294967297.5},
        StrictCase{u"-99999999999999999999", -1e20},
        StrictCase{u"5000000000,25", 5000000000.25}),
    [](const auto& info) { return qb::test::CaseName(info.index, info.param.text); });

TEST(NumberFunctionsTest, StrictReaderWithExponents)
{
    // With TExponent::Allowed, an e or E with an optional sign and digits scales the mantissa, so
    // 12.5e2 gives 1250; without it the same text is refused.
    EXPECT_EQ(StrToFloatStrict(u"12.5e2", TExponent::Allowed), 1250);
    EXPECT_EQ(StrToFloatStrict(u"12,5E+2", TExponent::Allowed), 1250);
    EXPECT_EQ(StrToFloatStrict(u"-4e-2", TExponent::Allowed), -0.04);
    EXPECT_EQ(StrToFloatStrict(u"5e9", TExponent::Allowed), 5e9);
    // An exponent that underflows gives 0.
    EXPECT_EQ(StrToFloatStrict(u"1e-400", TExponent::Allowed), 0);
    for (const char16_t* bad : {u"12.5e2", u"1e3"})
        EXPECT_EQ(StrToFloatStrict(bad), 0) << "refused by default";
    // An exponent needs digits on both sides and nothing after them, and 1e999 overflows a double,
    // so each of these reads as 0.
    for (const char16_t* bad : {u"e5", u"1e", u"1e+", u".e1", u"1e5x", u"1e999"})
        EXPECT_EQ(StrToFloatStrict(bad, TExponent::Allowed), 0) << ToUTF8(bad);
    // A 1 followed by 400 zeros exceeds the largest double, about 1.8e308, so it is refused; 300
    // zeros still fit.
    EXPECT_EQ(StrToFloatStrict(u"1" + UString(400, u'0')), 0) << "no double holds it";
    EXPECT_EQ(StrToFloatStrict(u"1" + UString(300, u'0')), 1e300);
}

TEST(NumberFunctionsTest, ParseHexNumber)
{
    // The digits may have an optional 0x or 0X prefix and an h or H suffix, and hex digits may be
    // in either case.
    EXPECT_EQ(ParseHexNumber(u"ff"), 255u);
    EXPECT_EQ(ParseHexNumber(u"0xFF"), 255u);
    EXPECT_EQ(ParseHexNumber(u"0X1a"), 26u);
    EXPECT_EQ(ParseHexNumber(u"1Ah"), 26u);
    EXPECT_EQ(ParseHexNumber(u"0x1fH"), 31u);
    EXPECT_EQ(ParseHexNumber(u"FFFFFFFF"), 0xFFFFFFFFu);
    // Empty or prefix-only text, a non-hex character, a leading blank and a value above 0xFFFFFFFF
    // all give 0.
    EXPECT_EQ(ParseHexNumber(u""), 0u);
    EXPECT_EQ(ParseHexNumber(u"0x"), 0u);
    EXPECT_EQ(ParseHexNumber(u"12g"), 0u);
    EXPECT_EQ(ParseHexNumber(u" 12"), 0u);
    EXPECT_EQ(ParseHexNumber(u"100000000"), 0u);
}

TEST(NumberFunctionsTest, RoundHalfAway)
{
    // Halves round away from zero on both sides of it.
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(0.5), 1);
    EXPECT_EQ(RoundHalfAway(1.4999), 1);
    EXPECT_EQ(RoundHalfAway(-1.6), -2);
    // Results beyond the int32 range clamp to its limits, and NaN gives 0.
    EXPECT_EQ(RoundHalfAway(1e20), INT32_MAX);
    EXPECT_EQ(RoundHalfAway(-1e20), INT32_MIN);
    EXPECT_EQ(RoundHalfAway(std::nan("")), 0);
}

TEST(NumberFunctionsTest, FloatToStrDigitsWritesShortFixedPoint)
{
    // The first argument caps the decimals, and trailing zeros and a lone leading zero are
    // dropped, so 0.05 writes ".05" and 12.001 at two decimals writes "12".
    EXPECT_EQ(FloatToStrDigits(2, 1.5), u"1.5");
    EXPECT_EQ(FloatToStrDigits(2, 0.05), u".05");
    EXPECT_EQ(FloatToStrDigits(2, -0.25), u"-.25");
    EXPECT_EQ(FloatToStrDigits(2, 12.001), u"12");
    EXPECT_EQ(FloatToStrDigits(0, 7), u"7");
    // 1234.5678 rounds at the third decimal to 1234.568.
    EXPECT_EQ(FloatToStrDigits(3, 1234.5678), u"1234.568");
}

TEST(NumberFunctionsTest, InRangeIncludesBothEnds)
{
    // Both bounds count as inside, for integers and for floats.
    EXPECT_TRUE(InRange(1, 1, 3));
    EXPECT_TRUE(InRange(3, 1, 3));
    EXPECT_FALSE(InRange(4, 1, 3));
    EXPECT_TRUE(InRange(0.5f, 0.0f, 1.0f));
    EXPECT_FALSE(InRange(-0.1f, 0.0f, 1.0f));
}

} // namespace
