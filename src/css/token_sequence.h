#pragma once

// TCSSTokenSequence: a cursor over the tokens of one declaration, shared by
// the style's appliers and the value readers.

#include <cstdint>

#include "css/css_token.h"

namespace qb {

// Receives every colour that the colour reader produces and may change it.
using THtColorConversionProc = void (*)(uint32_t& Color);

class TCSSTokenSequence {
public:
    explicit TCSSTokenSequence(const TCSSTokens& Tokens, THtColorConversionProc AConversion = nullptr)
        : fPTokens(&Tokens)
        , Count(int32_t(Tokens.size()))
        , Conversion(AConversion)
    {
        Seek(0);
    }

    // Moves by n tokens.
    void Next(int32_t n = 1) { Seek(Index + n); }
    void Seek(int32_t AIndex)
    {
        Index = AIndex < 0 ? 0 : AIndex > Count ? Count : AIndex;
        Eof = Index >= Count;
        T = Eof ? nullptr : &(*fPTokens)[size_t(Index)];
    }
    // The token n places ahead, none past the end.
    const TCSSToken* Peek(int32_t n) const
    {
        int32_t i = Index + n;
        return i >= 0 && i < Count ? &(*fPTokens)[size_t(i)] : nullptr;
    }

    int32_t Index = 0;
    const TCSSTokens* fPTokens;
    int32_t Count;
    const TCSSToken* T = nullptr;
    bool Eof = true;
    THtColorConversionProc Conversion;
};

// Reads a colour from the current token (see css_color_reader.cpp); the
// sequence moves past what was read only for functions. Returns whether the
// token is a colour a colour property accepts.
bool ReadColor(TCSSTokenSequence& TS, uint32_t& Color);

} // namespace qb
