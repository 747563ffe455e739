#include "markup/data_pool.h"

#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QB_DATA_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QB_DATA_POOL_OFF 1
#endif
#endif

namespace qb::data_pool {

namespace {

constexpr size_t kGranule = 16;
constexpr size_t kMaxPooled = 256;
constexpr size_t kClasses = kMaxPooled / kGranule;
constexpr size_t kChunkBytes = 64 * 1024;

struct TFreeBlock {
    TFreeBlock* Next;
};

size_t ClassOf(size_t bytes)
{
    return (bytes + kGranule - 1) / kGranule - 1;
}

// Free blocks of ended threads, and every chunk (which keeps them reachable
// for the leak checker). Never destroyed: blocks may be freed at any time.
struct TDepot {
    std::mutex Lock;
    TFreeBlock* Lists[kClasses] = {};
    std::vector<void*> Chunks;
};

TDepot& Depot()
{
    static TDepot* depot = new TDepot;
    return *depot;
}

void PushList(TFreeBlock*& list, TFreeBlock* first)
{
    // Appends the chain starting at first in front of list.
    TFreeBlock* last = first;
    while (last->Next)
        last = last->Next;
    last->Next = list;
    list = first;
}

struct TThreadCache {
    TFreeBlock* Lists[kClasses] = {};
    char* Bump = nullptr;
    char* BumpEnd = nullptr;

    ~TThreadCache();
};

thread_local TThreadCache tCache;
// Set once the thread's cache is gone, for blocks freed during thread exit after it.
thread_local bool tCacheGone = false;

TThreadCache::~TThreadCache()
{
    tCacheGone = true;
    TDepot& depot = Depot();
    std::lock_guard<std::mutex> guard(depot.Lock);
    for (size_t c = 0; c < kClasses; ++c)
        if (Lists[c])
            PushList(depot.Lists[c], Lists[c]);
}

} // namespace

void* PoolAllocate(size_t Bytes)
{
    if (Bytes == 0 || Bytes > kMaxPooled || tCacheGone)
        return ::operator new(Bytes);
    size_t c = ClassOf(Bytes);
    TThreadCache& cache = tCache;
    if (TFreeBlock* block = cache.Lists[c]) {
        cache.Lists[c] = block->Next;
        return block;
    }
    size_t size = (c + 1) * kGranule;
    if (size_t(cache.BumpEnd - cache.Bump) < size) {
        // The chunk is used up: blocks ended threads left behind, else a new chunk.
        TDepot& depot = Depot();
        std::lock_guard<std::mutex> guard(depot.Lock);
        if (TFreeBlock* list = depot.Lists[c]) {
            depot.Lists[c] = nullptr;
            cache.Lists[c] = list->Next;
            return list;
        }
        if (depot.Chunks.size() == depot.Chunks.capacity())
            depot.Chunks.reserve(depot.Chunks.size() * 2 + 16);
        char* chunk = static_cast<char*>(::operator new(kChunkBytes));
        depot.Chunks.push_back(chunk);
        cache.Bump = chunk;
        cache.BumpEnd = chunk + kChunkBytes;
    }
    void* block = cache.Bump;
    cache.Bump += size;
    return block;
}

void PoolFree(void* Block, size_t Bytes) noexcept
{
    if (!Block)
        return;
    if (Bytes == 0 || Bytes > kMaxPooled) {
        ::operator delete(Block);
        return;
    }
    auto* block = static_cast<TFreeBlock*>(Block);
    size_t c = ClassOf(Bytes);
    if (tCacheGone) {
        TDepot& depot = Depot();
        std::lock_guard<std::mutex> guard(depot.Lock);
        block->Next = depot.Lists[c];
        depot.Lists[c] = block;
        return;
    }
    TThreadCache& cache = tCache;
    block->Next = cache.Lists[c];
    cache.Lists[c] = block;
}

#ifdef QB_DATA_POOL_OFF

void* Allocate(size_t Bytes)
{
    return ::operator new(Bytes);
}

void Free(void* Block, size_t) noexcept
{
    ::operator delete(Block);
}

#else

void* Allocate(size_t Bytes)
{
    return PoolAllocate(Bytes);
}

void Free(void* Block, size_t Bytes) noexcept
{
    PoolFree(Block, Bytes);
}

#endif

} // namespace qb::data_pool
