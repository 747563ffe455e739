/*
 * Reads a date-time value out of text by walking a layout mask. DateByMask turns "auto" or an
 * empty mask into one chosen by AutomaticMask from the value's length and third character.
 * MaskReader then walks the mask and the value in step: each run of a field letter reads one
 * number or month name at Pos, and every other mask character skips one character of the value.
 * Once the walk is done, the fields that were read are checked and encoded with TryEncodeDate and
 * TryEncodeTime. Any failure throws EConvertError through Fail, which quotes both the value and
 * the mask.
 */
#include "core/date_by_mask.h"

#include <algorithm>

#include "core/char_classes.h"
#include "core/exception.h"
#include "core/text_functions.h"

namespace qb {

namespace {

UStringView AutomaticMask(UStringView value)
{
    bool dotted = value.size() > 2 && value[2] == u'.';
    // Short values without a dot: 10 characters means an ISO date, 11 a four-digit year with a
    // month name, and any other length a two-digit year with a month name.
    if (value.size() < 12) {
        if (!dotted)
            return value.size() == 10 ? u"yyyy-mm-dd" : value.size() == 11 ? u"dd-mmm-yyyy" : u"dd-mmm-yy";
        switch (value.size()) {
        case 10: return u"dd.mm.yyyy";
        case 8: return u"dd.mm.yy";
        // The empty view makes DateByMask return 0 without reading.
        default: return {};
        }
    }
    // From 12 characters on, a hyphen at index 2 picks the month-name form. "2018-05-29T00:00:00Z"
    // has '1' there, so it gets "yyyy-mm-dd hh:nn:ss"; the 'T' falls under the mask's space and
    // the trailing 'Z' lies beyond the mask.
    if (!dotted)
        return value[2] != u'-' ? u"yyyy-mm-dd hh:nn:ss" : u"dd-mmm-yyyy hh:nn:ss";
    switch (value.size()) {
    case 19: return u"dd.mm.yyyy hh:nn:ss";
    case 18: return u"dd.mm.yyyy h:nn:ss";
    case 16: return u"dd.mm.yyyy hh:nn";
    case 15: return u"dd.mm.yyyy h:nn";
    case 14: return u"dd.mm.yy hh:nn";
    case 13: return u"dd.mm.yy h:nn";
    default: return {};
    }
}

char16_t LowerCyrillic(char16_t c)
{
    // Only U+0410 to U+042F and U+0401 are folded here; all other code units go through
    // LowerASCII.
    if (c >= u'\u0410' && c <= u'\u042F')
        return char16_t(c + 0x20);
    if (c == u'\u0401')
        return u'\u0451';
    return LowerASCII(c);
}

// The month of a three-letter name, 0 when it is none. English names are
// told apart by their first two or three letters, Russian ones (nominative
// or genitive, "янв", "мая") by as many as they need.
int32_t MonthByName(UStringView name)
{
    // Missing letters become 0 and match no case, so a name shorter than the letters its month
    // needs gives 0. Example: "Jul" gives j, u, l, which is 7.
    char16_t a = name.size() > 0 ? LowerCyrillic(name[0]) : 0;
    char16_t b = name.size() > 1 ? LowerCyrillic(name[1]) : 0;
    char16_t c = name.size() > 2 ? LowerCyrillic(name[2]) : 0;
    switch (a) {
    case u'j':
        return b == u'a' ? 1 : b == u'u' ? (c == u'n' ? 6 : c == u'l' ? 7 : 0) : 0;
    case u'f': return b == u'e' ? 2 : 0;
    case u'm': return b == u'a' ? (c == u'r' ? 3 : c == u'y' ? 5 : 0) : 0;
    case u'a': return b == u'p' ? 4 : b == u'u' ? 8 : 0;
    case u's': return b == u'e' ? 9 : 0;
    case u'o': return b == u'c' ? 10 : 0;
    case u'n': return b == u'o' ? 11 : 0;
    case u'd': return b == u'e' ? 12 : 0;
    case u'\u044F': return 1;                     // январь
    case u'\u0444': return 2;                     // февраль
    case u'\u043C':                               // март, май, мая
        return b != u'\u0430' ? 0 : c == u'\u0440' ? 3 : (c == u'\u0439' || c == u'\u044F') ? 5 : 0;
    case u'\u0430':                               // апрель, август
        return b == u'\u043F' ? 4 : b == u'\u0432' ? 8 : 0;
    case u'\u0438':                               // июнь, июль
        return b != u'\u044E' ? 0 : c == u'\u043D' ? 6 : c == u'\u043B' ? 7 : 0;
    case u'\u0441': return 9;                     // сентябрь
    case u'\u043E': return 10;                    // октябрь
    case u'\u043D': return 11;                    // ноябрь
    case u'\u0434': return 12;                    // декабрь
    default: return 0;
    }
}

class MaskReader {
public:
    MaskReader(UStringView value, UStringView mask)
        : Value(value)
        , Mask(mask)
    {
    }

