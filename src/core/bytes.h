#pragma once

#include <cstdint>
#include <vector>

namespace qb {

// A byte array, as compression, files and the network hand them around.
using TBytes = std::vector<uint8_t>;

} // namespace qb
