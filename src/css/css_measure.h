#pragma once

// TMeasure: a CSS length (or number) with its unit, kept as written and
// turned into pixels only when layout asks, against the style that supplies
// zoom and font size and the quantity a percentage refers to.

#include <cstdint>

#include "core/ustring.h"
#include "css/css_token.h"

namespace qb {

class TBaseElementStyle;
class TCSSTokenSequence;

enum TMeasureFlag : uint16_t {
    mfNotAuto = 1 << 0, // a value is given; without it the measure is `auto`
    mfInherit = 1 << 1,
    mfInitial = 1 << 2,
    mfLeft = 1 << 3, // the keyword that gave a position
    mfRight = 1 << 4,
    mfCenter = 1 << 5,
    mfTop = 1 << 6,
    mfBottom = 1 << 7,
    mfChanged = 1 << 8,
    mfZero = 1 << 9, // the value is exactly 0
};
using TMeasureFlags = uint16_t;

struct TMeasure {
    float FValue = 0;
    TMeasureUnit FMUnit = muPX;
    TMeasureFlags Flags = 0;
    const TBaseElementStyle* Style = nullptr; // zoom, font size, the element
    const float* Parent = nullptr;            // what a percentage refers to
    const TCSSTokens* Calc = nullptr;         // a calc() expression's tokens

    bool Given() const { return Flags & mfNotAuto; }
    bool IsAuto() const { return !(Flags & mfNotAuto); }
    bool Has(TMeasureFlag f) const { return Flags & f; }
};

// A measure that is given with value v in unit u.
TMeasure MakeMeasure(float v, TMeasureUnit u = muPX);

// Reads the current token into M (M's Style and Parent are kept).
void ReadMeasure(TMeasure& M, TCSSTokenSequence& TS);
float MeasureToPx(const TMeasure& M);
int32_t MeasureToIntPx(const TMeasure& M);
void SetMeasureValue(TMeasure& M, float V);
void SetMeasurePx(TMeasure& M, float V);
// v rounded to at most three decimals, without trailing zeros or "-0".
UString DecimalText(double v);

// "auto", "0", or the value with at most three decimals and its unit.
UString MeasureToText(const TMeasure& M);

// Evaluates the calc() expression of M in pixels (0 when malformed at once).
float EvaluateCalc(const TMeasure& M);

} // namespace qb
