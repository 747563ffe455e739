/*
 * Converts between date-time values (days since 30 December 1899, with the time of day as the
 * fraction) and calendar fields. DayNumber and CivilDate are inverse day-count conversions over
 * 400-year cycles. The encoders validate their fields and then call DayNumber. TryDecodeDateTime
 * rounds to the millisecond and then calls CivilDate, and the raising decoders share
 * DecodeOrRaise. Now builds a value from the system clock in local time.
 */
#include "core/date_time.h"

#include <cmath>
#include <ctime>

#include <sys/time.h>

#include "core/exception.h"

namespace qb {

namespace {

constexpr int64_t kMSecsPerDay = 86400000;
// Day numbers of the first and last valid date.
constexpr int64_t kFirstDay = -693593; // 1 January 0001
constexpr int64_t kLastDay = 2958465;  // 31 December 9999

// Days from 30 December 1899 to the given day of the proleptic Gregorian
// calendar. Works in 400-year cycles counted from 1 March 0000, so that the
// leap day falls at the end of each counted year.
int64_t DayNumber(int64_t year, int64_t month, int64_t day)
{
    // January and February count with the previous year, so each counted year ends with the leap
    // day. Example: 30 December 1899 gives cycle 4, yearOfCycle 299 and dayOfYear 304, so
    // dayOfCycle is 109511; 4 * 146097 + 109511 is 693899, which makes the result 0.
    year -= month <= 2;
    // Floors the division for negative years, where / on its own would truncate toward zero.
    int64_t cycle = (year >= 0 ? year : year - 399) / 400;
    int64_t yearOfCycle = year - cycle * 400;
    // (153 * m + 2) / 5 is the number of days before month m, counting March as month 0.
    int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    int64_t dayOfCycle = yearOfCycle * 365 + yearOfCycle / 4 - yearOfCycle / 100 + dayOfYear;
    // 1 March 0000 is 693899 days before 30 December 1899.
    return cycle * 146097 + dayOfCycle - 693899;
}

void CivilDate(int64_t dayNumber, int32_t& year, int32_t& month, int32_t& day)
{
    int64_t z = dayNumber + 693899;
    // Floors the division for days before 1 March 0000.
    int64_t cycle = (z >= 0 ? z : z - 146096) / 146097;
    int64_t dayOfCycle = z - cycle * 146097;
    // The three subtractions remove the leap days, so yearOfCycle comes out in 0 to 399.
    int64_t yearOfCycle = (dayOfCycle - dayOfCycle / 1460 + dayOfCycle / 36524 - dayOfCycle / 146096) / 365;
    int64_t dayOfYear = dayOfCycle - (365 * yearOfCycle + yearOfCycle / 4 - yearOfCycle / 100);
    int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = int32_t(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = int32_t(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // Gives back the year that January and February were moved to in DayNumber.
    year = int32_t(yearOfCycle + cycle * 400 + (month <= 2));
}

} // namespace

int32_t DaysInMonth(int32_t year, int32_t month)
{
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int32_t year, int32_t month, int32_t day, TDateTime& value)
{
    // A month outside 1 to 12 fails here too, because DaysInMonth returns 0 for it.
    if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month))
        return false;
    value = TDateTime(DayNumber(year, month, day));
    return true;
}

TDateTime EncodeDate(int32_t year, int32_t month, int32_t day)
{
    TDateTime value;
    if (!TryEncodeDate(year, month, day, value))
        throw EConvertError("Invalid argument to date encode");
    return value;
}

bool TryEncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t msec, TDateTime& value)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
        msec > 999)
        return false;
    // Example: 12:00:00.000 is 43200000 ms, which is 0.5 of a day.
    value = TDateTime(((hour * 60 + minute) * 60 + second) * 1000 + msec) / TDateTime(kMSecsPerDay);
    return true;
}

TDateTime EncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t msec)
{
    TDateTime value;
    if (!TryEncodeTime(hour, minute, second, msec, value))
        throw EConvertError("Invalid argument to time encode");
    return value;
}

bool TryDecodeDateTime(TDateTime value, TDateTimeFields& fields)
{
    // A rough bound with one day to spare keeps the int64 conversion in range; the exact bounds
    // are checked after rounding.
    if (!std::isfinite(value) || value < TDateTime(kFirstDay) - 1 || value > TDateTime(kLastDay) + 1)
        return false;
    // trunc and fabs split -1.25 into day -1 and a fraction of 0.25, which is 06:00, as the header
    // describes.
    double whole = std::trunc(value);
    int64_t day = int64_t(whole);
    int64_t msec = std::llround(std::fabs(value - whole) * kMSecsPerDay);
    // Example: 0.9999999999 rounds to 86400000 ms and becomes 00:00 on day 1.
    if (msec >= kMSecsPerDay) {
        // The time rounded up to the next midnight.
        msec -= kMSecsPerDay;
        ++day;
    }
    if (day < kFirstDay || day > kLastDay)
        return false;
    CivilDate(day, fields.Year, fields.Month, fields.Day);
    fields.MilliSecond = int32_t(msec % 1000);
    fields.Second = int32_t(msec / 1000 % 60);
    fields.Minute = int32_t(msec / 60000 % 60);
    fields.Hour = int32_t(msec / 3600000);
    // Day 0 was a Saturday.
    fields.DayOfWeek = int32_t(((day % 7) + 7 + 6) % 7) + 1;
    return true;
}

namespace {

TDateTimeFields DecodeOrRaise(TDateTime value)
{
    TDateTimeFields fields;
    if (!TryDecodeDateTime(value, fields))
        throw EConvertError("Invalid date-time value");
    return fields;
}

} // namespace

void DecodeDate(TDateTime value, int32_t& year, int32_t& month, int32_t& day)
{
    TDateTimeFields f = DecodeOrRaise(value);
    year = f.Year;
    month = f.Month;
    day = f.Day;
}

void DecodeTime(TDateTime value, int32_t& hour, int32_t& minute, int32_t& second, int32_t& msec)
{
    TDateTimeFields f = DecodeOrRaise(value);
    hour = f.Hour;
    minute = f.Minute;
    second = f.Second;
    msec = f.MilliSecond;
}

int32_t DayOfWeek(TDateTime value)
{
    return DecodeOrRaise(value).DayOfWeek;
}

TDateTime Now()
{
    timeval tv;
    gettimeofday(&tv, nullptr);
    time_t seconds = tv.tv_sec;
    tm local;
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    TDateTime date = TDateTime(DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
    // A leap second is shown as the last second of the minute.
    int64_t second = local.tm_sec < 59 ? local.tm_sec : 59;
    // Microseconds are truncated to whole milliseconds.
    int64_t msec = ((int64_t(local.tm_hour) * 60 + local.tm_min) * 60 + second) * 1000 + tv.tv_usec / 1000;
    return date + TDateTime(msec) / TDateTime(kMSecsPerDay);
}

} // namespace qb
