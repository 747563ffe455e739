/*
 * Checks FormatFloat with parameterized tables of pattern, value and expected text. The tables are
 * grouped as digit places, rounding, thousands grouping, scientific notation, sections with
 * literals, and the general form that an empty pattern gives. Two further tests cover
 * TFormatSettings passed in or set process-wide, and the length of the output for long patterns
 * and huge values.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "case_name.h"
#include "core/format_float.h"

using namespace qb;

namespace {

struct NumberCase {
    const char16_t* pattern;
    double value;
    const char16_t* expected;
};

class FormatFloatTest : public testing::TestWithParam<NumberCase> {};

TEST_P(FormatFloatTest, Writes)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(ToUTF8(FormatFloat(c.pattern, c.value)), ToUTF8(c.expected))
        << "pattern " << ToUTF8(c.pattern) << " value " << c.value;
}

// A 0 place always writes a digit, while a # place writes one only when it is significant. So #
// writes nothing for zero, #.## drops the leading zero of 0.5, and #,##0 still writes 0 through
// its last place. A 0 after the point forces that decimal, so 0.0# on 5 gives 5.0, and "0." has no
// decimals, so 5.7 rounds to 6.
INSTANTIATE_TEST_SUITE_P(Digits, FormatFloatTest,
    testing::Values(
        NumberCase{u"0", 7, u"7"},
        NumberCase{u"000", 7, u"007"},
        NumberCase{u"0", 1234, u"1234"},
        NumberCase{u"0.00", 0.5, u"0.50"},
        NumberCase{u"#.##", 0.5, u".5"},
        NumberCase{u"0.##", 5, u"5"},
        NumberCase{u"0.##", 5.1, u"5.1"},
        NumberCase{u"0.0#", 5, u"5.0"},
        NumberCase{u"0.", 5.7, u"6"},
        NumberCase{u".00", 12.5, u"12.50"},
        NumberCase{u"#", 0, u""},
        NumberCase{u"#,##0", 0, u"0"},
        NumberCase{u"#0.0#", 0.04, u"0.04"},
        NumberCase{u"0.00", 1e20, u"100000000000000000000.00"}),
    [](const auto& info) { return qb::test::CaseName(info.index, info.param.expected); });

// 1.005 is stored slightly below itself as a double, yet gives 1.01. A carry can add a digit, as
// 9.999 becoming 10.00, or a group, as 999.5 becoming 1,000.
INSTANTIATE_TEST_SUITE_P(Rounding, FormatFloatTest,
    testing::Values(
        // Halves away from zero, on the decimal digits the number shows.
        NumberCase{u"0", 2.5, u"3"},
        NumberCase{u"0", 3.5, u"4"},
        NumberCase{u"0", -2.5, u"-3"},
        NumberCase{u"0.00", 1.005, u"1.01"},
        NumberCase{u"0.0#", 5.125, u"5.13"},
        NumberCase{u"0.00", 9.999, u"10.00"},
        NumberCase{u"#,##0", 999.5, u"1,000"},
        NumberCase{u"0.0", 0.05, u"0.1"},
        NumberCase{u"0.0", 0.04, u"0.0"},
        // What rounds to zero has no sign.
        NumberCase{u"0.00", -0.001, u"0.00"},
        NumberCase{u"0", -0.0, u"0"}),
    [](const auto& info) { return qb::test::CaseName(info.index, info.param.expected); });

// A comma anywhere among the digit places turns on grouping by threes, so #,# still groups
// 1234567. Leading 0 places pad with zeros and keep their separators, so 0,000 on 5 gives 0,005.
// For 1234.5 the two blanks before the first digit are kept, although the # places around them
// stay empty.
INSTANTIATE_TEST_SUITE_P(Thousands, FormatFloatTest,
    testing::Values(
        NumberCase{u"#,##0.00", 1234567.891, u"1,234,567.89"},
        NumberCase{u"#,##0", 123, u"123"},
        NumberCase{u"#,##0", -1234, u"-1,234"},
        NumberCase{u"#,#", 1234567, u"1,234,567"},
        NumberCase{u"0,000", 5, u"0,005"},
        NumberCase{u"000,000", 5, u"000,005"},
        // Blanks between the digit places are copied where they stand.
        NumberCase{u"# ### ##0", 1234567, u"1 234 567"},
        NumberCase{u"# ### ### ##0.##", 1234.5, u"  1 234.5"}),
    [](const auto& info) { return qb::test::CaseName(info.index, info.param.expected); });

// E+ always writes the exponent's sign and E- writes only a minus; 00 after it pads the exponent
// to two digits. The integer places of the mantissa fix its width, so ##0.0E+0 writes 12345 as
// 123.5E+2. 9.96 rounds to 10.0 and renormalizes to 1.0E+1.
INSTANTIATE_TEST_SUITE_P(Scientific, FormatFloatTest,
    testing::Values(
        NumberCase{u"0.00E+00", 12345, u"1.23E+04"},
        NumberCase{u"0.00E-00", 12345, u"1.23E04"},
        NumberCase{u"0.00e+00", 0.00012345, u"1.23e-04"},
        NumberCase{u"0.00E-00", 0.00012345, u"1.23E-04"},
        NumberCase{u"0.###E+0", 12345, u"1.235E+4"},
        NumberCase{u"##0.0E+0", 12345, u"123.5E+2"},
        NumberCase{u"0.0E+0", 9.96, u"1.0E+1"},
        NumberCase{u"0.00E+00", 0, u"0.00E+00"},
        NumberCase{u"0.00E+00", -12345, u"-1.23E+04"},
        NumberCase{u"0E+0", 1e100, u"1E+100"}),
    [](const auto& info) { return qb::test::CaseName(info.index, info.param.expected); });

// Semicolons split the pattern into sections for positive, negative and zero values. A negative
// section writes no minus of its own, and an empty or missing one falls back to the first section
// with a minus. The zero section covers values that round to zero in the first section, such as
// ±0.001 at two decimals. A fourth section is ignored and quoted semicolons do not split. Unquoted
// $, %, "Eh" and text are copied, and the minus goes before them. An unclosed quote runs to the
// end.
INSTANTIATE_TEST_SUITE_P(SectionsAndLiterals, FormatFloatTest,
    testing::Values(
        NumberCase{u"#,##0.00;(#,##0.00)", -1234.5, u"(1,234.50)"},
        NumberCase{u"#,##0.00;(#,##0.00)", 1234.5, u"1,234.50"},
        NumberCase{u"#,##0.00;(#,##0.00);'zero'", 0, u"zero"},
        NumberCase{u"0.00;(0.00);'zero'", 0.001, u"zero"},
        NumberCase{u"0.00;(0.00);'zero'", -0.001, u"zero"},
        NumberCase{u"0.00;;'zero'", -1.5, u"-1.50"},
        NumberCase{u"0.00;", -1.5, u"-1.50"},
        NumberCase{u"0;-0;zero;ignored", 0, u"zero"},
        NumberCase{u"'a;b' 0", 5, u"a;b 5"},
        NumberCase{u"\"$\"#,##0.00", 1234.5, u"$1,234.50"},
        NumberCase{u"$#,##0.00", -1234.5, u"-$1,234.50"},
        NumberCase{u"0 %", 42, u"42 %"},
        NumberCase{u"0.0 'kg'", 2.25, u"2.3 kg"},
        NumberCase{u"Eh 0", 3, u"Eh 3"},
        NumberCase{u"'unclosed 0", 3, u"unclosed 0"},
        NumberCase{u"no digits", -3, u"-no digits"}),
    [](const auto& info) { return qb::test::CaseName(info.index, info.param.expected); });

// An empty pattern writes only the digits needed, with no trailing zeros, and uses E with no plus
// sign for 1e20. NaN and the infinities print as words whatever the pattern.
INSTANTIATE_TEST_SUITE_P(General, FormatFloatTest,
    testing::Values(
        NumberCase{u"", 1.5, u"1.5"},
        NumberCase{u"", 100, u"100"},
        NumberCase{u"", 0.1, u"0.1"},
        NumberCase{u"", -0.0, u"0"},
        NumberCase{u"", 1e20, u"1E20"},
        NumberCase{u"", -1.5e-10, u"-1.5E-10"},
        NumberCase{u"0.00", NAN, u"NAN"},
        NumberCase{u"0.00", INFINITY, u"INF"},
        NumberCase{u"0.00", -INFINITY, u"-INF"}),
    [](const auto& info) { return qb::test::CaseName(info.index, info.param.expected); });

TEST(FormatFloatTest, UsesTheSettingsGiven)
{
    TFormatSettings settings;
    settings.DecimalSeparator = u',';
    settings.ThousandSeparator = u'\u00A0';
    // The thousand separator here is a no-break space and the decimal separator a comma. The empty
    // pattern uses the settings' decimal separator too.
    EXPECT_EQ(FormatFloat(u"#,##0.00", 1234567.891, settings), u"1\u00A0234\u00A0567,89");
    EXPECT_EQ(FormatFloat(u"", 2.5, settings), u"2,5");

    TFormatSettings saved = FormatSettings();
    // Without a settings argument the process-wide record applies. The test restores it so later
    // tests see the default separator.
    SetFormatSettings(settings);
    EXPECT_EQ(FormatFloat(u"0.0", 2.5), u"2,5");
    SetFormatSettings(saved);
    EXPECT_EQ(FormatFloat(u"0.0", 2.5), u"2.5");
}

TEST(FormatFloatTest, LongPatternsAndHugeNumbersStayBounded)
{
    UString manyPlaces = u"0." + UString(400, u'0');
    // 400 decimal places give 402 characters: fifteen 3s after the point, then zeros for every
    // remaining place.
    UString out = FormatFloat(manyPlaces, 1.0 / 3);
    ASSERT_EQ(out.size(), 402u);
    EXPECT_EQ(out.substr(0, 17), u"0.333333333333333");
    EXPECT_EQ(out.substr(17, 5), u"00000");
    // With a single 0 place, 1e308 writes all 309 of its integer digits.
    EXPECT_EQ(FormatFloat(u"0", 1e308).size(), 309u);
}

} // namespace
