/*
 * Checks FormatDateTime against one fixed afternoon using a table of patterns. It then covers the
 * twelve-hour clock at midnight and noon, zero padding, both passed-in and process-wide
 * TFormatSettings, composite patterns that refer to themselves, and values outside the calendar.
 * Results go through ToUTF8 so that mismatches print as text, and CaseName names each
 * parameterized case after its pattern.
 */
#include <gtest/gtest.h>

#include "case_name.h"
#include "core/exception.h"
#include "core/format_date_time.h"

using namespace qb;

namespace {

struct PatternCase {
    const char16_t* pattern;
    const char16_t* expected;
};

// Tuesday, 29 May 2018, 13:45:10.123
const TDateTime kAfternoon = EncodeDate(2018, 5, 29) + EncodeTime(13, 45, 10, 123);

class FormatDateTimeTest : public testing::TestWithParam<PatternCase> {};

TEST_P(FormatDateTimeTest, Writes)
{
    EXPECT_EQ(ToUTF8(FormatDateTime(GetParam().pattern, kAfternoon)), ToUTF8(GetParam().expected))
        << "pattern " << ToUTF8(GetParam().pattern);
}

// Each case formats kAfternoon with its pattern; the lambda names the case from its index and
// pattern text.
INSTANTIATE_TEST_SUITE_P(Cases, FormatDateTimeTest,
    testing::Values(
        PatternCase{u"dd.mm.yy hh:nn:ss", u"29.05.18 13:45:10"},
        PatternCase{u"yyyy-mm-dd", u"2018-05-29"},
        PatternCase{u"d/m/yyyy", u"29/5/2018"},
        PatternCase{u"yy yyy yyyy", u"18 2018 2018"},
        PatternCase{u"ddd, dddd", u"Tue, Tuesday"},
        PatternCase{u"mmm mmmm", u"May May"},
        PatternCase{u"DD.MM.YYYY HH:NN", u"29.05.2018 13:45"},
        // m right after an hour, separators aside, means minutes; the next m is the month again.
        PatternCase{u"hh:mm", u"13:45"},
        PatternCase{u"h mm mm", u"13 45 05"},
        PatternCase{u"mm hh", u"05 13"},
        PatternCase{u"hh:nn:ss.zzz", u"13:45:10.123"},
        PatternCase{u"s z", u"10 123"},
        // Twelve-hour clock, the marker in the case it is written.
        PatternCase{u"h:nn am/pm", u"1:45 pm"},
        PatternCase{u"hh:nn AM/PM", u"01:45 PM"},
        PatternCase{u"h a/p", u"1 p"},
        PatternCase{u"h ampm", u"1 PM"},
        PatternCase{u"am/pm h", u"pm 1"},
        PatternCase{u"h 'am/pm' h", u"13 am/pm 13"},
        // Quoted text is copied; other characters too.
        PatternCase{u"'Day' d \"of\" mmmm", u"Day 29 of May"},
        PatternCase{u"'unclosed", u"unclosed"},
        PatternCase{u"[d] - x", u"[29] - x"},
        PatternCase{u"a b", u"a b"},
        // The composite patterns of the settings.
        PatternCase{u"c", u"5/29/2018 1:45:10 PM"},
        PatternCase{u"", u"5/29/2018 1:45:10 PM"},
        PatternCase{u"ddddd", u"5/29/2018"},
        PatternCase{u"dddddd", u"Tuesday, May 29, 2018"},
        PatternCase{u"t", u"1:45 PM"},
        PatternCase{u"tt", u"1:45:10 PM"}),
    [](const auto& info) { return qb::test::CaseName(info.index, info.param.pattern); });

TEST(FormatDateTimeTest, TwelveHourClockAroundMidnightAndNoon)
{
    TDateTime day = EncodeDate(2018, 5, 29);
    // On the twelve-hour clock hour 0 shows as 12 am and hour 12 as 12 pm, while hh still writes
    // 00.
    EXPECT_EQ(FormatDateTime(u"h:nn am/pm", day), u"12:00 am");
    EXPECT_EQ(FormatDateTime(u"h:nn am/pm", day + 0.5), u"12:00 pm");
    EXPECT_EQ(FormatDateTime(u"hh:nn", day), u"00:00");
    // Midnight leaves the time out of c.
    EXPECT_EQ(FormatDateTime(u"c", day), u"5/29/2018");
}

TEST(FormatDateTimeTest, PadsSmallFields)
{
    // Year 5 pads to four digits under yyyy and to two under yy. Single letters write no padding.
    TDateTime early = ComposeDateTime(EncodeDate(5, 1, 2), EncodeTime(3, 4, 5, 6));
    EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", early), u"0005-01-02 03:04:05.006");
    EXPECT_EQ(FormatDateTime(u"yy/m/d h:n:s.z", early), u"05/1/2 3:4:5.6");
    // Before 30 December 1899 the time still counts forward.
    EXPECT_EQ(FormatDateTime(u"dd.mm.yyyy hh:nn", -1.25), u"29.12.1899 06:00");
}

TEST(FormatDateTimeTest, UsesTheSettingsGiven)
{
    TFormatSettings german;
    german.DateSeparator = u'.';
    german.TimeSeparator = u'-';
    german.ShortDateFormat = u"dd/mm/yyyy";
    german.LongTimeFormat = u"hh:nn:ss";
    german.LongMonthNames[4] = u"Mai";
    german.ShortDayNames[2] = u"Di";
    // Separators in the pattern come from the settings: "/" becomes DateSeparator "." and ":"
    // becomes TimeSeparator "-".
    EXPECT_EQ(FormatDateTime(u"d/m/yyyy h:nn", kAfternoon, german), u"29.5.2018 13-45");
    EXPECT_EQ(FormatDateTime(u"ddd d mmmm", kAfternoon, german), u"Di 29 Mai");
    // c expands through the settings' ShortDateFormat and LongTimeFormat, which themselves use the
    // custom separators.
    EXPECT_EQ(FormatDateTime(u"c", kAfternoon, german), u"29.05.2018 13-45-10");

    // The process's record applies when none is given.
    TFormatSettings saved = FormatSettings();
    // SetFormatSettings changes the process-wide record, so the test restores it to keep later
    // tests on the defaults.
    SetFormatSettings(german);
    EXPECT_EQ(FormatDateTime(u"d/m", kAfternoon), u"29.5");
    SetFormatSettings(saved);
    EXPECT_EQ(FormatDateTime(u"d/m", kAfternoon), u"29/5");
}

TEST(FormatDateTimeTest, CompositePatternsThatNameThemselvesStop)
{
    TFormatSettings looping;
    looping.ShortDateFormat = u"c-";
    looping.LongTimeFormat = u"tt";
    looping.LongDateFormat = u"dddddd";
    // ShortDateFormat names c and LongTimeFormat names tt, so expansion must stop rather than
    // recurse without end. The output stays short and keeps the literal bar.
    UString out = FormatDateTime(u"c|dddddd", kAfternoon, looping);
    EXPECT_LT(out.size(), 40u);
    EXPECT_NE(out.find(u'|'), UString::npos);
}

TEST(FormatDateTimeTest, RefusesValuesOutsideTheCalendar)
{
    // Day numbers far outside the calendar throw EConvertError instead of producing a date.
    EXPECT_THROW(FormatDateTime(u"yyyy", 1e300), EConvertError);
    EXPECT_THROW(FormatDateTime(u"yyyy", -1e7), EConvertError);
}

} // namespace
