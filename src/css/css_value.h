#pragma once

// TCSSValue: one declaration of a rule, checked and normalised when read.

#include <vector>

#include "core/ustring.h"
#include "css/css_measure.h"
#include "css/css_property.h"
#include "css/css_token.h"

namespace qb {

// Which of the style's appliers a declaration runs when it is applied.
enum TCSSApplier : uint8_t {
    capNone,       // plain values: read on demand by the accessors
    capDisplay,
    capWhiteSpace,
    capFontWeight,
    capBackground,
    capGeneric,    // the style's ApplyProperty
};

struct TCSSValue {
    UString Name; // lower case
    const TCSSPropRec* PropID = nullptr;
    TCSSToken Prop;   // the name as written
    TCSSTokens Value; // without blanks and comments
    bool Important = false;
    bool Vendor = false;  // the name begins with "-"
    bool Inherit = false; // the value is `inherit`
    TCSSApplier Proc = capNone;
    TMeasure M, M2; // the first and second length of a length value

    TCSSProperty Id() const { return PropID ? PropID->PropID : cspUnknown; }
    // The first token's slot: a colour, or a keyword's ordinal.
    uint32_t Slot() const { return Value.empty() ? 0 : Value[0].Color; }
    // The value written back as CSS text.
    UString ValueText() const;
};

using TCSSValues = std::vector<TCSSValue>;

// Writes tokens back as CSS text, blanks between values.
UString TokensToText(const TCSSTokens& Tokens);

// The XOR of the CRC-32 of every token's text: how saved complex values are
// compared with current ones.
uint32_t TokenHash(const TCSSValue& V);

} // namespace qb
