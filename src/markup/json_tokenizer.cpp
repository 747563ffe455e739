#include "markup/json_tokenizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <string>

#include "core/char_classes.h"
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

TCharClass ClassOf(char c)
{
    return kTables.Class[uint8_t(c)];
}

// Words continue over letters, digits, minus, underscore and characters
// from U+0100 up. In UTF-8 those are the sequences whose lead byte is C4 or
// higher, and their continuation bytes.
bool IsWordChar(char16_t c)
{
    return c >= 0x100 || kTables.Word[c];
}

bool IsWordChar(char c)
{
    auto b = uint8_t(c);
    return b < 0x80 ? kTables.Word[b] : (b >= 0xC4 || b < 0xC0);
}

bool IsStringStop(char16_t c)
{
    return c < 0x100 && kTables.StringStop[c];
}

bool IsStringStop(char c)
{
    return kTables.StringStop[uint8_t(c)];
}

char16_t UnitOf(char16_t c)
{
    return c;
}

char16_t UnitOf(char c)
{
    return uint8_t(c);
}

bool IsBlankUnit(char16_t c)
{
    return c <= u' ';
}

bool IsBlankUnit(char c)
{
    return uint8_t(c) <= uint8_t(' ');
}

// Steps over a run of decimal digits; bytes go eight at a time, which
// matters for the long fractions of coordinates and measurements.
template<typename Char>
const Char* SkipDigits(const Char* p, const Char* end)
{
    if constexpr (sizeof(Char) == 1) {
        constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull, kThrees = 0x3030303030303030ull;
        while (end - p >= 8) {
            uint64_t v;
            std::memcpy(&v, p, 8);
            // A digit byte is 0x30..0x39: its high nibble is 3, and stays 3
            // when 6 is added. A carry out of a byte only follows a byte
            // that already fails, so the first failing byte is found right.
            uint64_t bad = ((v & kHigh) ^ kThrees) | (((v + 0x0606060606060606ull) & kHigh) ^ kThrees);
            if (bad != 0)
                return p + (std::countr_zero(bad) >> 3);
            p += 8;
        }
    }
    while (p < end && IsDigitChar(*p))
        ++p;
    return p;
}

[[noreturn]] void IncorrectNumber()
{
    throw EConvertError("Incorrect number");
}

} // namespace

void AppendJSONText(UString& out, std::u16string_view text)
{
    out.append(text);
}

void AppendJSONText(UString& out, std::string_view text)
{
    AppendFromUTF8(out, text);
}

template<typename Char>
double TJSONTokenT<Char>::AsFloat() const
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
    for (Char c : Name)
        if (c != Char('+'))
            text[n++] = char(c);
    double value = 0;
    std::from_chars(text, text + n, value);
    return value;
}

template<typename Char>
TJSONTokenizerT<Char>::TJSONTokenizerT(View s)
    : FStart(s.data())
    , p(s.data())
    , pend(s.data() + s.size())
{
    while (p < pend && IsBlankUnit(*p))
        ++p;
}

template<typename Char>
int32_t TJSONTokenizerT<Char>::Line() const
{
    return int32_t(std::count(FStart, p, Char('\n')));
}

template<typename Char>
void TJSONTokenizerT<Char>::Finish(THtJSONTokenType Type, const Char* From)
{
    Token.CType = Type;
    Token.StartPos = int32_t(From - FStart);
    Token.EndPos = int32_t(p - FStart);
}

template<typename Char>
bool TJSONTokenizerT<Char>::NextToken()
{
    if (p >= pend) {
        Empty = true;
        return false;
    }
    const Char* from = p;
    Token.Decoded = false;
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
        Token.Name = View(from, 1);
        Finish(kTables.Punct[uint8_t(*from)], from);
        break;
    case ccNumber:
        ReadNumber();
        break;
    }
    return true;
}

