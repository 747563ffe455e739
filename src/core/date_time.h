#pragma once

// Date-time values: days since 30 December 1899 with the time of day as the
// fraction (0.5 is noon). Days before that date are negative; their fraction
// still counts forward from midnight (-1.25 is 29 December 1899, 06:00).
// Valid dates run from 1 January 0001 to 31 December 9999.

#include <cstdint>

namespace qb {

using TDateTime = double;

struct TDateTimeFields {
    int32_t Year = 0, Month = 0, Day = 0;
    int32_t Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
    int32_t DayOfWeek = 0; // 1 = Sunday .. 7 = Saturday
};

constexpr bool IsLeapYear(int32_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Days in the month, or 0 for a month outside 1 to 12.
int32_t DaysInMonth(int32_t year, int32_t month);

// False for dates that do not exist (30 February, month 13, year 0).
bool TryEncodeDate(int32_t year, int32_t month, int32_t day, TDateTime& value);
// Raises EConvertError for a date that does not exist.
TDateTime EncodeDate(int32_t year, int32_t month, int32_t day);

// The fraction of a day; false unless hour < 24, minute and second < 60, msec < 1000.
bool TryEncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t msec, TDateTime& value);
TDateTime EncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t msec);

// A date plus a time of day. Before 30 December 1899 the fraction counts
// forward from midnight of a negative day, so there it is subtracted.
constexpr TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    return date < 0 ? date - time : date + time;
}

// Splits value to the nearest millisecond; false for NaN, infinities and
// values outside the valid dates.
bool TryDecodeDateTime(TDateTime value, TDateTimeFields& fields);
// These raise EConvertError where TryDecodeDateTime fails.
void DecodeDate(TDateTime value, int32_t& year, int32_t& month, int32_t& day);
void DecodeTime(TDateTime value, int32_t& hour, int32_t& minute, int32_t& second, int32_t& msec);
int32_t DayOfWeek(TDateTime value);

// The local date and time now.
TDateTime Now();

} // namespace qb
