#pragma once

// THtJSONTokenizer: cuts JSON text into tokens. It is lenient where the data
// feeds of the engine are (a member name may be a bare word starting with a
// small letter or an underscore, and so may a scalar value) and strict about
// strings and numbers.
//
// The tokenizer scans the caller's text in place: the text must outlive it.
// A token's Name is a view into the text, or into the tokenizer's buffer for
// a string with escapes; it stays valid until the next token.

#include <cstdint>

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

struct THtJSONToken {
    THtJSONTokenType CType = jtUnknown;
    UStringView Name;     // the token's text; a string's decoded value
    int32_t StartPos = 0; // offset of the first character, from 0
    int32_t EndPos = 0;   // offset after the last character

    // The value of a number token. Numbers keep their text, so the value is
    // only worked out when someone asks for it.
    double AsFloat() const;
};

class THtJSONTokenizer {
public:
    // Starts after the characters up to U+0020 at the start of s.
    explicit THtJSONTokenizer(UStringView s);
    THtJSONTokenizer(const THtJSONTokenizer&) = delete;
    THtJSONTokenizer& operator=(const THtJSONTokenizer&) = delete;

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

    THtJSONToken Token;
    bool Empty = false;

    // The number of line feeds before the position (the line, from 0).
    int32_t Line() const;
    // The position, counted from 0.
    int32_t Pos() const { return int32_t(p - FStart); }

private:
    void ReadNumber();
    void ReadSpace();
    void Finish(THtJSONTokenType Type, const char16_t* From);
    [[noreturn]] void IncorrectEscape() const;

    const char16_t* FStart;
    const char16_t* p;
    const char16_t* pend;
    UString FBuffer; // the decoded value of a string with escapes
};

} // namespace qb