    TDateTime Read();

private:
    [[noreturn]] void Fail() const
    {
        UString message = u"Date/time string '";
        message.append(Value).append(u"' does not match mask '").append(Mask).append(u"'");
        throw EConvertError(message);
    }
    // The number in the next count characters of the value, blanks trimmed.
    int32_t Number(size_t count);
    // One digit, or two when a second digit follows.
    int32_t FlexibleNumber() { return Number(Pos + 1 < Value.size() && IsDigitChar(Value[Pos + 1]) ? 2 : 1); }
    size_t MaskRun(size_t at) const;

    UStringView Value, Mask;
    size_t Pos = 0;
};

int32_t MaskReader::Number(size_t count)
{
    // min keeps substr from throwing once Pos has passed the end; the field then comes out empty
    // and Fail runs.
    UStringView field = Value.substr(std::min(Pos, Value.size()), count);
    // Pos moves by the full count even when the value ends first.
    Pos += count;
    // Only spaces are trimmed: " 5" reads as 5, while a tab, a sign or a space between digits
    // fails.
    while (!field.empty() && field.front() == u' ')
        field.remove_prefix(1);
    while (!field.empty() && field.back() == u' ')
        field.remove_suffix(1);
    if (field.empty())
        Fail();
    int32_t n = 0;
    // Fields are at most four characters long, so n stays within 9999.
    for (char16_t c : field) {
        if (!IsDigitChar(c))
            Fail();
        n = n * 10 + (c - u'0');
    }
    return n;
}

size_t MaskReader::MaskRun(size_t at) const
{
    // Letters compare case-insensitively, so "DD" reads like "dd".
    char16_t c = LowerASCII(Mask[at]);
    size_t end = at + 1;
    while (end < Mask.size() && LowerASCII(Mask[end]) == c)
        ++end;
    return end - at;
}

TDateTime MaskReader::Read()
{
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool hasDate = false, hasTime = false;
    size_t m = 0;
    while (m < Mask.size()) {
        char16_t letter = LowerASCII(Mask[m]);
        // Only field letters form runs; every other mask character is handled one at a time.
        size_t run = letter == u'd' || letter == u'm' || letter == u'y' || letter == u'h' || letter == u'n' ||
                letter == u's'
            ? MaskRun(m)
            : 1;
        // Longer runs than a field takes read several fields.
        switch (letter) {
        case u'd':
            run = std::min<size_t>(run, 2);
            // A single d reads a second digit only when one follows: under "d.m", "5.3" gives day
            // 5.
            day = run == 2 ? Number(2) : FlexibleNumber();
            hasDate = true;
            break;
        case u'm':
            run = std::min<size_t>(run, 3);
            if (run == 3) {
                // The three characters are taken whether or not they are letters, and Pos advances
                // only when a month was recognised.
                month = MonthByName(Value.substr(std::min(Pos, Value.size()), 3));
                if (month == 0)
                    Fail();
                Pos += 3;
            } else {
                month = run == 2 ? Number(2) : FlexibleNumber();
            }
            hasDate = true;
            break;
        case u'y':
            if (run >= 4) {
                run = 4;
                // Four characters must remain; otherwise Number would read a shorter year from
                // what is left.
                if (Value.size() < Pos + 4)
                    Fail();
                year = Number(4);
            } else if (run >= 2) {
                run = 2;
                year = Number(2);
                // Example: "59" gives 2059 and "60" gives 1960.
                year += year < 60 ? 2000 : 1900;
            } else {
                // A lone y consumes one value character, just as a non-field character does, and
                // does not count as a date field.
                ++Pos; // a lone y is not a field
                break;
            }
            hasDate = true;
            break;
        case u'h':
        case u'n':
        case u's': {
            run = std::min<size_t>(run, 2);
            int32_t n = run == 2 ? Number(2) : FlexibleNumber();
            (letter == u'h' ? hour : letter == u'n' ? minute : second) = n;
            hasTime = true;
            break;
        }
        default:
            // The value's character is skipped without being compared, so a "-" in the mask also
            // accepts a 'T' or a digit.
            ++Pos;
            break;
        }
        m += run;
    }

    TDateTime result = 0;
    if (hasDate) {
        // Fields the mask never reads stay 0, so a mask with a date but no day, such as "mm.yyyy",
        // always fails here.
        if (month < 1 || month > 12 || day < 1 || day > 31 || year > 9999 || !TryEncodeDate(year, month, day, result))
            Fail();
    }
    if (hasTime) {
        TDateTime time;
        if (!TryEncodeTime(hour, minute, second, 0, time))
            Fail();
        // With no date fields the result is just the time fraction on day 0.
        result = ComposeDateTime(result, time);
    }
    return result;
}

} // namespace

TDateTime DateByMask(UStringView value, UStringView mask)
{
    // The empty-value check comes before the mask is looked at, so an empty value never raises.
    if (value.empty())
        return 0;
    // "auto" is recognised in any case.
    if (mask.size() == 4 && LowerASCII(mask[0]) == u'a' && LowerASCII(mask[1]) == u'u' &&
        LowerASCII(mask[2]) == u't' && LowerASCII(mask[3]) == u'o')
        mask = {};
    if (mask.empty()) {
        mask = AutomaticMask(value);
        if (mask.empty())
            return 0;
    }
    return MaskReader(value, mask).Read();
}

} // namespace qb
