#pragma once

// THTMLTokenizer: cuts HTML or XML text into tokens and decodes character
// references in text and quoted values.
//
// A token's Name is a view into the text, or into the tokenizer's buffer
// when references were decoded; it stays valid until the next token.

#include <cstdint>

#include "core/ustring.h"
#include "markup/entities.h"
#include "markup/name.h"
#include "markup/string_parser.h"
#include "markup/token_type.h"

namespace qb {

class THtLocalNames;

struct THTMLToken {
    THTMLTokenType CType = htUnknown;
    UStringView Name;
    int32_t StartPos = 0; // offset of the first character, from 0
    int32_t EndPos = 0;   // offset after the last character
    // For a tag name: the interned record of its spelling, if any.
    const THtStringRec* Interned = nullptr;
};

class THTMLTokenizer {
public:
    THTMLTokenizer(UString s, bool AXMLMode);
    THTMLTokenizer(const THTMLTokenizer&) = delete;
    THTMLTokenizer& operator=(const THTMLTokenizer&) = delete;

    // Reads the next token into Token. False at the end of the text (Empty
    // is set then) and when the text ends inside white space.
    bool NextToken(bool AllowString);

    // Restarts on a new text (after a change of encoding); Offset is the
    // offset of its start in the text the parse began with.
    void Restart(UString s, int32_t Offset);
    // Steps back one character (a "<" met inside a tag starts the next item).
    void StepBack();

    TStringParser SP;
    THTMLToken Token;
    bool Empty = false;
    bool XMLMode;
    const THtEntityDictionary& EntityDictionary;
    // Names of XML mode are interned here instead of in the process-wide table.
    THtLocalNames* TagList = nullptr;

    // Between a "<" and its ">".
    bool InTag() const { return FInTag; }

    // Offset of SP's text within the original text.
    int32_t BaseOffset() const { return FBase; }

    // Decodes the character references of run (text or a quoted value) into
    // out; returns false, leaving out alone, when run holds no "&".
    bool DecodeText(UStringView run, UString& out) const;

private:
    enum class TRawBody : uint8_t { None, Script, Style };

    void ReadTagName();
    void ReadIdentifier();
    void ReadText(const char16_t* from);
    void ReadQuoted();
    void ReadComment();
    void ReadCData();
    void ReadDeclaration();
    void ReadDirective();
    void ReadRawBody();
    void SetText(const char16_t* from, const char16_t* to);
    void Finish(THTMLTokenType type);
    [[noreturn]] void InvalidTagName(char16_t c);

    bool FInTag = false;
    THTMLTokenType FPrev = htUnknown;
    TRawBody FCurrentTag = TRawBody::None;
    int32_t FBase = 0;
    const char16_t* FTokenStart = nullptr;
    UString FBuffer; // decoded text of the current token
};

} // namespace qb
