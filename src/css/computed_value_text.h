#pragma once

// Computed values written as CSS shows them in a computed style: lengths in
// pixels (percentages and auto as written), colours as rgb() or rgba(),
// keywords as keywords.

#include "core/ustring.h"

namespace qb {

class TBaseElementStyle;

// The computed value of the property of that name on Style; empty for a
// name the engine does not know.
UString ComputedValueText(const TBaseElementStyle& Style, UStringView Property);

// Pixels with at most three decimals: "12px", "1.5px".
UString PixelText(float Px);

} // namespace qb
