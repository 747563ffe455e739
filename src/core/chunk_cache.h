#pragma once

// Buffers of the string builders are taken from, and given back to, a small
// per-thread cache. Builders come and go for every document and every
// render; the first write to fresh memory costs far more than the appends
// themselves, so reusing the previous builder's chunks is what keeps them fast.

#include <cstddef>

namespace qb::chunk_cache {

// A buffer of exactly `bytes` bytes, reused when one of that size is cached.
void* Take(size_t bytes);
// Returns a buffer from Take; it is cached while the cache is small, else freed.
void Give(void* buffer, size_t bytes);

} // namespace qb::chunk_cache
