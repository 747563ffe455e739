/*
 * Splits style text into CSS tokens one at a time. NextToken clears the reused Token, records
 * where the token starts and dispatches on its first character to a reader. Each reader fills
 * Token and moves the shared string parser SP past what it used, working on raw pointers between
 * SP.P() and SP.PEnd() and ending with SP.SetP. NextToken then takes the end position from the
 * parser. ReadEscape resolves escapes inside names and strings, and ReadNumber reads numeric
 * values only when the tokenizer was built with ConvertNumbers.
 */
#include "css/css_tokenizer.h"

#include <cmath>
#include <cstddef>

#include "core/ascii_text.h"
#include "core/char_classes.h"

namespace qb {

namespace {

bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Writes cp as UTF-16. Zero, values above 0x10FFFF and surrogate values become U+FFFD. For
// example, 0x1F600 minus 0x10000 is 0xF600, which gives the pair 0xD83D, 0xDE00.
void AppendCodePoint(UString& out, uint32_t cp)
{
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp > 0xFFFF) {
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(char16_t(cp));
    }
}

// Reads the escape whose backslash is at p; returns the position after it.
const char16_t* ReadEscape(const char16_t* p, const char16_t* end, UString& out)
{
    ++p; // the backslash
    // A backslash as the last character adds nothing, and the caller still moves past it.
    if (p >= end)
        return p;
    // Up to six hex digits form one code point, so "\41" yields "A", and a seventh hex digit is
    // read as ordinary text.
    if (HexDigitValue(*p) >= 0) {
        uint32_t cp = 0;
        for (int n = 0; n < 6 && p < end && HexDigitValue(*p) >= 0; ++n, ++p)
            cp = cp * 16 + uint32_t(HexDigitValue(*p));
        AppendCodePoint(out, cp);
        // One blank after a hexadecimal escape belongs to it.
        if (p < end && (*p == u' ' || *p == u'\t' || *p == u'\n'))
            ++p;
        else if (p < end && *p == u'\r')
            p += (p + 1 < end && p[1] == u'\n') ? 2 : 1;
        return p;
    }
    // An escaped line break, with CRLF counted as one, is a continuation and adds no character.
    if (*p == u'\r')
        return p + ((p + 1 < end && p[1] == u'\n') ? 2 : 1);
    if (*p == u'\n' || *p == u'\f')
        return p + 1;
    out.push_back(*p);
    return p + 1;
}

} // namespace

bool TCSSToken::NameIs(UStringView lowerName) const
{
    return AsciiSameText(Name, lowerName);
}

UStringView MeasureUnitName(TMeasureUnit Unit)
{
    static constexpr UStringView kNames[] = {u"px", u"%", u"in", u"mm", u"pt", u"cm", u"em", u"ex", u"pc", u"ms",
        u"s", u"rem", u"vw", u"vh", u"deg", u""};
    return Unit <= muNone ? kNames[Unit] : UStringView();
}

bool IsCSSNameChar(char16_t c)
{
    // Any character above 0xFF counts as a name character, so non-Latin identifiers read as one
    // run.
    return c == u'-' || c == u'_' || IsDigitChar(c) || IsLetter(c) || c > 0xFF;
}

TCSSTokenizer::TCSSTokenizer(UString s, bool ConvertNumbers)
    : SP(std::move(s))
    , FConvertNumbers(ConvertNumbers)
{
    SP.SkipBlanks();
    Empty = SP.Empty();
}

void TCSSTokenizer::SetSingle(TCSSTokenType type)
{
    Token.CType = type;
    Token.Name.assign(1, SP.Current());
    SP.Next();
}

