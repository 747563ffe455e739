#pragma once

// Font styles and text decorations, shared by computed style (as bits) and
// the drawing model (as a set).

#include <cstdint>

namespace qb {

enum THtFontStyle : uint8_t { hfsBold, hfsItalic, hfsUnderline, hfsStrikeOut, hfsLight, hfsUltraLight };

} // namespace qb
