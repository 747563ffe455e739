/*
 * Formats a TDateTime by a pattern of letter runs. FormatDateTime decodes the value into fields,
 * and DateTimeWriter scans the pattern once, appending to Out. Each run of one letter, in either
 * case, picks a field and its width. Runs of d, t and c expand the settings' composite patterns by
 * recursion, capped by kMaxNesting. Quoted text is copied literally, and / and : become the
 * settings' separators. TwelveHour, set once an am/pm marker is written, stays set for the rest of
 * the call, nested patterns included.
 */
#include "core/format_date_time.h"

#include <utility>

#include "core/ascii_text.h"
#include "core/exception.h"
#include "core/text_functions.h"

namespace qb {

namespace {

// A prefix test at position at that ignores ASCII case.
bool MatchesIgnoringCase(UStringView text, size_t at, UStringView word)
{
    return AsciiStartsText(text.substr(at), word);
}

// The composite patterns of the settings may name each other; deeper
// nesting than this is ignored rather than followed forever.
constexpr int kMaxNesting = 2;

class DateTimeWriter {
public:
    DateTimeWriter(const TDateTimeFields& fields, const TFormatSettings& settings)
        : F(fields)
        , S(settings)
    {
    }

    // nesting counts how many composite patterns enclose this one.
    void Write(UStringView pattern, int nesting);
    UString Out;

private:
    void Number(int32_t value, size_t minDigits);
    size_t RunLength(UStringView pattern, size_t at) const;
    bool TwelveHourMarkerFollows(UStringView pattern, size_t from) const;
    // Writes the am/pm marker at pattern[at] if there is one and returns its length.
    size_t AmPm(UStringView pattern, size_t at);
    // Past the depth limit a composite pattern writes nothing.
    void Nested(UStringView pattern, int nesting)
    {
        if (nesting < kMaxNesting)
            Write(pattern, nesting + 1);
    }

