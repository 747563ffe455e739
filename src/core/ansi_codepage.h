#pragma once

// The ANSI code page, Windows-1252: the 8-bit encoding of texts that carry no
// other charset (files without a byte-order mark, answers without "utf-8").

#include <functional>
#include <string>
#include <string_view>

#include "core/ustring.h"

namespace qb {

// Every byte maps to one character; the five bytes Windows-1252 leaves
// undefined (81, 8D, 8F, 90, 9D) map to the C1 controls of the same value.
UString DecodeAnsi(std::string_view bytes);

// Characters outside the code page become '?'.
std::string EncodeAnsi(UStringView text);

// Appends what stands for a character (a code point) an encoding lacks.
using TUnmappedChar = std::function<void(std::string& Out, char32_t C)>;
// Characters outside the code page are handed to Unmapped.
std::string EncodeAnsi(UStringView text, const TUnmappedChar& Unmapped);

} // namespace qb