template<typename Char>
bool TJSONTokenizerT<Char>::NextNSToken()
{
    // White space between tokens is the common case: step over it here
    // rather than through a token of its own.
    while (p < pend && ClassOf(*p) == ccSpace) {
        const Char* from = p;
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

template<typename Char>
void TJSONTokenizerT<Char>::ReadSpace()
{
    const Char* from = p;
    while (p < pend && IsBlankUnit(*p)) {
        ++p;
        if constexpr (sizeof(Char) == 1) {
            // Indentation after a line break: eight blanks at a time.
            uint64_t v;
            while (pend - p >= 8 && (std::memcpy(&v, p, 8), v == 0x2020202020202020ull))
                p += 8;
        }
    }
    // A single blank leaves Name as it was.
    if (p - from > 1)
        Token.Name = View(from, size_t(p - from));
}

template<typename Char>
void TJSONTokenizerT<Char>::ReadIdent()
{
    const Char* from = p++;
    while (p < pend && IsWordChar(*p))
        ++p;
    Token.Name = View(from, size_t(p - from));
    THtJSONTokenType type = jtUnknown;
    if (ClassOf(*from) == ccIdent) {
        type = jtIdent;
        auto is = [this](const char* word) {
            size_t n = std::char_traits<char>::length(word);
            if (Token.Name.size() != n)
                return false;
            for (size_t i = 0; i < n; ++i)
                if (Token.Name[i] != Char(word[i]))
                    return false;
            return true;
        };
        if (is("true") || is("false") || is("null"))
            type = jtValue;
    }
    Finish(type, from);
}

template<typename Char>
void TJSONTokenizerT<Char>::ReadString()
{
    const Char* from = p++;
    const Char* run = p;
    bool escaped = false;
    for (;;) {
        if constexpr (sizeof(Char) == 1) {
            // Eight bytes at a time while none is a quote, a backslash or a control character.
            constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
            auto hasZero = [](uint64_t x) { return (x - kOnes) & ~x & kHigh; };
            while (pend - p >= 8) {
                uint64_t v;
                std::memcpy(&v, p, 8);
                if (hasZero(v ^ (kOnes * '"')) | hasZero(v ^ (kOnes * '\\')) | ((v - kOnes * 0x20) & ~v & kHigh))
                    break;
                p += 8;
            }
        }
        while (p < pend && !IsStringStop(*p))
            ++p;
        if (p >= pend)
            throw EHtJSONParserException("Unterminated string");
        Char c = *p;
        if (c == Char('"'))
            break;
        if (c != Char('\\'))
            throw EHtJSONParserException("Unescaped control symbol");
        // A backslash: the plain run before it goes to the buffer as it is.
        if (!escaped) {
            FBuffer.clear();
            escaped = true;
        }
        AppendJSONText(FBuffer, View(run, size_t(p - run)));
        ++p;
        if (p >= pend)
            throw EHtJSONParserException("Unterminated string");
        char16_t decoded;
        switch (*p) {
        case u'"':
        case u'/':
        case u'\\':
            decoded = char16_t(*p);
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
                int digit = HexDigitValue(UnitOf(p[i]));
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
        AppendJSONText(FBuffer, View(run, size_t(p - run)));
        if constexpr (sizeof(Char) == 2)
            Token.Name = FBuffer;
        else
            Token.Name = View(from + 1, size_t(p - from - 1));
    } else {
        Token.Name = View(run, size_t(p - run));
    }
    Token.Decoded = escaped;
    ++p; // the closing quote
    Finish(jtString, from);
}

template<typename Char>
void TJSONTokenizerT<Char>::IncorrectEscape() const
{
    throw EHtJSONParserException("Incorrect unicode escape at line " + std::to_string(Line()));
}

// Strict number syntax: an optional sign, at least one digit without a
// leading zero before another digit, an optional fraction with at least one
// digit, an optional exponent.
template<typename Char>
void TJSONTokenizerT<Char>::ReadNumber()
{
    const Char* from = p;
    if (*p == Char('+'))
        ++p;
    if (p < pend && *p == Char('-'))
        ++p;
    if (p >= pend || !IsDigitChar(*p))
        IncorrectNumber();
    if (*p == u'0' && p + 1 < pend && IsDigitChar(p[1]))
        IncorrectNumber();
    p = SkipDigits(p, pend);
    if (p < pend && *p == u'.') {
        ++p;
        if (p >= pend || !IsDigitChar(*p))
            IncorrectNumber();
        p = SkipDigits(p, pend);
    }
    if (p < pend && (*p == u'e' || *p == u'E') && p + 1 < pend
        && (IsDigitChar(p[1]) || p[1] == u'+' || p[1] == u'-')) {
        p += 2;
        if (!IsDigitChar(p[-1]) && (p >= pend || !IsDigitChar(*p)))
            IncorrectNumber();
        p = SkipDigits(p, pend);
    }
    Token.Name = View(from, size_t(p - from));
    Finish(jtNumber, from);
}

template<typename Char>
void TJSONTokenizerT<Char>::ReadComment()
{
    const Char* from = p;
    Token.Decoded = false;
    if (pend - p >= 2 && p[0] == u'/' && p[1] == u'*') {
        const Char* q = p + 2;
        while (q + 1 < pend && !(q[0] == u'*' && q[1] == u'/'))
            ++q;
        Token.Name = View(p + 2, size_t(std::min(q, pend) - (p + 2)));
        p = q + 1 < pend ? q + 2 : pend;
    } else {
        if (p < pend)
            ++p;
        if (p < pend && *p == u'/')
            ++p;
        const Char* start = p;
        while (p < pend && *p != u'\n' && *p != u'\r')
            ++p;
        Token.Name = View(start, size_t(p - start));
    }
    Finish(jtComment, from);
}

template struct TJSONTokenT<char16_t>;
template struct TJSONTokenT<char>;
template class TJSONTokenizerT<char16_t>;
template class TJSONTokenizerT<char>;

} // namespace qb
