#pragma once

// Colours of style text. A colour is 32-bit ARGB: alpha in the high byte
// (0xFF opaque), then red, green and blue.

#include <cstdint>

#include "core/ustring.h"

namespace qb {

constexpr uint32_t clTransparent = 0x00FFFFFF; // `transparent`
constexpr uint32_t clNone = 0x1FFFFFFF;        // `none`
constexpr uint32_t clNotAColor = 1;            // text that names no colour
constexpr uint32_t clBlack = 0xFF000000;

// Reads every colour notation: "#rgb", "#rrggbb", "#aarrggbb", "rgba(...)",
// the named colours, the system colours, and bare hexadecimal digits. Text
// that is no colour gives clNotAColor.
uint32_t ParseColor(UStringView Text);
// The same without the "rgba(" form; IsSystem tells that Text named a system
// colour (to be asked for again whenever it is used).
uint32_t ParseColorName(UStringView Text, bool& IsSystem);

// The named-colour table: Name in lower case; 0 when unknown, else the opaque colour.
uint32_t NamedColor(UStringView LowerName);
// Index of a system colour name (any case) for the system colour interface, or -1.
int32_t SystemColorIndex(UStringView Name);

// Six upper-case hexadecimal digits of red, green and blue.
UString ColorToHex(uint32_t Color);
// "#RRGGBB" for an opaque colour, else "rgba(r,g,b,a)" with a as "0.0#".
UString ColorToCSS(uint32_t Color);
// As a computed style shows it: "rgb(r, g, b)" or "rgba(r, g, b, a)".
UString ColorToRGBText(uint32_t Color);

// Rounds to the nearest integer, halves to even.
int32_t RoundEven(double Value);

} // namespace qb
