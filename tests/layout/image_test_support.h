#pragma once

// Pictures for the picture tests: the fixed-metric kind reads a PNG's size
// from its header, so a header is picture enough.

#include <string>

#include "core/ustring.h"

namespace qb::test {

// The bytes of a PNG header of a W x H picture.
std::string PngHeader(int W, int H);
// A "data:image/png;base64," address of it.
UString PngDataUrl(int W, int H);

} // namespace qb::test
