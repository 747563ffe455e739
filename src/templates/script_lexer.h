#pragma once

// The tokens of report expressions and scripts: numbers, quoted text
// ('it''s' or "text"), names (dotted names such as context.total are one
// token), and operators. Comments ("// ...", "{ ... }", "(* ... *)") and
// blanks are skipped.

#include <cstdint>

#include "core/ustring.h"

namespace qb {

enum TScriptTokenKind : uint8_t { stkEnd, stkNumber, stkText, stkName, stkSymbol };

struct TScriptToken {
    TScriptTokenKind Kind = stkEnd;
    UString Text; // the name, the symbol, or the text without its quotes
    double Number = 0;
    int32_t Line = 1;
};

class TScriptLexer {
public:
    explicit TScriptLexer(UStringView Source);

    const TScriptToken& Current() const { return FToken; }
    // Moves to the next token; raises EHtScriptError for text that is no
    // token (an unclosed quote or comment, a stray character).
    void Next();

    bool IsSymbol(UStringView Symbol) const { return FToken.Kind == stkSymbol && FToken.Text == Symbol; }
    // A name that equals Keyword (lower case) ignoring ASCII case.
    bool IsKeyword(UStringView Keyword) const;

private:
    void SkipBlanksAndComments();
    void ReadNumber();
    void ReadText(char16_t Quote);
    void ReadName();
    void ReadSymbol();
    [[noreturn]] void Fail(UStringView Message) const;

    UStringView FSource;
    size_t FPos = 0;
    int32_t FLine = 1;
    TScriptToken FToken;
};

} // namespace qb
