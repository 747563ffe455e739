/*
 * Turns colour text into 32-bit ARGB and back into text. ParseColorText tries the forms in a fixed
 * order: empty, `transparent`, `none`, "#" hex, "rgba(" (only for ParseColor), named and system
 * colours up to 32 ASCII characters, and last bare hex digits. The rgba reader uses ReadNumber,
 * SkipComma, Alpha and Channel to clamp each part. The formatting functions write opaque colours
 * as hex and others with a decimal alpha.
 */
#include "css/css_color.h"

#include <cmath>

#include "core/ascii_text.h"
#include "core/format_float.h"
#include "css/system_colors.h"

namespace qb {

namespace {

// Example: "#abc" gives 0xFFAABBCC, since each digit is repeated (×17). With 7 digits the 7th is
// ignored. From 8 digits on, the first eight are read as ARGB, alpha first. Counts of 0, 1, 2, 4
// and 5 give clNotAColor.
uint32_t ParseHashColor(UStringView Text)
{
    // Text begins with "#".
    size_t digits = Text.size() - 1;
    for (size_t i = 1; i < Text.size(); ++i)
        if (HexDigitValue(Text[i]) < 0)
            return clNotAColor;
    auto hex = [&](size_t from, size_t count) {
        uint32_t v = 0;
        for (size_t i = 0; i < count; ++i)
            v = v * 16 + uint32_t(HexDigitValue(Text[from + i]));
        return v;
    };
    if (digits == 3)
        return 0xFF000000u | (hex(1, 1) * 17) << 16 | (hex(2, 1) * 17) << 8 | hex(3, 1) * 17;
    if (digits == 6 || digits == 7)
        return 0xFF000000u | hex(1, 6);
    if (digits >= 8)
        return hex(1, 8);
    return clNotAColor;
}

// A decimal number at p (blanks before it skipped); p moves past it.
double ReadNumber(UStringView s, size_t& p)
{
    // No exponent is read, and a value above 1e9 is capped.
    while (p < s.size() && s[p] <= u' ')
        ++p;
    bool negative = false;
    if (p < s.size() && (s[p] == u'-' || s[p] == u'+'))
        negative = s[p++] == u'-';
    double v = 0;
    while (p < s.size() && IsDigitChar(s[p]))
        v = v * 10 + (s[p++] - u'0');
    if (p < s.size() && s[p] == u'.') {
        ++p;
        double scale = 0.1;
        while (p < s.size() && IsDigitChar(s[p])) {
            v += (s[p++] - u'0') * scale;
            scale /= 10;
        }
    }
    if (v > 1e9)
        v = 1e9;
    return negative ? -v : v;
}

void SkipComma(UStringView s, size_t& p)
{
    while (p < s.size() && s[p] <= u' ')
        ++p;
    if (p < s.size() && s[p] == u',')
        ++p;
}

uint32_t Alpha(double opacity)
{
    // NaN and values at or below 0 give 0. Example: 0.5 × 255 = 127.5, which rounds to the even
    // 128.
    if (!(opacity > 0))
        return 0;
    if (opacity >= 1)
        return 255;
    return uint32_t(RoundEven(opacity * 255));
}

uint32_t Channel(double v)
{
    // Clamps to 0..255, so 300 gives 255 and -4 gives 0.
    int32_t c = RoundEven(v);
    return uint32_t(c < 0 ? 0 : c > 255 ? 255 : c);
}

uint32_t ParseRgba(UStringView Text)
{
    // The caller has already checked the "rgba(" prefix.
    size_t p = 5; // after "rgba("
    while (p < Text.size() && Text[p] <= u' ')
        ++p;
    // The "rgba(name, opacity)" form keeps the RGB of the named colour and replaces its alpha:
    // "rgba(red, 0.5)" gets alpha 128.
    if (p >= Text.size() || !IsDigitChar(Text[p])) {
        size_t comma = Text.find(u',', p);
        if (comma == UStringView::npos)
            return clNotAColor;
        UStringView inner = TrimRightBlanks(Text.substr(p, comma - p));
        // "rgba(rgba(...), x)" may not nest: the inner text is a plain colour.
        bool isSystem;
        uint32_t base = ParseColorName(inner, isSystem);
        if (base == clNotAColor)
            return clNotAColor;
        size_t q = comma + 1;
        double opacity = ReadNumber(Text, q);
        return (base & 0xFFFFFFu) | Alpha(opacity) << 24;
    }
    // Numbers may be separated by commas or blanks. A missing fourth number reads as 0 and gives
    // alpha 0.
    double r = ReadNumber(Text, p);
    SkipComma(Text, p);
    double g = ReadNumber(Text, p);
    SkipComma(Text, p);
    double b = ReadNumber(Text, p);
    SkipComma(Text, p);
    double a = ReadNumber(Text, p);
    return Alpha(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

uint32_t ParseColorText(UStringView Text, bool AllowRgba, bool& IsSystem)
{
    IsSystem = false;
    if (Text.empty())
        return clBlack;
    if (Text == u"transparent")
        return clTransparent;
    if (Text == u"none")
        return clNone;
    if (Text[0] == u'#')
        return ParseHashColor(Text);
    if (AllowRgba && Text.size() >= 5 && Text.substr(0, 5) == u"rgba(")
        return ParseRgba(Text);
    // Longer text skips the table lookup because the lower-case buffer holds 32 characters. Text
    // with any non-ASCII character skips it too.
    if (Text.size() <= 32) {
        char16_t lower[32];
        bool ascii = true;
        for (size_t i = 0; i < Text.size(); ++i) {
            char16_t c = Text[i];
            ascii &= c < 0x80;
            lower[i] = LowerASCII(c);
        }
        if (ascii) {
            if (uint32_t named = NamedColor(UStringView(lower, Text.size())))
                return named;
            // System colour names are looked up in their original case.
            int32_t index = SystemColorIndex(Text);
            if (index >= 0) {
                IsSystem = true;
                return GetSystemColor(index);
            }
        }
    }
    // Last try: bare hex digits, so "ff0000" gives opaque red.
    UString hash;
    hash.reserve(Text.size() + 1);
    hash.push_back(u'#');
    hash.append(Text);
    return ParseHashColor(hash);
}

} // namespace

int32_t RoundEven(double Value)
{
    // NaN gives 0 and values out of range are clamped. Halves go to even under the default
    // rounding mode.
    if (!(Value > -2147483648.0))
        return Value != Value ? 0 : INT32_MIN;
    if (Value >= 2147483647.0)
        return INT32_MAX;
    return int32_t(std::nearbyint(Value));
}

uint32_t ParseColor(UStringView Text)
{
    bool isSystem;
    return ParseColorText(Text, true, isSystem);
}

uint32_t ParseColorName(UStringView Text, bool& IsSystem)
{
    return ParseColorText(Text, false, IsSystem);
}

UString ColorToHex(uint32_t Color)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    UString s(6, u'0');
    for (int i = 5; i >= 0; --i) {
        s[size_t(i)] = kDigits[Color & 0xF];
        Color >>= 4;
    }
    return s;
}

UString ColorToCSS(uint32_t Color)
{
    if (Color >> 24 == 0xFF) {
        UString hex = ColorToHex(Color);
        hex.insert(hex.begin(), u'#');
        return hex;
    }
    static const TFormatSettings settings; // "." whatever the process's locale
    UString s = u"rgba(";
    s += FromASCII(std::to_string((Color >> 16) & 0xFF)) + u",";
    s += FromASCII(std::to_string((Color >> 8) & 0xFF)) + u",";
    s += FromASCII(std::to_string(Color & 0xFF)) + u",";
    // Example: alpha 128 gives 128/255 = 0.50196, which prints as "0.5"; alpha 0 prints as "0.0".
    s += FormatFloat(u"0.0#", double(Color >> 24) / 255, settings);
    s += u")";
    return s;
}

UString ColorToRGBText(uint32_t Color)
{
    std::string s;
    unsigned r = (Color >> 16) & 0xFF, g = (Color >> 8) & 0xFF, b = Color & 0xFF, a = Color >> 24;
    if (a == 0xFF) {
        s = "rgb(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ")";
    } else {
        static const TFormatSettings settings;
        // With "0.0##" the same alpha 128 prints as "0.502".
        s = "rgba(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", "
            + ToUTF8(FormatFloat(u"0.0##", double(a) / 255, settings)) + ")";
    }
    return FromASCII(s);
}

} // namespace qb
