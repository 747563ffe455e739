/*
 * Tests TDateTime, a double counting days from 30 December 1899 with the time of day as the
 * fraction. It checks encoding with the Gregorian leap rules, refusal of dates and times that do
 * not exist, decoding of every day over four centuries with weekdays, negative values before the
 * epoch, rounding near midnight and values outside years 1 to 9999.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "core/date_time.h"
#include "core/exception.h"

using namespace qb;

namespace {

TEST(DateTimeTest, EncodesDaysSinceTheEpoch)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1);
    // 36526 days from 30 December 1899 to 1 January 2000.
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
    EXPECT_EQ(EncodeDate(2018, 5, 29), 43249);
    EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
    EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465);
    EXPECT_EQ(EncodeDate(2024, 3, 1) - EncodeDate(2024, 2, 28), 2); // leap year
    EXPECT_EQ(EncodeDate(1900, 3, 1) - EncodeDate(1900, 2, 28), 1); // century, not leap
    EXPECT_EQ(EncodeDate(2000, 3, 1) - EncodeDate(2000, 2, 28), 2); // 400 years, leap
}

TEST(DateTimeTest, RejectsDatesThatDoNotExist)
{
    TDateTime value = 123;
    EXPECT_FALSE(TryEncodeDate(2018, 2, 29, value));
    EXPECT_FALSE(TryEncodeDate(2018, 2, 30, value));
    EXPECT_FALSE(TryEncodeDate(2018, 4, 31, value));
    EXPECT_FALSE(TryEncodeDate(2018, 13, 1, value));
    EXPECT_FALSE(TryEncodeDate(2018, 0, 1, value));
    EXPECT_FALSE(TryEncodeDate(2018, 1, 0, value));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, value));
    EXPECT_FALSE(TryEncodeDate(10000, 1, 1, value));
    // A failed TryEncodeDate leaves its output unchanged.
    EXPECT_EQ(value, 123);
    EXPECT_TRUE(TryEncodeDate(2016, 2, 29, value));
    EXPECT_THROW(EncodeDate(2018, 2, 30), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
}

TEST(DateTimeTest, DecodesEveryDayOfFourCenturies)
{
    // Walks 1 January 1800 to 31 December 2200 and checks the day numbers
    // and weekdays against a plain calendar count.
    TDateTime expected = EncodeDate(1800, 1, 1);
    int32_t weekday = 4; // 1 January 1800 was a Wednesday (1 = Sunday)
    for (int32_t y = 1800; y <= 2200; ++y) {
        for (int32_t m = 1; m <= 12; ++m) {
            for (int32_t d = 1; d <= DaysInMonth(y, m); ++d) {
                // ASSERT stops at the first wrong day instead of reporting every day after it.
                ASSERT_EQ(EncodeDate(y, m, d), expected) << y << "-" << m << "-" << d;
                TDateTimeFields f;
                ASSERT_TRUE(TryDecodeDateTime(expected, f));
                ASSERT_EQ(f.Year, y);
                ASSERT_EQ(f.Month, m);
                ASSERT_EQ(f.Day, d);
                ASSERT_EQ(f.DayOfWeek, weekday);
                expected += 1;
                // The weekday runs 1 to 7 and wraps: 7 % 7 + 1 = 1.
                weekday = weekday % 7 + 1;
            }
        }
    }
}

TEST(DateTimeTest, DecodesTheTimeOfDay)
{
    TDateTime value = EncodeDate(2018, 5, 29) + EncodeTime(13, 45, 10, 123);
    int32_t h, n, s, ms;
    DecodeTime(value, h, n, s, ms);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(n, 45);
    EXPECT_EQ(s, 10);
    EXPECT_EQ(ms, 123);
    // 3 is Tuesday when 1 is Sunday.
    EXPECT_EQ(DayOfWeek(value), 3); // a Tuesday

    // Before the epoch the fraction still counts forward from midnight.
    int32_t y, m, d;
    // -1.25 holds the date -1, 29 December 1899, and 0.25 of a day, 06:00; the fraction counts
    // forward from midnight whatever the sign.
    DecodeDate(-1.25, y, m, d);
    DecodeTime(-1.25, h, n, s, ms);
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0)), -1.25);
    // On the positive side the same parts simply add: 2 + 0.25.
    EXPECT_EQ(ComposeDateTime(EncodeDate(1900, 1, 1), EncodeTime(6, 0, 0, 0)), 2.25);

    // A time a hair before midnight rounds to the next day.
    TDateTimeFields f;
    // 0.9999999999 of a day is about 8.64 microseconds before midnight, so rounding to the
    // millisecond lands on 00:00 of the next day.
    ASSERT_TRUE(TryDecodeDateTime(EncodeDate(2018, 5, 29) + 0.9999999999, f));
    EXPECT_EQ(f.Day, 30);
    EXPECT_EQ(f.Hour, 0);
}

TEST(DateTimeTest, RefusesValuesOutsideTheCalendar)
{
    TDateTimeFields f;
    EXPECT_FALSE(TryDecodeDateTime(std::nan(""), f));
    EXPECT_FALSE(TryDecodeDateTime(INFINITY, f));
    // 3e6 lies past 2958465, 31 December 9999, and -7e5 lies before -693593, 1 January 0001.
    EXPECT_FALSE(TryDecodeDateTime(3e6, f));
    EXPECT_FALSE(TryDecodeDateTime(-7e5, f));
    EXPECT_FALSE(TryDecodeDateTime(1e300, f));
    int32_t y, m, d;
    // DecodeDate throws where TryDecodeDateTime returns false.
    EXPECT_THROW(DecodeDate(1e300, y, m, d), EConvertError);
}

TEST(DateTimeTest, NowIsToday)
{
    TDateTime now = Now();
    // Loose bounds, enough to see that the clock is read and encoded.
    EXPECT_GT(now, EncodeDate(2024, 1, 1));
    EXPECT_LT(now, EncodeDate(2200, 1, 1));
}

} // namespace
