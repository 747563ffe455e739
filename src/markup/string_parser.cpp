/*
 * Scans the text kept in s with the cursor p, which never passes pend; each reader tests p < pend
 * before reading a character, so at the end text readers give false with an empty result and
 * number readers give 0, or, in ReadIntOrFloat with RaiseException, throw. Text readers copy the
 * span they pass over into Result. Number readers skip blanks, a comma (all but ReadBin) and one
 * sign; RaiseException chooses between throwing EConvertError and keeping what was read. Line and
 * Column rescan from the start of the text on each call.
 */
#include "markup/string_parser.h"

#include <algorithm>
#include <cmath>

#include "core/ascii_text.h"
#include "core/char_classes.h"
#include "markup/markup_errors.h"

namespace qb {

namespace {

bool IsIdeograph(char16_t c)
{
    // Only single UTF-16 code units are tested, so ideographs written as surrogate pairs never
    // count as word breaks.
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

// Characters that may not begin a line: a word that ends before an
// ideograph followed by one of them keeps the ideograph and what follows.
bool MayNotBeginLine(char16_t c)
{
    static constexpr UStringView kChars = u"!),.:;?]}\uFF0C\u3001\u3002\u2014\u02C7\u0401\u3003\u3005\uFF5E\u2026\u2019\u201D\u3015\u3009\u300B\u300D\u300F\u3017\u3011";
    return kChars.find(c) != UStringView::npos;
}

bool IsWordBreak(char16_t c)
{
    return c == u' ' || c == u'-' || c == u'/' || IsIdeograph(c);
}

} // namespace

void TStringParser::Init(UString A)
{
    // s is set before p and pend, which point into it; each Init replaces the text, so pointers
    // taken earlier from P or PTail no longer hold.
    s = std::move(A);
    // An empty string's data() still points at a terminating NUL.
    p = s.data();
    pend = p + s.size();
}

void TStringParser::IncorrectNumber()
{
    throw EConvertError("Incorrect number");
}

char16_t TStringParser::Next()
{
    if (p < pend)
        ++p;
    return Current();
}

void TStringParser::Skip(int32_t n)
{
    // Clamped at pend; an n of zero or less does nothing.
    if (n > 0)
        p += std::min<ptrdiff_t>(n, pend - p);
}

void TStringParser::Skipto(char16_t c)
{
    while (p < pend && *p != c)
        ++p;
}

void TStringParser::SkipBlanks()
{
    while (p < pend && IsBlankChar(*p))
        ++p;
}

void TStringParser::SkipEndBlanks()
{
    // Only space, line feed and carriage return are dropped, tabs stay; pend never moves below p.
    while (pend > p && (pend[-1] == u' ' || pend[-1] == u'\n' || pend[-1] == u'\r'))
        --pend;
}

bool TStringParser::StartsWith(UStringView LowerS) const
{
    return AsciiStartsText(UStringView(p, size_t(pend - p)), LowerS);
}

int32_t TStringParser::CharPos(char16_t c) const
{
    for (const char16_t* q = p; q < pend; ++q)
        if (*q == c)
            return int32_t(q - p) + 1;
    return 0;
}

int32_t TStringParser::Line() const
{
    // Counts line feeds from the start on every call, so the first line gives 0 while Column
    // counts from 1: at "b" in "a\nb", Line is 1 and Column is 1.
    return int32_t(std::count(static_cast<const char16_t*>(s.data()), p, u'\n'));
}

int32_t TStringParser::Column() const
{
    const char16_t* q = p;
    while (q > s.data() && q[-1] != u'\n')
        --q;
    return int32_t(p - q) + 1;
}

bool TStringParser::ReadWord(UString& Result, bool DoSkipBlanks)
{
    if (DoSkipBlanks)
        SkipBlanks();
    const char16_t* start = p;
    while (p < pend) {
        char16_t c = *p;
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u' ' || c == u'(' || c == u')' || c == u',')
            break;
        ++p;
    }
    Result.assign(start, size_t(p - start));
    return !Result.empty();
}

bool TStringParser::ReadtoChar(char16_t c, UString& Result, bool DoSkipBlanks)
{
    if (DoSkipBlanks)
        SkipBlanks();
    const char16_t* start = p;
    // A run of c at the start is kept: with ':' and "::a:b" the result is "::a".
    while (p < pend && *p == c)
        ++p;
    while (p < pend && *p != c)
        ++p;
    const char16_t* end = p;
    if (DoSkipBlanks) {
        // Only spaces are trimmed, and the c is stepped over only in this mode; otherwise p is
        // left on the c.
        while (end > start && end[-1] == u' ')
            --end;
        if (p < pend)
            ++p;
    }
    Result.assign(start, size_t(end - start));
    return !Result.empty();
}

bool TStringParser::ReadtoChars(const TCharSet& Stop, UString& Result)
{
    SkipBlanks();
    const char16_t* start = p;
    // Stop holds only characters below U+0100, so higher ones never stop the read.
    while (p < pend && !Stop.Has(*p))
        ++p;
    Result.assign(start, size_t(p - start));
    return !Result.empty();
}

bool TStringParser::ReadLn(UString& Result)
{
    const char16_t* start = p;
    while (p < pend && *p != u'\n' && *p != u'\r')
        ++p;
    Result.assign(start, size_t(p - start));
    // Taken before the terminators are passed, so an empty line that has one still returns true;
    // only at the end is the result false.
    bool more = p < pend;
    if (p < pend && *p == u'\r')
        ++p;
    if (p < pend && *p == u'\n' && (p == start || p[-1] != u'\n'))
        ++p;
    return more || !Result.empty();
}

bool TStringParser::ReadParam(UString& Result)
{
    Result.clear();
    SkipBlanks();
    // One leading "," or "(" is stepped over, so successive calls walk "(a, b)" as "a", "b", then
    // false at ")".
    if (p < pend && (*p == u',' || *p == u'('))
        ++p;
    SkipBlanks();
    if (p >= pend)
        return false;
    if (*p == u')') {
        ++p;
        return false;
    }
    const char16_t* start = p;
    while (p < pend && *p != u'(' && *p != u')' && *p != u',')
        ++p;
    const char16_t* end = p;
    while (end > start && IsBlankChar(end[-1]))
        --end;
    Result.assign(start, size_t(end - start));
    return true;
}

bool TStringParser::ReadtoWordBreak(UString& Result)
{
    const char16_t* start = p;
    // A break character opens the word it starts, and spaces after it join too, so "foo bar-baz"
    // reads as "foo", " bar" and "-baz".
    if (p < pend && (*p == u'-' || *p == u'/' || IsIdeograph(*p)))
        ++p;
    while (p < pend && *p == u' ')
        ++p;
    for (;;) {
        while (p < pend && !IsWordBreak(*p))
            ++p;
        // An ideograph followed by a character that may not begin a line
        // stays with the word, and so does what follows up to the next break.
        if (p + 1 < pend && IsIdeograph(*p) && MayNotBeginLine(p[1])) {
            p += 2;
            continue;
        }
        break;
    }
    Result.assign(start, size_t(p - start));
    return !Result.empty();
}

// --- Numbers ---

void TStringParser::SkipSeparator(bool AllowComma)
{
    SkipBlanks();
    // At most one comma: in "1,,2" the second ReadInt stops at the second comma, and the third
    // call steps over it.
    if (AllowComma && p < pend && *p == u',') {
        ++p;
        SkipBlanks();
    }
}

bool TStringParser::ReadSign()
{
    if (p < pend && (*p == u'-' || *p == u'+'))
        return *p++ == u'-';
    return false;
}

int32_t TStringParser::ReadInt()
{
    SkipSeparator(true);
    if (p >= pend)
        return 0;
    bool negative = ReadSign();
    if (RaiseException && (p >= pend || !IsDigitChar(*p)))
        IncorrectNumber();
    // Digits add up unsigned and the sign is applied by unsigned negation: "-5" gives 0u - 5,
    // which converts back to -5.
    uint32_t value = 0;
    while (p < pend && IsDigitChar(*p))
        value = value * 10 + uint32_t(*p++ - u'0');
    return int32_t(negative ? 0u - value : value);
}

int32_t TStringParser::ReadInt1()
{
    SkipSeparator(true);
    if (p >= pend)
        return 0;
    bool negative = ReadSign();
    if (p >= pend || !IsDigitChar(*p)) {
        if (RaiseException)
            IncorrectNumber();
        return 0;
    }
    // A single digit: "123" gives 1 and leaves p on "2".
    int32_t value = *p++ - u'0';
    return negative ? -value : value;
}

int64_t TStringParser::ReadHex()
{
    SkipSeparator(true);
    if (p >= pend)
        return 0;
    bool negative = ReadSign();
    uint64_t value = 0;
    for (int d; p < pend && (d = HexDigitValue(*p)) >= 0; ++p)
        value = value * 16 + uint64_t(d);
    return int64_t(negative ? 0 - value : value);
}

int64_t TStringParser::ReadBin()
{
    SkipBlanks();
    if (p >= pend)
        return 0;
    bool negative = ReadSign();
    uint64_t value = 0;
    while (p < pend && (*p == u'0' || *p == u'1'))
        value = value * 2 + uint64_t(*p++ - u'0');
    return int64_t(negative ? 0 - value : value);
}

double TStringParser::ReadNum()
{
    SkipSeparator(true);
    if (p >= pend)
        return 0;
    bool negative = ReadSign();
    int64_t whole = 0;
    // Digits stop being taken once the whole part passes 214748364: "9999999999" reads 999999999
    // and leaves the last 9 for the next read.
    while (p < pend && IsDigitChar(*p) && whole <= 214748364)
        whole = whole * 10 + (*p++ - u'0');
    double value = double(whole);
    if (p < pend && *p == u'.') {
        ++p;
        double scale = 0.1;
        for (int counted = 0; p < pend && IsDigitChar(*p); ++p, ++counted) {
            // Only seven fractional digits count; the rest are passed over, so "0.123456789" reads
            // as 0.1234567.
            if (counted < 7) {
                value += (*p - u'0') * scale;
                scale /= 10;
            }
        }
    }
    return negative ? -value : value;
}

double TStringParser::ReadNumEx()
{
    int64_t whole;
    double value;
    if (ReadIntOrFloat(whole, value))
        return double(whole);
    return value;
}

bool TStringParser::ReadIntOrFloat(int64_t& IntValue, double& ExtValue)
{
    IntValue = 0;
    ExtValue = 0;
    SkipSeparator(true);
    if (p >= pend) {
        // Without RaiseException the end gives true with IntValue 0.
        if (RaiseException)
            IncorrectNumber();
        return true;
    }
    bool negative = ReadSign();
    const char16_t* digits = p;
    if (RaiseException && (p >= pend || !IsDigitChar(*p)) && !(p < pend && *p == u'.'))
        IncorrectNumber();
    // A zero followed by a digit, as in "007", is refused; "0" and "0.5" pass.
    if (RaiseException && p + 1 < pend && *p == u'0' && IsDigitChar(p[1]))
        IncorrectNumber();
    double value = 0;
    uint64_t whole = 0;
    bool fits = true;
    while (p < pend && IsDigitChar(*p)) {
        int d = *p++ - u'0';
        value = value * 10 + d;
        // Past INT64_MAX, fits turns false while value keeps adding, so "9223372036854775808"
        // comes back as a double.
        if (whole > (uint64_t(INT64_MAX) - uint64_t(d)) / 10)
            fits = false;
        else
            whole = whole * 10 + uint64_t(d);
    }
    bool isFloat = false;
    // "1..5" is a range: the number ends before the dots.
    if (p < pend && *p == u'.' && !(p + 1 < pend && p[1] == u'.')) {
        ++p;
        if (p >= pend || !IsDigitChar(*p)) {
            if (RaiseException)
                IncorrectNumber();
        }
        isFloat = true;
        double scale = 0.1;
        while (p < pend && IsDigitChar(*p)) {
            value += (*p++ - u'0') * scale;
            scale /= 10;
        }
    }
    if (p == digits && RaiseException)
        IncorrectNumber();
    // The e is an exponent only when a digit, or a sign and a digit, follows, so in "2em" the
    // number ends before "em".
    if (p < pend && (*p == u'e' || *p == u'E') && p + 1 < pend
        && (IsDigitChar(p[1]) || ((p[1] == u'-' || p[1] == u'+') && p + 2 < pend && IsDigitChar(p[2])))) {
        ++p;
        bool negativeExponent = ReadSign();
        int32_t exponent = 0;
        while (p < pend && IsDigitChar(*p)) {
            if (exponent < 100000)
                exponent = exponent * 10 + (*p - u'0');
            ++p;
        }
        isFloat = true;
        // An exponent of 38 or more, in either direction, is not applied to value.
        if (exponent >= 38) {
            if (RaiseException)
                IncorrectNumber();
        } else {
            value *= std::pow(10.0, negativeExponent ? -exponent : exponent);
        }
    }
    // A point or exponent makes the result a double: "12" gives true with 12, "1e2" false with
    // 100.
    if (!isFloat && fits) {
        IntValue = negative ? -int64_t(whole) : int64_t(whole);
        return true;
    }
    ExtValue = negative ? -value : value;
    return false;
}

} // namespace qb