bool TCSSTokenizer::NextToken()
{
    // Token is reused across calls, so each field that a reader may leave untouched is reset
    // first.
    Token.Name.clear();
    Token.AsFloat = 0;
    Token.Color = 0;
    Token.Flags = 0;
    Token.MUnit = muPX;
    if (SP.Empty()) {
        Empty = true;
        Token.CType = ctUnknown;
        return false;
    }
    FStart = SP.P();
    Token.StartPos = SP.Pos();
    const char16_t* p = SP.P();
    const char16_t* end = SP.PEnd();
    char16_t c = *p;
    bool result = true;
    if (IsBlankChar(c)) {
        // ReadSpace still produces a ctSpace token when it returns false at the end of the text.
        result = ReadSpace();
    } else {
        switch (c) {
        case u'"':
        case u'\'':
            ReadString(c);
            break;
        case u'#':
            SP.Next();
            ReadIdentifier();
            Token.CType = ctHash;
            break;
        case u'(': SetSingle(ctOpenPar); break;
        case u')': SetSingle(ctClosePar); break;
        case u',': SetSingle(ctComma); break;
        case u':': SetSingle(ctColon); break;
        case u';': SetSingle(ctSemicolon); break;
        case u'[': SetSingle(ctOpenBr); break;
        case u']': SetSingle(ctCloseBr); break;
        case u'{': SetSingle(ctBlockStart); break;
        case u'}': SetSingle(ctBlockEnd); break;
        case u'-':
            // A minus starts a number when a digit, or a dot and a digit, follows ("-5", "-.5").
            // It starts the comment closer when "->" follows, and an identifier such as "-x-name"
            // otherwise.
            if (p + 1 < end && (IsDigitChar(p[1]) || (p[1] == u'.' && p + 2 < end && IsDigitChar(p[2])))) {
                ReadNumber();
            } else if (end - p >= 3 && p[1] == u'-' && p[2] == u'>') {
                Token.CType = ctCDC;
                Token.Name = u"-->";
                SP.Skip(3);
            } else {
                ReadIdentOrFunction();
            }
            break;
        case u'.':
            if (p + 1 < end && IsDigitChar(p[1]))
                ReadNumber();
            else
                SetSingle(ctDelimiter);
            break;
        case u'/':
            if (p + 1 < end && p[1] == u'*')
                ReadComment();
            else
                SetSingle(ctDelimiter);
            break;
        case u'<':
            if (end - p >= 4 && p[1] == u'!' && p[2] == u'-' && p[3] == u'-') {
                Token.CType = ctCDO;
                Token.Name = u"<!--";
                SP.Skip(4);
            } else {
                SetSingle(ctDelimiter);
            }
            break;
        case u'@':
            SP.Next();
            ReadIdentifier();
            Token.Name.insert(Token.Name.begin(), u'@');
            Token.CType = ctAtKeyword;
            break;
        default:
            if (IsDigitChar(c))
                ReadNumber();
            else if (IsLetter(c) || c == u'_' || c == u'\\' || c > 0xFF)
                ReadIdentOrFunction();
            else
                SetSingle(ctDelimiter);
            break;
        }
    }
    // The offset after the token equals the 1-based position of its last character: a
    // two-character token at offsets 0 and 1 ends at position 2.
    Token.EndPos = int32_t(SP.P() - SP.Text().data());
    if (Token.EndPos < Token.StartPos)
        Token.EndPos = Token.StartPos;
    return result;
}

bool TCSSTokenizer::ReadSpace()
{
    const char16_t* p = SP.P();
    const char16_t* end = SP.PEnd();
    const char16_t* start = p;
    while (p < end && IsBlankChar(*p))
        ++p;
    Token.CType = ctSpace;
    Token.Name.assign(start, size_t(p - start));
    SP.SetP(p);
    // Blanks that run to the end mark the tokenizer empty and make NextToken return false.
    if (p >= end)
        Empty = true;
    return p < end;
}

void TCSSTokenizer::ReadString(char16_t quote)
{
    const char16_t* p = SP.P() + 1;
    const char16_t* end = SP.PEnd();
    Token.CType = ctString;
    // An unterminated string takes the rest of the text. The closing quote, when found, is
    // consumed but not kept in Name.
    while (p < end && *p != quote) {
        if (*p == u'\\') {
            p = ReadEscape(p, end, Token.Name);
        } else {
            const char16_t* run = p;
            while (p < end && *p != quote && *p != u'\\')
                ++p;
            Token.Name.append(run, size_t(p - run));
        }
    }
    if (p < end)
        ++p;
    SP.SetP(p);
}

