#include "markup/json_tokenizer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "markup/data_errors.h"
#include "markup/markup_errors.h"

namespace qb {

namespace {

enum TCharClass : uint8_t { ccOther, ccIdent, ccSpace, ccString, ccPunct, ccNumber };

struct TClassTables {
    std::array<TCharClass, 256> Class{};
    std::array<THtJSONTokenType, 256> Punct{};
    // Characters that continue a word: letters, digits, minus, underscore.
    std::array<bool, 256> Word{};
    // Characters that end a plain run of a string: the quote, the backslash
    // and the control characters.
    std::array<bool, 256> StringStop{};

    constexpr TClassTables()
    {
        for (int c = 'a'; c <= 'z'; ++c)
            Class[c] = ccIdent;
        Class['_'] = ccIdent;
        for (char c : {' ', '\t', '\n', '\r'})
            Class[uint8_t(c)] = ccSpace;
        Class['"'] = ccString;
        for (char c : {',', ':', '{', '}', '[', ']'})
            Class[uint8_t(c)] = ccPunct;
        Punct[','] = jtComma;
        Punct[':'] = jtColon;
        Punct['{'] = jtObjectStart;
        Punct['}'] = jtObjectEnd;
        Punct['['] = jtArrayStart;
        Punct[']'] = jtArrayEnd;
        Class['-'] = ccNumber;
        Class['.'] = ccNumber;
        for (int c = '0'; c <= '9'; ++c) {
            Class[c] = ccNumber;
            Word[c] = true;
        }
        for (int c = 'a'; c <= 'z'; ++c)
            Word[c] = Word[c - 32] = true;
        Word['-'] = Word['_'] = true;
        for (int c = 0; c < 0x20; ++c)
            StringStop[c] = true;
        StringStop['"'] = StringStop['\\'] = true;
    }
};

constexpr TClassTables kTables;

TCharClass ClassOf(char16_t c)
{
    return c < 256 ? kTables.Class[c] : ccOther;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

[[noreturn]] void IncorrectNumber()
{
    throw EConvertError("Incorrect number");
}

} // namespace

double THtJSONToken::AsFloat() const
{
    if (CType != jtNumber)
        return 0;
    // A number token is ASCII, so its text converts unit by unit.
    char buffer[64];
    std::string long_text;
    char* text = buffer;
    if (Name.size() >= sizeof(buffer)) {
        long_text.resize(Name.size());
        text = long_text.data();
    }
    size_t n = 0;
    for (char16_t c : Name)
        if (c != u'+')
            text[n++] = char(c);
    double value = 0;
    std::from_chars(text, text + n, value);
    return value;
}

THtJSONTokenizer::THtJSONTokenizer(UStringView s)
    : FStart(s.data())
    , p(s.data())
    , pend(s.data() + s.size())
{
    while (p < pend && *p <= u' ')
        ++p;
}

int32_t THtJSONTokenizer::Line() const
{
    return int32_t(std::count(FStart, p, u'\n'));
}

void THtJSONTokenizer::Finish(THtJSONTokenType Type, const char16_t* From)
{
    Token.CType = Type;
    Token.StartPos = int32_t(From - FStart);
    Token.EndPos = int32_t(p - FStart);
}

bool THtJSONTokenizer::NextToken()
{
    if (p >= pend) {
        Empty = true;
        return false;
    }
    const char16_t* from = p;
    switch (ClassOf(*p)) {
    case ccIdent:
    case ccOther:
        ReadIdent();
        break;
    case ccSpace:
        ReadSpace();
        Finish(jtSpace, from);
        return p < pend;
    case ccString:
        ReadString();
        break;
    case ccPunct:
        ++p;
        Token.Name = UStringView(from, 1);
        Finish(kTables.Punct[*from], from);
        break;
    case ccNumber:
        ReadNumber();
        break;
    }
    return true;
}

bool THtJSONTokenizer::NextNSToken()
{
    // White space between tokens is the common case: step over it here
    // rather than through a token of its own.
    while (p < pend && *p <= u' ' && ClassOf(*p) == ccSpace) {
        const char16_t* from = p;
        ReadSpace();
        Finish(jtSpace, from);
    }
    for (;;) {
        if (!NextToken())
            return false;
        if (Token.CType != jtSpace)
            return true;
    }
}

void THtJSONTokenizer::ReadSpace()
{
    const char16_t* from = p;
    while (p < pend && *p <= u' ')
        ++p;
    // A single blank leaves Name as it was.
    if (p - from > 1)
        Token.Name = UStringView(from, size_t(p - from));
}

void THtJSONTokenizer::ReadIdent()
{
    const char16_t* from = p++;
    while (p < pend && (*p >= 0x100 || kTables.Word[*p]))
        ++p;
    Token.Name = UStringView(from, size_t(p - from));
    THtJSONTokenType type = jtUnknown;
    if (ClassOf(*from) == ccIdent) {
        type = jtIdent;
        if (Token.Name == u"true" || Token.Name == u"false" || Token.Name == u"null")
            type = jtValue;
    }
    Finish(type, from);
}

void THtJSONTokenizer::ReadString()
{
    const char16_t* from = p++;
    const char16_t* run = p;
    bool escaped = false;
    for (;;) {
        while (p < pend && (*p >= 0x100 || !kTables.StringStop[*p]))
            ++p;
        if (p >= pend)
            throw EHtJSONParserException("Unterminated string");
        char16_t c = *p;
        if (c == u'"')
            break;
        if (c < 0x20)
            throw EHtJSONParserException("Unescaped control symbol");
        // A backslash: the plain run before it goes to the buffer as it is.
        if (!escaped) {
            FBuffer.clear();
            escaped = true;
        }
        FBuffer.append(run, size_t(p - run));
        ++p;
        if (p >= pend)
            throw EHtJSONParserException("Unterminated string");
        char16_t decoded;
        switch (*p) {
        case u'"':
        case u'/':
        case u'\\':
            decoded = *p;
            break;
        case u'b':
            decoded = u'\b';
            break;
        case u'f':
            decoded = u'\f';
            break;
        case u'n':
            decoded = u'\n';
            break;
        case u'r':
            decoded = u'\r';
            break;
        case u't':
            decoded = u'\t';
            break;
        case u'u': {
            if (pend - p < 5)
                IncorrectEscape();
            int value = 0;
            for (int i = 1; i <= 4; ++i) {
                int digit = HexValue(p[i]);
                if (digit < 0)
                    IncorrectEscape();
                value = value * 16 + digit;
            }
            p += 4;
            decoded = char16_t(value);
            break;
        }
        default:
            IncorrectEscape();
        }
        FBuffer.push_back(decoded);
        run = ++p;
    }
    if (escaped) {
        FBuffer.append(run, size_t(p - run));
        Token.Name = FBuffer;
    } else {
        Token.Name = UStringView(run, size_t(p - run));
    }
    ++p; // the closing quote
    Finish(jtString, from);
}

void THtJSONTokenizer::IncorrectEscape() const
{
    throw EHtJSONParserException("Incorrect unicode escape at line " + std::to_string(Line()));
}

// Strict number syntax: an optional sign, at least one digit without a
// leading zero before another digit, an optional fraction with at least one
// digit, an optional exponent.
void THtJSONTokenizer::ReadNumber()
{
    const char16_t* from = p;
    if (*p == u'+')
        ++p;
    if (p < pend && *p == u'-')
        ++p;
    if (p >= pend || !IsDigit(*p))
        IncorrectNumber();
    if (*p == u'0' && p + 1 < pend && IsDigit(p[1]))
        IncorrectNumber();
    while (p < pend && IsDigit(*p))
        ++p;
    if (p < pend && *p == u'.') {
        ++p;
        if (p >= pend || !IsDigit(*p))
            IncorrectNumber();
        while (p < pend && IsDigit(*p))
            ++p;
    }
    if (p < pend && (*p == u'e' || *p == u'E') && p + 1 < pend
        && (IsDigit(p[1]) || p[1] == u'+' || p[1] == u'-')) {
        p += 2;
        if (!IsDigit(p[-1]) && (p >= pend || !IsDigit(*p)))
            IncorrectNumber();
        while (p < pend && IsDigit(*p))
            ++p;
    }
    Token.Name = UStringView(from, size_t(p - from));
    Finish(jtNumber, from);
}

void THtJSONTokenizer::ReadComment()
{
    const char16_t* from = p;
    if (pend - p >= 2 && p[0] == u'/' && p[1] == u'*') {
        const char16_t* q = p + 2;
        while (q + 1 < pend && !(q[0] == u'*' && q[1] == u'/'))
            ++q;
        Token.Name = UStringView(p + 2, size_t(std::min(q, pend) - (p + 2)));
        p = q + 1 < pend ? q + 2 : pend;
    } else {
        if (p < pend)
            ++p;
        if (p < pend && *p == u'/')
            ++p;
        const char16_t* start = p;
        while (p < pend && *p != u'\n' && *p != u'\r')
            ++p;
        Token.Name = UStringView(start, size_t(p - start));
    }
    Finish(jtComment, from);
}

} // namespace qb
