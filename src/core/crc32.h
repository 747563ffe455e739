#pragma once

// A quick 32-bit hash of text, for telling values apart (computed style
// values, cache keys); not a checksum of stored data.

#include <cstdint>

#include "core/ustring.h"

namespace qb {

// CRC-32 (reflected polynomial 0xEDB88320) over the low byte of each code
// unit of s, starting from 0xFFFFFFFF and without the final inversion, so
// an empty s gives 0xFFFFFFFF.
uint32_t StringCRC32(UStringView s);

} // namespace qb
