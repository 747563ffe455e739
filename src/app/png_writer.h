#pragma once

// Writes straight ARGB pixels (0xAARRGGBB, rows top to bottom) as a PNG file.

#include <string>

#include "graphics/gif_bitmap.h"

namespace qb::app {

// The PNG file's bytes.
std::string EncodePng(const THtArgbPixels& APixels);
// Writes the file atomically; raises EHtException when it cannot be written.
void WritePng(const std::string& AFileName, const THtArgbPixels& APixels);

} // namespace qb::app
