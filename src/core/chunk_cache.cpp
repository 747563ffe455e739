#include "core/chunk_cache.h"

#include <new>
#include <vector>

namespace qb::chunk_cache {

namespace {

// Enough for the chunks of a few megabytes of output; beyond it buffers go
// back to the allocator.
constexpr size_t kMaxCachedBytes = size_t(16) << 20;
constexpr size_t kMaxCachedBuffers = 256;

struct Cache {
    struct Entry {
        void* Buffer;
        size_t Bytes;
    };
    std::vector<Entry> Entries;
    size_t Bytes = 0;

    ~Cache()
    {
        for (const Entry& e : Entries)
            ::operator delete(e.Buffer);
    }
};

Cache& ThreadCache()
{
    thread_local Cache cache;
    return cache;
}

} // namespace

void* Take(size_t bytes)
{
    Cache& cache = ThreadCache();
    // Most recently given first: its memory is the most likely to be warm.
    for (size_t i = cache.Entries.size(); i-- > 0;) {
        if (cache.Entries[i].Bytes == bytes) {
            void* buffer = cache.Entries[i].Buffer;
            cache.Entries.erase(cache.Entries.begin() + long(i));
            cache.Bytes -= bytes;
            return buffer;
        }
    }
    return ::operator new(bytes);
}

void Give(void* buffer, size_t bytes)
{
    if (!buffer)
        return;
    Cache& cache = ThreadCache();
    if (cache.Bytes + bytes > kMaxCachedBytes || cache.Entries.size() >= kMaxCachedBuffers) {
        ::operator delete(buffer);
        return;
    }
    cache.Entries.push_back({buffer, bytes});
    cache.Bytes += bytes;
}

} // namespace qb::chunk_cache