    const TDateTimeFields& F;
    const TFormatSettings& S;
    bool TwelveHour = false;
};

void DateTimeWriter::Number(int32_t value, size_t minDigits)
{
    // minDigits pads but never truncates: Number(7, 2) gives "07", and Number(2024, 2) gives
    // "2024".
    char16_t digits[12];
    size_t n = 0;
    uint32_t u = uint32_t(value);
    do {
        digits[n++] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u != 0);
    for (size_t k = n; k < minDigits; ++k)
        Out.push_back(u'0');
    while (n > 0)
        Out.push_back(digits[--n]);
}

size_t DateTimeWriter::RunLength(UStringView pattern, size_t at) const
{
    // Letters match regardless of case, so "yYyy" is one run of 4.
    char16_t c = UpperASCII(pattern[at]);
    size_t end = at + 1;
    while (end < pattern.size() && UpperASCII(pattern[end]) == c)
        ++end;
    return end - at;
}

bool DateTimeWriter::TwelveHourMarkerFollows(UStringView pattern, size_t from) const
{
    // Scans ahead from the end of an h run. The next unquoted h ends the search with false, and an
    // a that starts a marker gives true, so in "hh:nn hh am/pm" only the second h run turns to
    // 12-hour form.
    char16_t quote = 0;
    for (size_t i = from; i < pattern.size(); ++i) {
        char16_t c = pattern[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == u'"' || c == u'\'')
            quote = c;
        else if (c == u'h' || c == u'H')
            return false;
        else if (c == u'a' || c == u'A')
            return MatchesIgnoringCase(pattern, i, u"am/pm") || MatchesIgnoringCase(pattern, i, u"a/p") ||
                MatchesIgnoringCase(pattern, i, u"ampm");
    }
    return false;
}

size_t DateTimeWriter::AmPm(UStringView pattern, size_t at)
{
    // The am/pm and a/p forms copy the pattern's own letters, so their case is kept: "AM/pm"
    // writes "AM" before noon and "pm" from noon on.
    bool pm = F.Hour >= 12;
    if (MatchesIgnoringCase(pattern, at, u"am/pm")) {
        Out.append(pattern.substr(pm ? at + 3 : at, 2));
        return 5;
    }
    if (MatchesIgnoringCase(pattern, at, u"a/p")) {
        Out.push_back(pattern[pm ? at + 2 : at]);
        return 3;
    }
    if (MatchesIgnoringCase(pattern, at, u"ampm")) {
        Out.append(pm ? S.TimePMString : S.TimeAMString);
        return 4;
    }
    return 0;
}

void DateTimeWriter::Write(UStringView pattern, int nesting)
{
    // lastLetter skips non-letters, so the m in both "h:m" and "hh mm" is read as minutes.
    char16_t lastLetter = 0;
    size_t i = 0;
    while (i < pattern.size()) {
        char16_t c = pattern[i];
        char16_t token = UpperASCII(c);
        if (token >= u'A' && token <= u'Z') {
            if (token == u'M' && lastLetter == u'H')
                token = u'N';
            lastLetter = token;
        }
        size_t run = 1;
        switch (token) {
        // Runs of 1 or 2 give the year modulo 100, so 2024 gives "24"; longer runs give at least
        // four digits.
        case u'Y':
            run = RunLength(pattern, i);
            if (run <= 2)
                Number(F.Year % 100, 2);
            else
                Number(F.Year, 4);
            break;
        case u'M':
            run = RunLength(pattern, i);
            // Runs of 1 or 2 give the number, 3 the short name, and 4 or more the long name.
            if (run <= 2)
                Number(F.Month, run);
            else
                Out.append(run == 3 ? S.ShortMonthNames[size_t(F.Month - 1)] : S.LongMonthNames[size_t(F.Month - 1)]);
            break;
        case u'N':
            run = RunLength(pattern, i);
            Number(F.Minute, run >= 2 ? 2 : 1);
            break;
        case u'D':
            run = RunLength(pattern, i);
            // Runs of 1 or 2 give the day number, 3 and 4 the short and long weekday, 5 the short
            // date pattern, and 6 or more the long one.
            if (run <= 2)
                Number(F.Day, run);
            else if (run == 3)
                Out.append(S.ShortDayNames[size_t(F.DayOfWeek - 1)]);
            else if (run == 4)
                Out.append(S.LongDayNames[size_t(F.DayOfWeek - 1)]);
            else
                Nested(run == 5 ? S.ShortDateFormat : S.LongDateFormat, nesting);
            break;
        case u'H': {
            run = RunLength(pattern, i);
            int32_t hour = F.Hour;
            if (TwelveHour || TwelveHourMarkerFollows(pattern, i + run)) {
                // Hour 0 becomes 12, 13 becomes 1, and 12 stays 12.
                if (hour == 0)
                    hour = 12;
                else if (hour > 12)
                    hour -= 12;
            }
            Number(hour, run >= 2 ? 2 : 1);
            break;
        }
        case u'S':
            run = RunLength(pattern, i);
            Number(F.Second, run >= 2 ? 2 : 1);
            break;
        case u'Z':
            run = RunLength(pattern, i);
            // Runs of 2 or more always give three digits, so 5 milliseconds is "005".
            Number(F.MilliSecond, run >= 2 ? 3 : 1);
            break;
        case u'T':
            run = RunLength(pattern, i);
            Nested(run == 1 ? S.ShortTimeFormat : S.LongTimeFormat, nesting);
            break;
        case u'C':
            run = RunLength(pattern, i);
            Nested(S.ShortDateFormat, nesting);
            // The time part follows only when the value is not exactly midnight.
            if (F.Hour != 0 || F.Minute != 0 || F.Second != 0 || F.MilliSecond != 0) {
                Out.push_back(u' ');
                Nested(S.LongTimeFormat, nesting);
            }
            break;
        case u'A':
            run = AmPm(pattern, i);
            // A recognised marker switches every later hour to 12-hour form; any other a is copied
            // as it stands.
            if (run != 0)
                TwelveHour = true;
            else {
                Out.push_back(c);
                run = 1;
            }
            break;
        case u'/':
            Out.push_back(S.DateSeparator);
            break;
        case u':':
            Out.push_back(S.TimeSeparator);
            break;
        case u'"':
        case u'\'': {
            // An unclosed quote runs to the end of the pattern. Example: 'at' copies "at" and
            // advances 4 units, past both quotes.
            size_t close = pattern.find(c, i + 1);
            if (close == UStringView::npos)
                close = pattern.size();
            Out.append(pattern.substr(i + 1, close - i - 1));
            run = close < pattern.size() ? close - i + 1 : close - i;
            break;
        }
        default:
            Out.push_back(c);
            break;
        }
        i += run;
    }
}

} // namespace

UString FormatDateTime(UStringView pattern, TDateTime value, const TFormatSettings& settings)
{
    TDateTimeFields fields;
    // A value that cannot be decoded into calendar fields raises EConvertError.
    if (!TryDecodeDateTime(value, fields))
        throw EConvertError("Invalid date-time value for formatting");
    DateTimeWriter writer(fields, settings);
    // An empty pattern is formatted as "c".
    writer.Write(pattern.empty() ? UStringView(u"c") : pattern, 0);
    return std::move(writer.Out);
}

UString FormatDateTime(UStringView pattern, TDateTime value)
{
    // Uses the settings FormatSettings() returns.
    return FormatDateTime(pattern, value, FormatSettings());
}

} // namespace qb
