/*
 * Writes a double by a pattern of up to three sections. FormatFloat splits the pattern and lets
 * Analyse count a section's digit places into a SectionLayout. ToDecimal and RoundTo turn the
 * magnitude into rounded decimal digits, and NumberWriter walks the section a second time, writing
 * digits at each 0 or # and copying the rest. The positive section's rounding decides which
 * section applies; a chosen negative or zero section is analysed and rounded again by its own
 * places. NaN, infinities and an empty pattern never reach the sections.
 */
#include "core/format_float.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qb {

namespace {

// What a pattern section asks for.
struct SectionLayout {
    int Places = 0;      // digit places, "0" and "#", outside the exponent
    int IntPlaces = 0;   // of them before the decimal point
    int ForcedInt = 0;   // integer places, counted from the point, that always show a digit
    int MinDecimals = 0; // decimal places that always show a digit
    bool Thousands = false;
    bool Scientific = false;
};

bool IsExponent(UStringView s, size_t i)
{
    // An E or e counts as an exponent only with a sign after it, so a bare E is copied as text;
    // the bounds test keeps a trailing E from reading past the end.
    return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-');
}

// Index just past the quoted text that starts at i (the whole rest when unclosed).
size_t SkipQuoted(UStringView s, size_t i)
{
    // Looks for the same quote character that opened, so a ' inside "..." is plain text.
    size_t close = s.find(s[i], i + 1);
    return close == UStringView::npos ? s.size() : close + 1;
}

size_t SkipExponentZeros(UStringView s, size_t i, int& zeros)
{
    zeros = 0;
    // Only zeros count; a # after E+ is not an exponent digit and is read again as an ordinary
    // placeholder.
    while (i < s.size() && s[i] == u'0') {
        ++zeros;
        ++i;
    }
    return i;
}

SectionLayout Analyse(UStringView section)
{
    SectionLayout layout;
    int point = -1, firstZero = -1, afterLastZero = 0;
    size_t i = 0;
    while (i < section.size()) {
        char16_t c = section[i];
        if (c == u'"' || c == u'\'') {
            i = SkipQuoted(section, i);
            continue;
        }
        if (IsExponent(section, i)) {
            layout.Scientific = true;
            int zeros;
            // The exponent's zeros are skipped so they add no digit places.
            i = SkipExponentZeros(section, i + 2, zeros);
            continue;
        }
        if (c == u'#') {
            ++layout.Places;
        } else if (c == u'0') {
            if (firstZero < 0)
                firstZero = layout.Places;
            afterLastZero = ++layout.Places;
        } else if (c == u'.') {
            if (point < 0)
                point = layout.Places;
        } else if (c == u',') {
            // A comma before any digit place does not turn grouping on.
            if (layout.Places > 0)
                layout.Thousands = true;
        }
        ++i;
    }
    // For "#,##0.00" three places precede the first zero, four the point, and six end at the last
    // zero, so IntPlaces is 4, ForcedInt 1 and MinDecimals 2, and the comma sets Thousands.
    layout.IntPlaces = point < 0 ? layout.Places : point;
    layout.ForcedInt = firstZero < 0 ? 0 : std::max(0, layout.IntPlaces - firstZero);
    layout.MinDecimals = std::max(0, afterLastZero - layout.IntPlaces);
    // Scientific output never groups.
    if (layout.Scientific)
        layout.Thousands = false;
    return layout;
}

// A non-negative number as decimal digits: 0.Digits times 10 to the power
// Point, without leading or trailing zeros; no digits for zero.
struct DecimalDigits {
    char Digits[24];
    int Count = 0;
    int Point = 0;
    bool Zero() const { return Count == 0; }
};

// The number's 15 significant digits, the precision a double holds for sure;
// rounding works on these, so 1.005 shows as 1.01 at two decimals.
DecimalDigits ToDecimal(double magnitude)
{
    DecimalDigits d;
    if (magnitude == 0)
        return d;
    char text[40];
    // Precision 14 after the point gives 15 significant digits; one byte is held back for the
    // terminator written below.
    char* end = std::to_chars(text, text + sizeof text - 1, magnitude, std::chars_format::scientific, 14).ptr;
    *end = 0;
    // text is "d.dddddddddddddde±x…"
    d.Digits[d.Count++] = text[0];
    const char* p = text + 2;
    while (*p >= '0' && *p <= '9')
        d.Digits[d.Count++] = *p++;
    // Point is the exponent plus one: 1.005 gives "1.00500000000000e+00", digits 1005 after
    // trimming, and Point 1.
    d.Point = std::atoi(p + 1) + 1;
    while (d.Count > 0 && d.Digits[d.Count - 1] == '0')
        --d.Count;
    return d;
}

// Keeps the first keep digits, rounding halves away from zero.
void RoundTo(DecimalDigits& d, int keep)
{
    if (keep >= d.Count)
        return;
    // A keep below zero means the number is below a tenth of the last shown place, so it becomes
    // zero; a keep of 0 lets the first digit decide, so 0.6 by "0" becomes 1.
    if (keep < 0) {
        d.Count = 0;
        return;
    }
    // Example: digits 1005, Point 1, two decimals give keep 3; the fourth digit 5 rounds up to
    // 101, that is 1.01. A run of nines carries into a new leading 1 and moves Point: 995 with
    // Point 0 at keep 2 becomes 1 with Point 1.
    bool up = d.Digits[keep] >= '5';
    d.Count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.Digits[i] == '9')
            --i;
        if (i < 0) {
            d.Digits[0] = '1';
            d.Count = 1;
            ++d.Point;
        } else {
            ++d.Digits[i];
            d.Count = i + 1;
        }
    }
    // Truncation can end on zeros: 1204 kept to three digits becomes 12.
    while (d.Count > 0 && d.Digits[d.Count - 1] == '0')
        --d.Count;
}

