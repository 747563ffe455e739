#pragma once

// The tokens of style text. A token keeps its text, its place in the source
// and, read once while tokenizing or preparing a declaration, its number, its
// unit and a 32-bit slot for a colour or a keyword's ordinal.

#include <cstdint>
#include <vector>

#include "core/ustring.h"

namespace qb {

enum TCSSTokenType : uint8_t {
    ctUnknown,
    ctIdent,
    ctAtKeyword,
    ctString,
    ctBlockStart,
    ctBlockEnd,
    ctHash,
    ctNumber,
    ctPercentage,
    ctDimension,
    ctURI,
    ctCDO,
    ctCDC,
    ctComment,
    ctFunction,
    ctColon,
    ctSemicolon,
    ctComma,
    ctOpenPar,
    ctClosePar,
    ctDelimiter,
    ctOpenBr,
    ctCloseBr,
    ctSpace,
};

enum TMeasureUnit : uint8_t {
    muPX,
    muPercent,
    muIN,
    muMM,
    muPt,
    muCM,
    muEM,
    muEX,
    muPC,
    muMS,
    muS,
    muREM,
    muVW,
    muVH,
    muDeg,
    muNone,
};

// Slot values that mark a declaration's first token.
constexpr uint32_t kUnknownKeyword = 999; // a keyword the property's enumeration lacks
constexpr uint32_t kInheritValue = 888;   // the value is `inherit`
// A font weight given as a number: the base plus the whole weight (at most
// 1000), so that a change of weight is a change of slot; its applier reads
// the number itself.
constexpr uint32_t kNumericWeight = 1000;

struct TCSSToken {
    TCSSTokenType CType = ctUnknown;
    TMeasureUnit MUnit = muPX;
    // 1 when Color caches a system colour, which must be asked for again.
    uint16_t Flags = 0;
    int32_t StartPos = 0; // first character, from 1
    int32_t EndPos = 0;   // last character, from 1
    float AsFloat = 0;    // the value of a number, percentage or dimension
    uint32_t Color = 0;   // an ARGB colour, or a keyword's ordinal
    // Strings without quotes, at-keywords with "@", hashes without "#",
    // numbers with their unit, URLs without "url(".
    UString Name;

    bool IsDelimiter(char16_t c) const { return CType == ctDelimiter && Name.size() == 1 && Name[0] == c; }
    // An identifier of that name, ignoring ASCII case.
    bool IsIdent(UStringView lowerName) const { return CType == ctIdent && NameIs(lowerName); }
    // The token's text equals lowerName, ignoring ASCII case.
    bool NameIs(UStringView lowerName) const;
};

using TCSSTokens = std::vector<TCSSToken>;

// The unit's CSS spelling ("px", "%", nothing for muNone).
UStringView MeasureUnitName(TMeasureUnit Unit);

} // namespace qb