bool TCSSTokenizer::ReadIdentifier()
{
    const char16_t* p = SP.P();
    const char16_t* end = SP.PEnd();
    size_t before = Token.Name.size();
    while (p < end) {
        if (*p == u'\\') {
            p = ReadEscape(p, end, Token.Name);
            continue;
        }
        const char16_t* run = p;
        // Plain characters are appended a run at a time. A run of length zero means a character
        // that cannot continue a name, and that ends the identifier.
        while (p < end && IsCSSNameChar(*p))
            ++p;
        if (p == run)
            break;
        Token.Name.append(run, size_t(p - run));
    }
    SP.SetP(p);
    return Token.Name.size() > before;
}

void TCSSTokenizer::ReadIdentOrFunction()
{
    // Nothing is appended only when an escape yields no character, as with a trailing backslash or
    // an escaped line break. The token then becomes a blank, and if the parser has not moved it is
    // pushed one character so that the next call makes progress.
    if (!ReadIdentifier()) {
        // A lone backslash at the end: nothing to read.
        Token.CType = ctSpace;
        if (SP.P() == FStart)
            SP.Next();
        return;
    }
    Token.CType = ctIdent;
    // A name followed directly by "(" is a function. The exception is "url" in any letter case,
    // which is read whole as a URI token.
    if (SP.Current() == u'(' && !SP.Empty()) {
        if (Token.Name.size() == 3 && LowerASCII(Token.Name[0]) == u'u' && LowerASCII(Token.Name[1]) == u'r'
            && LowerASCII(Token.Name[2]) == u'l')
            ReadUrl();
        else
            Token.CType = ctFunction;
    }
}

void TCSSTokenizer::ReadUrl()
{
    // Name held "url" from ReadIdentifier and is cleared. Blanks after "(" are skipped.
    const char16_t* p = SP.P() + 1; // after "("
    const char16_t* end = SP.PEnd();
    Token.CType = ctURI;
    Token.Name.clear();
    while (p < end && IsBlankChar(*p))
        ++p;
    // A quoted URL keeps the string's content. ReadString sets the type to ctString, so it is set
    // back, and anything up to ")" is skipped.
    if (p < end && (*p == u'"' || *p == u'\'')) {
        SP.SetP(p);
        ReadString(*p);
        Token.CType = ctURI;
        p = SP.P();
        while (p < end && *p != u')')
            ++p;
    } else {
        // An unquoted URL is everything up to ")" with trailing blanks trimmed: "url( a.png )"
        // gives "a.png".
        const char16_t* start = p;
        while (p < end && *p != u')')
            ++p;
        const char16_t* last = p;
        while (last > start && IsBlankChar(last[-1]))
            --last;
        Token.Name.assign(start, size_t(last - start));
    }
    // The closing parenthesis is consumed when present; otherwise the URL runs to the end of the
    // text.
    if (p < end)
        ++p;
    SP.SetP(p);
}