DecimalDigits Rounded(double magnitude, const SectionLayout& layout)
{
    DecimalDigits d = ToDecimal(magnitude);
    // Scientific keeps as many significant digits as the pattern has places; fixed keeps the
    // integer digits plus the pattern's decimal places.
    if (layout.Scientific)
        RoundTo(d, std::max(1, layout.Places));
    else if (!d.Zero())
        RoundTo(d, d.Point + (layout.Places - layout.IntPlaces));
    return d;
}

class NumberWriter {
public:
    NumberWriter(const SectionLayout& layout, const DecimalDigits& digits, const TFormatSettings& settings,
        UString& out)
        : L(layout)
        , D(digits)
        , S(settings)
        , Out(out)
    {
        if (L.Scientific) {
            // The exponent shifts the point so exactly IntPlaces digits stand before it: 12345
            // rounded by "0.00E+00" to 123 with Point 5 gives Exponent 4, written 1.23E+04.
            Exponent = D.Zero() ? 0 : D.Point - L.IntPlaces;
            IntDigits = L.IntPlaces;
            FirstFraction = L.IntPlaces;
        } else {
            // A number below one has no integer digits and a negative FirstFraction: 0.05 has
            // Point -1, so decimal 1 reads the zero before index 0 and decimal 2 reads the 5.
            IntDigits = D.Zero() ? 0 : std::max(0, D.Point);
            FirstFraction = D.Point;
        }
        // Counts decimal digits up to the last significant one, zeros before it included.
        FractionDigits = D.Zero() ? 0 : std::max(0, D.Count - FirstFraction);
    }

    void Write(UStringView section);

private:
    // The digit at an index into D, counting the point's place as index
    // FirstFraction; zeros outside the digits.
    char16_t DigitAt(int index) const { return index >= 0 && index < D.Count ? char16_t(D.Digits[index]) : u'0'; }
    void IntegerPlace(int place);
    void Placeholder();
    void WriteExponent(char16_t letter, char16_t sign, int minDigits);

    const SectionLayout& L;
    const DecimalDigits& D;
    const TFormatSettings& S;
    UString& Out;
    int IntDigits = 0;       // integer digits the number has (scientific: the places)
    int FirstFraction = 0;   // index in D of the first decimal digit
    int FractionDigits = 0;  // significant decimal digits
    int Exponent = 0;
    int Seen = 0;            // digit places passed so far
    bool PointWritten = false;
};

void NumberWriter::IntegerPlace(int place)
{
    // In scientific form zero still writes its forced integer zeros, at least one.
    if (L.Scientific && D.Zero()) {
        if (place > std::max(1, L.ForcedInt))
            return;
        Out.push_back(u'0');
    } else if (place <= IntDigits) {
        // Place 1 is the digit just left of the point, so the digit's index counts back from
        // IntDigits.
        Out.push_back(DigitAt(IntDigits - place));
    } else if (place <= L.ForcedInt) {
        Out.push_back(u'0');
    } else {
        return;
    }
    // A separator follows the digit at places 4, 7, 10 and so on, so 1234567 by "#,##0" gives
    // 1,234,567; a zero separator in the settings turns grouping off.
    if (L.Thousands && place > 1 && (place - 1) % 3 == 0 && S.ThousandSeparator != 0)
        Out.push_back(S.ThousandSeparator);
}

void NumberWriter::Placeholder()
{
    // At the first placeholder, integer digits the pattern has no places for are written together:
    // 12345 by "0.0" writes 1234 here and 5 at the pattern's one integer place.
    if (Seen == 0 && !L.Scientific)
        for (int place = IntDigits; place > L.IntPlaces; --place)
            IntegerPlace(place);
    if (Seen < L.IntPlaces) {
        IntegerPlace(L.IntPlaces - Seen);
    } else {
        // decimal counts from 1; a # place beyond the significant digits writes nothing, while a 0
        // place always writes.
        int decimal = Seen - L.IntPlaces + 1;
        if (decimal <= FractionDigits || decimal <= L.MinDecimals) {
            if (!PointWritten) {
                // The separator is written once, just before the first decimal digit, so a pattern
                // point with no digits after it leaves no separator.
                Out.push_back(S.DecimalSeparator);
                PointWritten = true;
            }
            Out.push_back(DigitAt(FirstFraction + decimal - 1));
        }
    }
    ++Seen;
}

