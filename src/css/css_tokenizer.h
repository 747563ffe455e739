#pragma once

// TCSSTokenizer: splits style text into tokens, one per NextToken call.

#include "core/ustring.h"
#include "css/css_token.h"
#include "markup/string_parser.h"

namespace qb {

class TCSSTokenizer {
public:
    // Leading blanks are skipped. With ConvertNumbers the value of every
    // number is read into the token's AsFloat.
    TCSSTokenizer(UString s, bool ConvertNumbers);

    // Reads the next token into Token; false at the end of the text (Empty is then set).
    bool NextToken();

    TStringParser SP;
    bool FConvertNumbers;
    TCSSToken Token;
    bool Empty = false;

private:
    bool ReadSpace();
    void ReadString(char16_t quote);
    // Reads an identifier (escapes resolved) into Token.Name; false when empty.
    bool ReadIdentifier();
    void ReadIdentOrFunction();
    void ReadUrl();
    void ReadNumber();
    void ReadComment();
    void SetSingle(TCSSTokenType type);

    const char16_t* FStart = nullptr;
};

// Whether c may continue an identifier (escapes aside).
bool IsCSSNameChar(char16_t c);

} // namespace qb
