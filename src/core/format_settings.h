#pragma once

// The locale of number and date formatting: separators, the composite date
// and time patterns, and month and day names. One record serves the whole
// process; it defaults to English names with "." decimal, "," thousands, "/"
// date and ":" time separators. Replace it only at start-up, before other
// threads read it. Callers that need a fixed notation whatever the locale
// (CSS, stored attributes) pass their own record to the formatters.

#include <array>

#include "core/ustring.h"

namespace qb {

struct TFormatSettings {
    char16_t DecimalSeparator = u'.';
    char16_t ThousandSeparator = u',';
    char16_t DateSeparator = u'/';
    char16_t TimeSeparator = u':';
    // Date patterns that the pattern letters c, ddddd, dddddd, t and tt stand for.
    UString ShortDateFormat = u"m/d/yyyy";
    UString LongDateFormat = u"dddd, mmmm d, yyyy";
    UString ShortTimeFormat = u"h:nn ampm";
    UString LongTimeFormat = u"h:nn:ss ampm";
    UString TimeAMString = u"AM";
    UString TimePMString = u"PM";
    // January first.
    std::array<UString, 12> ShortMonthNames = {
        u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    std::array<UString, 12> LongMonthNames = {u"January", u"February", u"March", u"April",
        u"May", u"June", u"July", u"August", u"September", u"October", u"November", u"December"};
    // Sunday first.
    std::array<UString, 7> ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
    std::array<UString, 7> LongDayNames = {
        u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
};

// The process's record.
const TFormatSettings& FormatSettings();
// Replaces the process's record; call at start-up only.
void SetFormatSettings(const TFormatSettings& settings);

} // namespace qb