void TCSSTokenizer::ReadNumber()
{
    const char16_t* p = SP.P();
    const char16_t* end = SP.PEnd();
    const char16_t* start = p;
    if (FConvertNumbers) {
        bool negative = false;
        if (*p == u'-' || *p == u'+')
            negative = *p++ == u'-';
        double value = 0;
        // Summed digit by digit, a 39-digit whole part can land just below
        // 1e38; its digits decide the magnitude instead.
        int32_t wholeDigits = 0;
        while (p < end && IsDigitChar(*p)) {
            // Leading zeros are not counted: "000123" has 3 whole digits.
            if (wholeDigits > 0 || *p != u'0')
                ++wholeDigits;
            value = value * 10 + (*p++ - u'0');
        }
        // A fraction is read only when the dot is followed by a digit, so in "5." the dot is left
        // for the next token.
        if (p + 1 < end && *p == u'.' && IsDigitChar(p[1])) {
            ++p;
            double scale = 0.1;
            while (p < end && IsDigitChar(*p)) {
                value += (*p++ - u'0') * scale;
                scale /= 10;
            }
        }
        if (negative)
            value = -value;
        // Values that are non-finite or at least 1e38 in magnitude become 0, so the conversion to
        // float stays finite.
        if (!std::isfinite(value) || std::fabs(value) >= 1e38 || wholeDigits > 38)
            value = 0;
        Token.AsFloat = float(value);
    } else {
        while (p < end && (IsDigitChar(*p) || *p == u'+' || *p == u'-' || *p == u'.'))
            ++p;
    }
    Token.CType = ctNumber;
    Token.MUnit = muPX;
    if (p < end && *p == u'%') {
        ++p;
        Token.CType = ctPercentage;
        Token.MUnit = muPercent;
    } else if (p + 1 < end && *p == u' ' && p[1] == u'%') {
        p += 2;
        Token.CType = ctPercentage;
        Token.MUnit = muPercent;
    } else if (p < end && IsLetter(*p)) {
        const char16_t* unit = p;
        auto letterAt = [&](std::ptrdiff_t i) { return unit + i < end ? LowerASCII(unit[i]) : u'\0'; };
        auto endsAt = [&](std::ptrdiff_t i) { return unit + i >= end || !(IsLetter(unit[i]) || IsDigitChar(unit[i])); };
        // Units are chosen from the first one or two lowercased letters. letterAt gives 0 past the
        // end, and endsAt requires that no letter or digit follows.
        char16_t a = letterAt(0), b = letterAt(1);
        bool known = true;
        if (a == u'c' && b == u'm' && endsAt(2))
            Token.MUnit = muCM;
        else if (a == u'd' && b == u'e' && letterAt(2) == u'g')
            Token.MUnit = muDeg;
        else if (a == u'e' && b == u'm' && endsAt(2))
            Token.MUnit = muEM;
        else if (a == u'e' && b == u'x')
            Token.MUnit = muEX;
        else if (a == u'i' && b == u'n' && endsAt(2))
            Token.MUnit = muIN;
        else if (a == u'm' && b == u'm')
            Token.MUnit = muMM;
        else if (a == u'm' && b == u's')
            Token.MUnit = muMS;
        else if (a == u'p' && b == u'c')
            Token.MUnit = muPC;
        else if (a == u'p' && b == u't')
            Token.MUnit = muPt;
        else if (a == u'p' && b == u'x')
            Token.MUnit = muPX;
        else if (a == u'r' && b == u'e' && letterAt(2) == u'm')
            Token.MUnit = muREM;
        else if (a == u's')
            Token.MUnit = muS;
        else if (a == u'v' && b == u'w')
            Token.MUnit = muVW;
        else if (a == u'v')
            Token.MUnit = muVH;
        else
            known = false;
        // A known unit consumes every following letter, so Name holds the number and its unit, as
        // in "10px", while AsFloat keeps the number.
        if (known) {
            while (p < end && IsLetter(*p))
                ++p;
            Token.CType = ctDimension;
        } else {
            // "3e8", "1e3": fragments of hexadecimal colours stay identifiers.
            while (p < end && HexDigitValue(*p) >= 0)
                ++p;
            // In "3e8" the characters after 3 are e and 8, so no unit matches. The hex run e8 is
            // taken, and the token becomes the identifier "3e8" with no value.
            Token.CType = ctIdent;
            Token.AsFloat = 0;
            Token.MUnit = muPX;
        }
    }
    Token.Name.assign(start, size_t(p - start));
    SP.SetP(p);
}

void TCSSTokenizer::ReadComment()
{
    const char16_t* p = SP.P() + 2;
    const char16_t* end = SP.PEnd();
    const char16_t* start = p;
    while (p < end && !(*p == u'*' && p + 1 < end && p[1] == u'/'))
        ++p;
    Token.CType = ctComment;
    Token.Name.assign(start, size_t(p - start));
    SP.SetP(p < end ? p + 2 : end);
}

} // namespace qb
