#pragma once

// Writes straight ARGB pixels (0xAARRGGBB, rows top to bottom) as a PNG file.

#include <string>

#include "graphics/gif_bitmap.h"

namespace qb::app {

// Raises EHtException when the file cannot be written.
void WritePng(const std::string& AFileName, const THtArgbPixels& APixels);

} // namespace qb::app
