/*
 * Reads cell values as numbers of days and writes them through the cell formats. FormatCellValue
 * sends date fields straight to the date parser. All other fields go through ReadCellNumber, which
 * accepts plain decimal text, a 19-character date-time or a duration with any number of hours.
 * FormatNumberCell then picks a number pattern, whole minutes, a long duration or a date pattern.
 * Any EHtException raised while reading or writing gives back the value unchanged.
 */
#include "templates/datapacket_format.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/date_by_mask.h"
#include "core/exception.h"
#include "core/format_date_time.h"
#include "core/format_float.h"
#include "core/number_functions.h"
#include "templates/report_text.h"

namespace qb {

namespace {

// Reads one to Width digits; false when there are none or more.
bool ReadDigits(UStringView s, size_t Width, int64_t& Value)
{
    // The width test comes first, so at most Width digits (9 at most here) are ever accumulated
    // and the int64 cannot overflow.
    if (s.empty() || s.size() > Width)
        return false;
    Value = 0;
    for (char16_t c : s) {
        if (!IsDigitChar(c))
            return false;
        Value = Value * 10 + (c - u'0');
    }
    return true;
}

// "nn" or "nn:ss" after the hours of a time, as a fraction of a day.
bool ReadMinutesAndSeconds(UStringView s, double& Days)
{
    size_t colon = s.find(u':');
    int64_t minutes = 0;
    int64_t seconds = 0;
    if (!ReadDigits(s.substr(0, colon), 2, minutes) || minutes > 59)
        return false;
    if (colon != UStringView::npos && (!ReadDigits(s.substr(colon + 1), 2, seconds) || seconds > 59))
        return false;
    // For example, "30:15" gives (30*60+15)/86400, about 0.021007 of a day.
    Days = double(minutes * 60 + seconds) / 86400.0;
    return true;
}

// A number as the cell formats read it, or false when it cannot be read.
bool ReadCellNumber(UStringView Value, double& Number)
{
    UStringView trimmed = TrimBlanks(Value);
    size_t colon = trimmed.find(u':');
    if (colon == UStringView::npos) {
        // Text without a colon is read as a plain number, exponents allowed.
        Number = StrToFloatStrict(trimmed, TExponent::Allowed);
        return true;
    }
    if (trimmed.size() == 19) {
        // A '-' at index 4 means the year comes first; anything else is read day first.
        UStringView mask = trimmed[4] == u'-' ? UStringView(u"yyyy-mm-dd hh:nn:ss") : UStringView(u"dd.mm.yyyy hh:nn:ss");
        Number = DateByMask(trimmed, mask);
        return true;
    }
    // A duration: any number of hours, then minutes and seconds.
    UStringView hours = trimmed.substr(0, colon);
    // Leading zeros are dropped, so they do not count toward the 9-digit limit; "00:30" leaves no
    // hours and reads as 0 hours.
    while (!hours.empty() && hours.front() == u'0')
        hours.remove_prefix(1);
    int64_t h = 0;
    if (!hours.empty() && !ReadDigits(hours, 9, h))
        return false;
    double rest = 0;
    if (!ReadMinutesAndSeconds(trimmed.substr(colon + 1), rest))
        return false;
    // For example, "27:30" gives 27/24 + 1800/86400 = 1.125 + 0.020833 = 1.145833 days.
    Number = double(h) / 24.0 + rest;
    return true;
}

// Rounds to the nearest whole number, halves to even.
double RoundToEven(double x)
{
    // std::nearbyint follows the current rounding mode, which by default rounds to nearest with
    // halves to even.
    return std::nearbyint(x);
}

UString FormatNumberCell(UStringView Value, UStringView Format)
{
    double number = 0;
    if (!ReadCellNumber(Value, number))
        return UString(Value);
    // Format is never empty here, because FormatCellValue returns early for an empty format.
    if (Format.front() == u'#' || Format.front() == u'-' || Format.front() == u'0')
        return UString(TrimBlanks(FormatFloat(Format, number)));
    if (Format == u"mmm") {
        // 1.145833 days gives 1650 minutes; a result that is not finite or lies beyond 9e15, close
        // to the limit of exact integers in a double, comes back unchanged.
        double minutes = RoundToEven(number * 1440.0);
        if (!std::isfinite(minutes) || std::fabs(minutes) > 9.0e15)
            return UString(Value);
        return FromASCII(std::to_string(int64_t(minutes)));
    }
    if (Format == u"hhh:nn:ss") {
        UString clock = FormatDateTime(u"hh:nn:ss", number);
        if (number >= 1) {
            // The clock shows only the hours within the day, so its hour digits are replaced by
            // all the hours: 1.145833 gives "03:30:00", then "27:30:00".
            double hours = std::trunc(number * 24.0);
            if (hours > 9.0e15)
                return UString(Value);
            size_t colon = clock.find(u':');
            clock.replace(0, colon, FromASCII(std::to_string(int64_t(hours))));
        }
        return clock;
    }
    return FormatDateTime(Format, number);
}

} // namespace

UString PrecisionFormat(int32_t Precision)
{
    // Precision is clamped to 0..15: 2 gives "0.##", a negative value gives "0." and 20 gives
    // fifteen "#".
    return u"0." + UString(size_t(std::clamp(Precision, 0, 15)), u'#');
}

bool ReadClockTime(UStringView Text, double& Days)
{
    size_t colon = Text.find(u':');
    int64_t hours = 0;
    // Hours must be one or two digits and at most 23, so "24:00" and "100:00" are refused; "9:05"
    // gives 9/24 plus 300/86400.
    if (colon == UStringView::npos || !ReadDigits(Text.substr(0, colon), 2, hours) || hours > 23)
        return false;
    double rest = 0;
    if (!ReadMinutesAndSeconds(Text.substr(colon + 1), rest))
        return false;
    Days = double(hours) / 24.0 + rest;
    return true;
}

UString FormatCellValue(UStringView Value, UStringView FieldType, UStringView Format)
{
    if (Value.empty() || Format.empty())
        return UString(Value);
    try {
        if (FieldType == u"date" || FieldType == u"datetime")
            return FormatDateTime(Format, DateByMask(Value));
        return FormatNumberCell(Value, Format);
    } catch (const EHtException&) {
        return UString(Value);
    }
}

} // namespace qb
