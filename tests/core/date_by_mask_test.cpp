/*
 * Tests DateByMask, which reads text into a TDateTime. An empty mask or "auto" picks a layout from
 * the text; a given mask reads day, month, year, hour, minute and second fields in place. Text
 * that matches no layout, or a mask that reads no field, gives 0, while text that fits a layout
 * but breaks it raises EConvertError naming the mask in use. The value tests are parameterised and
 * named with CaseName by their input text.
 */
#include <gtest/gtest.h>

#include "case_name.h"
#include "core/date_by_mask.h"
#include "core/exception.h"
#include "core/format_date_time.h"

using namespace qb;

namespace {

TDateTime At(int32_t y, int32_t m, int32_t d, int32_t h = 0, int32_t n = 0, int32_t s = 0)
{
    // Expected values are built with EncodeDate and EncodeTime, so these tests also rely on the
    // calendar checked in date_time_test.
    return EncodeDate(y, m, d) + EncodeTime(h, n, s, 0);
}

struct MaskCase {
    const char16_t* value;
    const char16_t* mask;
    TDateTime expected;
};

class DateByMaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(DateByMaskTest, Reads)
{
    const MaskCase& c = GetParam();
    // EXPECT_DOUBLE_EQ allows a few units of rounding in the last place, since the time is a
    // fraction of a day.
    EXPECT_DOUBLE_EQ(DateByMask(c.value, c.mask), c.expected)
        << ToUTF8(c.value) << " with mask '" << ToUTF8(c.mask) << "'";
}

// Time zones and fractions of a second in the ISO form are dropped: 13:45:10.250+02:00 reads as
// 13:45:10. Two-digit years, three-letter month names in either case, and hours with one digit are
// accepted.
INSTANTIATE_TEST_SUITE_P(AutomaticLayouts, DateByMaskTest,
    testing::Values(
        MaskCase{u"2018-05-29", u"", At(2018, 5, 29)},
        MaskCase{u"2018-05-29T00:00:00Z", u"", At(2018, 5, 29)},
        MaskCase{u"2018-05-29T13:45:10.250+02:00", u"", At(2018, 5, 29, 13, 45, 10)},
        MaskCase{u"2018-05-29 13:45:10", u"", At(2018, 5, 29, 13, 45, 10)},
        MaskCase{u"2018-05-29 13:45:10", u"auto", At(2018, 5, 29, 13, 45, 10)},
        MaskCase{u"29.05.18", u"", At(2018, 5, 29)},
        MaskCase{u"29.05.2018", u"", At(2018, 5, 29)},
        MaskCase{u"29.05.2018 13:45:10", u"", At(2018, 5, 29, 13, 45, 10)},
        MaskCase{u"29.05.2018 7:05:09", u"", At(2018, 5, 29, 7, 5, 9)},
        MaskCase{u"29.05.2018 13:45", u"", At(2018, 5, 29, 13, 45)},
        MaskCase{u"29.05.2018 7:05", u"", At(2018, 5, 29, 7, 5)},
        MaskCase{u"29.05.18 13:45", u"", At(2018, 5, 29, 13, 45)},
        MaskCase{u"29.05.18 7:05", u"", At(2018, 5, 29, 7, 5)},
        MaskCase{u"29-May-2018", u"", At(2018, 5, 29)},
        MaskCase{u"29-SEP-18", u"", At(2018, 9, 29)},
        MaskCase{u"01-jan-99", u"", At(1999, 1, 1)},
        MaskCase{u"29-May-2018 13:45:10", u"", At(2018, 5, 29, 13, 45, 10)},
        // Russian month names, nominative or genitive.
        MaskCase{u"29-\u043C\u0430\u044F-2018", u"", At(2018, 5, 29)},
        MaskCase{u"29-\u041C\u0410\u0420-2018", u"", At(2018, 3, 29)},
        MaskCase{u"01-\u044F\u043D\u0432-2018", u"", At(2018, 1, 1)},
        MaskCase{u"01-\u0438\u044E\u043B-2018", u"", At(2018, 7, 1)},
        MaskCase{u"01-\u0434\u0435\u043A-2018", u"", At(2018, 12, 1)},
        // Nothing to read.
        MaskCase{u"", u"", 0},
        MaskCase{u"29.05.201", u"", 0},
        MaskCase{u"29.05.2018 13:45:10.5", u"", 0}),
    [](const auto& info) { return qb::test::CaseName(info.index, info.param.value); });

// Two-digit years split at 60: 59 gives 2059 and 60 gives 1960. A space may pad a two-character
// field. 1899-12-29 is day -1 and 06:00 is 0.25, so the result is -1.25, with the fraction added
// away from zero.
INSTANTIATE_TEST_SUITE_P(GivenMasks, DateByMaskTest,
    testing::Values(
        MaskCase{u"5/7/2018", u"d/m/yyyy", At(2018, 7, 5)},
        MaskCase{u"15/11/2018", u"d/m/yyyy", At(2018, 11, 15)},
        MaskCase{u" 5/ 7/2018", u"dd/mm/yyyy", At(2018, 7, 5)},
        MaskCase{u"05/29/18", u"mm/dd/yy", At(2018, 5, 29)},
        MaskCase{u"01.01.59", u"dd.mm.yy", At(2059, 1, 1)},
        MaskCase{u"01.01.60", u"dd.mm.yy", At(1960, 1, 1)},
        MaskCase{u"20180529", u"yyyymmdd", At(2018, 5, 29)},
        MaskCase{u"1899-12-29 06:00", u"yyyy-mm-dd hh:nn", -1.25},
        // A time alone is a fraction of a day.
        MaskCase{u"13:45:10", u"hh:nn:ss", EncodeTime(13, 45, 10, 0)},
        MaskCase{u"7:05", u"h:nn", EncodeTime(7, 5, 0, 0)},
        // A mask that reads no field gives 0.
        MaskCase{u"abc", u"---", 0}),
    [](const auto& info) { return qb::test::CaseName(info.index, info.param.value); });

TEST(DateByMaskTest, FormatsTheFeedDateOfTheDemo)
{
    // The ISO date of the demo feed, written back in the feed's dd.mm.yy form.
    EXPECT_EQ(FormatDateTime(u"dd.mm.yy hh:nn:ss", DateByMask(u"2018-05-29T00:00:00Z")), u"29.05.18 00:00:00");
}

TEST(DateByMaskTest, RaisesForTextThatDoesNotFit)
{
    struct Bad {
        const char16_t* value;
        const char16_t* mask;
    };
    // A short mask is not a wrong layout: "5" raises, while "29.05.201" in the automatic cases
    // gives 0.
    const Bad cases[] = {
        {u"31.02.2018", u""},          // no such date
        {u"29.02.2018", u""},          // not a leap year
        {u"2018-13-01", u""},          // month 13
        {u"2018-05-32", u""},          // day 32
        {u"2018-05-29 24:00:00", u""}, // hour 24
        {u"2018-05-29 12:60:00", u""}, // minute 60
        {u"2018-05-29 12:00:61", u""}, // second 61
        {u"ab.05.2018", u""},          // not a number
        {u"29-Foo-2018", u""},         // not a month name
        {u"5", u""},                   // too short for any layout
        {u"201", u"yyyy"},             // fewer than four year digits
        {u"2018-05", u"yyyy-mm-dd"},   // the day is missing
        {u"00.05.2018", u""},          // day 0
        {u"+1.05.2018", u""},          // a sign is not a digit
    };
    for (const Bad& c : cases)
        EXPECT_THROW(DateByMask(c.value, c.mask), EConvertError) << ToUTF8(c.value);

    try {
        DateByMask(u"31.02.2018");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        // The message names the mask the automatic reading chose for this text.
        EXPECT_EQ(e.Message(), u"Date/time string '31.02.2018' does not match mask 'dd.mm.yyyy'");
    }
}

} // namespace
