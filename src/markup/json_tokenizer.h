#pragma once

// THtJSONTokenizer: cuts JSON text into tokens. It is lenient where the data
// feeds of the engine are (a member name may be a bare word starting with a
// small letter or an underscore, and so may a scalar value) and strict about
// strings and numbers.
//
// The tokenizer scans the caller's text in place: the text must outlive it.
// A token's Name is a view into the text, or into the tokenizer's buffer for
// a string with escapes; it stays valid until the next token.
//
// THtJSONTokenizer reads UTF-16 text. The same tokenizer over UTF-8 bytes
// (TJSONTokenizerT<char>) lets a file be read without decoding all of it
// first: its positions count bytes, and a string with escapes is decoded
// into Decoded() as UTF-16 while Name keeps the raw bytes.

#include <cstdint>
#include <string_view>

#include "core/ustring.h"

namespace qb {

enum THtJSONTokenType : uint8_t {
    jtUnknown,
    jtIdent,
    jtValue, // true, false, null
    jtSpace,
    jtString,
    jtComma,
    jtObjectStart,
    jtObjectEnd,
    jtArrayStart,
    jtArrayEnd,
    jtColon,
    jtNumber,
    jtComment,
};

template<typename Char>
struct TJSONTokenT {
    THtJSONTokenType CType = jtUnknown;
    std::basic_string_view<Char> Name; // the token's text; a string's decoded value
    int32_t StartPos = 0;              // offset of the first character, from 0
    int32_t EndPos = 0;                // offset after the last character
    // A string had escapes: its value is the tokenizer's Decoded().
    bool Decoded = false;

    // The value of a number token. Numbers keep their text, so the value is
    // only worked out when someone asks for it.
    double AsFloat() const;
};

using THtJSONToken = TJSONTokenT<char16_t>;

template<typename Char>
class TJSONTokenizerT {
public:
    using View = std::basic_string_view<Char>;

    // Starts after the characters up to U+0020 at the start of s.
    explicit TJSONTokenizerT(View s);
    TJSONTokenizerT(const TJSONTokenizerT&) = delete;
    TJSONTokenizerT& operator=(const TJSONTokenizerT&) = delete;

    // Reads one token into Token; false at the end of the text (Empty is set
    // then) and when a run of white space reaches the end.
    bool NextToken();
    // Reads tokens until one is not white space; false when the text ends first.
    bool NextNSToken();

    // Readers of NextToken, positioned on the token's first character.
    void ReadString();
    void ReadIdent();
    // A "//" line comment or a "/* */" block comment; NextToken never reads
    // comments, so JSON with comments is refused.
    void ReadComment();

    TJSONTokenT<Char> Token;
    bool Empty = false;

    // The decoded value of the last string with escapes.
    UStringView Decoded() const { return FBuffer; }

    // The number of line feeds before the position (the line, from 0).
    int32_t Line() const;
    // The position, counted from 0.
    int32_t Pos() const { return int32_t(p - FStart); }

private:
    void ReadNumber();
    void ReadSpace();
    void Finish(THtJSONTokenType Type, const Char* From);
    [[noreturn]] void IncorrectEscape() const;

    const Char* FStart;
    const Char* p;
    const Char* pend;
    UString FBuffer; // the decoded value of a string with escapes
};

extern template struct TJSONTokenT<char16_t>;
extern template struct TJSONTokenT<char>;
extern template class TJSONTokenizerT<char16_t>;
extern template class TJSONTokenizerT<char>;

using THtJSONTokenizer = TJSONTokenizerT<char16_t>;

// Appends text to out as UTF-16 (UTF-8 bytes are decoded, ASCII quickly).
void AppendJSONText(UString& out, std::u16string_view text);
void AppendJSONText(UString& out, std::string_view text);

} // namespace qb
