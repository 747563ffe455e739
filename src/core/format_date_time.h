#pragma once

// Writes a date-time value by a pattern of letters, as templates and reports
// let authors write them ("dd.mm.yy hh:nn:ss", "dddd, mmmm d").
//
// Pattern letters, in either case:
//   d, dd          day, two-digit day        ddd, dddd   short, long day name
//   ddddd, dddddd  the short, long date pattern of the settings
//   m, mm          month, two-digit month    mmm, mmmm   short, long month name
//                  (m and mm right after an hour, separators aside, are minutes)
//   yy, yyyy       two-digit, four-digit year
//   h, hh          hour (12-hour when an am/pm marker follows before the next hour)
//   n, nn          minutes                   s, ss       seconds
//   z, zzz         milliseconds, plain and three-digit
//   t, tt          the short, long time pattern of the settings
//   c              the short date pattern, then the long time pattern unless
//                  the time is midnight
//   am/pm, a/p     the marker, written in the letter case of the pattern
//   ampm           the settings' AM and PM texts
//   / and :        the settings' date and time separators
//   "..." '...'    copied without the quotes
// Every other character is copied. An empty pattern stands for "c".

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/ustring.h"

namespace qb {

// Raises EConvertError for a value outside the valid dates.
UString FormatDateTime(UStringView pattern, TDateTime value);
UString FormatDateTime(UStringView pattern, TDateTime value, const TFormatSettings& settings);

} // namespace qb