void NumberWriter::WriteExponent(char16_t letter, char16_t sign, int minDigits)
{
    Out.push_back(letter);
    // A negative exponent always gets its minus; E- writes no sign for a positive one.
    if (Exponent < 0)
        Out.push_back(u'-');
    else if (sign == u'+')
        Out.push_back(u'+');
    char16_t digits[12];
    int n = 0;
    unsigned magnitude = unsigned(Exponent < 0 ? -Exponent : Exponent);
    do {
        digits[n++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    // Zeros pad to the pattern's count but never beyond four digits: an exponent of -5 by E+000
    // gives E-005.
    for (int k = n; k < std::min(minDigits, 4); ++k)
        Out.push_back(u'0');
    while (n > 0)
        Out.push_back(digits[--n]);
}

void NumberWriter::Write(UStringView section)
{
    size_t i = 0;
    while (i < section.size()) {
        char16_t c = section[i];
        if (c == u'"' || c == u'\'') {
            // An unclosed quote copies the rest of the section; i then passes the end and stops
            // the loop.
            size_t close = section.find(c, i + 1);
            if (close == UStringView::npos)
                close = section.size();
            Out.append(section.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        if (IsExponent(section, i)) {
            int zeros;
            size_t next = SkipExponentZeros(section, i + 2, zeros);
            WriteExponent(c, section[i + 1], zeros);
            i = next;
            continue;
        }
        if (c == u'0' || c == u'#')
            Placeholder();
        else if (c != u'.' && c != u',')
            Out.push_back(c);
        ++i;
    }
}

// Up to three sections, split at semicolons outside quotes; text after a
// third semicolon is ignored.
int SplitSections(UStringView pattern, UStringView (&sections)[3])
{
    int count = 0;
    size_t start = 0, i = 0;
    while (i < pattern.size()) {
        char16_t c = pattern[i];
        if (c == u'"' || c == u'\'') {
            i = SkipQuoted(pattern, i);
            continue;
        }
        if (c == u';') {
            // "0;;" gives three sections, the last two empty, which FormatFloat then treats as
            // missing.
            sections[count++] = pattern.substr(start, i - start);
            if (count == 3)
                return count;
            start = i + 1;
        }
        ++i;
    }
    sections[count++] = pattern.substr(start);
    return count;
}

UString GeneralNotation(double value, const TFormatSettings& settings)
{
    // -0.0 compares equal to zero, so it also gives 0 without a sign.
    if (value == 0)
        return u"0";
    char text[40];
    // %.15g gives at most 15 significant digits and drops trailing zeros.
    std::snprintf(text, sizeof text, "%.15g", value);
    UString out;
    for (const char* p = text; *p != 0; ++p) {
        if (*p == '.') {
            out.push_back(settings.DecimalSeparator);
        } else if (*p == 'e') {
            out.push_back(u'E');
            ++p;
            if (*p == '-')
                out.push_back(u'-');
            ++p;
            // The exponent loses its plus and its leading zeros but keeps one digit: 1e-07 becomes
            // 1E-7 and 1e+20 becomes 1E20.
            while (*p == '0' && p[1] != 0)
                ++p;
            for (; *p != 0; ++p)
                out.push_back(char16_t(*p));
            break;
        } else {
            out.push_back(char16_t(*p));
        }
    }
    return out;
}

} // namespace

UString FormatFloat(UStringView pattern, double value, const TFormatSettings& settings)
{
    if (std::isnan(value))
        return u"NAN";
    if (std::isinf(value))
        return value > 0 ? u"INF" : u"-INF";
    if (pattern.empty())
        return GeneralNotation(value, settings);

    UStringView sections[3];
    int count = SplitSections(pattern, sections);
    // signbit is set for -0.0 too; minus also needs nonzero digits, so -0.0 and values that round
    // to zero get no sign.
    bool negative = std::signbit(value);
    double magnitude = std::fabs(value);

    SectionLayout layout = Analyse(sections[0]);
    DecimalDigits digits = Rounded(magnitude, layout);
    UStringView section = sections[0];
    bool minus = negative && !digits.Zero();
    // The zero and negative sections are chosen by the number as the
    // positive section shows it, then lay it out by their own places.
    int chosen = digits.Zero() ? 2 : negative ? 1 : 0;
    // A missing or empty chosen section keeps the positive one and the minus already decided; a
    // section of its own writes no minus, so "#,##0;(#,##0);-" gives (1,234) for -1234 and - for
    // -0.4.
    if (chosen > 0 && chosen < count && !sections[chosen].empty()) {
        section = sections[chosen];
        layout = Analyse(section);
        digits = Rounded(magnitude, layout);
        minus = false;
    }

    UString out;
    out.reserve(section.size() + 24);
    if (minus)
        out.push_back(u'-');
    NumberWriter(layout, digits, settings, out).Write(section);
    return out;
}

UString FormatFloat(UStringView pattern, double value)
{
    // Uses the process-wide settings record.
    return FormatFloat(pattern, value, FormatSettings());
}

} // namespace qb
