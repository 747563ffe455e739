#include "markup/node_pool.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QB_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QB_POOL_BYPASS 1
#endif
#endif

namespace qb::node_pool {

namespace {

// Sizes go in steps of 8 bytes: nodes take 88. A batch of blocks starts at
// a multiple of 16, so blocks of a size that is a multiple of 16 (the only
// sizes a type aligned to 16 can have) stay aligned to 16.
constexpr size_t kGranule = 8;
constexpr size_t kClasses = 64; // blocks up to 512 bytes
constexpr size_t kSlabBytes = 256 * 1024;
constexpr size_t kBatch = 256; // blocks a thread holds per class before handing them on

struct TBlock {
    TBlock* Next;
};

// A chain of free blocks of one class.
struct TFreeList {
    TBlock* Head = nullptr;
    size_t Count = 0;

    void Push(TBlock* block)
    {
        block->Next = Head;
        Head = block;
        ++Count;
    }
    TBlock* Pop()
    {
        TBlock* block = Head;
        Head = block->Next;
        --Count;
        return block;
    }
};

// What all threads share: whole chains of free blocks, handed between
// threads without walking them, and the slabs new blocks are cut from.
// Slabs live as long as the process.
struct TShared {
    std::mutex Lock;
    std::array<std::vector<TFreeList>, kClasses> Chains;
    std::vector<void*> Slabs;
    char* SlabNext = nullptr;
    char* SlabEnd = nullptr;

    // Fills an empty list with a chain of class c: a freed one, or new
    // blocks cut in order from a slab.
    void Refill(size_t c, TFreeList& list)
    {
        std::lock_guard<std::mutex> guard(Lock);
        std::vector<TFreeList>& chains = Chains[c];
        if (!chains.empty()) {
            list = chains.back();
            chains.pop_back();
            return;
        }
        size_t size = (c + 1) * kGranule;
        if (size_t(SlabEnd - SlabNext) < size * kBatch) {
            SlabNext = static_cast<char*>(::operator new(kSlabBytes));
            SlabEnd = SlabNext + kSlabBytes;
            Slabs.push_back(SlabNext);
        }
        // Pushed last to first, so they are handed out in address order.
        for (size_t k = kBatch; k-- > 0;)
            list.Push(reinterpret_cast<TBlock*>(SlabNext + k * size));
        SlabNext += size * kBatch;
    }

    void GiveBack(size_t c, TFreeList& list)
    {
        std::lock_guard<std::mutex> guard(Lock);
        Chains[c].push_back(list);
        list = TFreeList();
    }
};

TShared& Shared()
{
    static TShared* shared = new TShared; // never destroyed: blocks may be freed during exit
    return *shared;
}

struct TThreadCache {
    std::array<TFreeList, kClasses> Lists;
    ~TThreadCache();
};

thread_local TThreadCache tCache;
// Set once the cache is gone (thread exit); later frees go to the shared lists.
thread_local bool tCacheGone = false;

TThreadCache::~TThreadCache()
{
    for (size_t c = 0; c < kClasses; ++c)
        if (Lists[c].Count > 0)
            Shared().GiveBack(c, Lists[c]);
    tCacheGone = true;
}

// The shared side, kept out of line so that the common path of taking and
// returning a block saves no registers.
[[gnu::noinline]] void Refill(size_t c, TFreeList& list)
{
    Shared().Refill(c, list);
}

[[gnu::noinline]] void GiveBack(size_t c, TFreeList& list)
{
    Shared().GiveBack(c, list);
}

size_t ClassOf(size_t bytes)
{
    return (bytes + kGranule - 1) / kGranule - 1;
}

} // namespace

void* PoolAllocate(size_t Bytes)
{
    if (Bytes == 0 || Bytes > kClasses * kGranule || tCacheGone)
        return ::operator new(Bytes);
    size_t c = ClassOf(Bytes);
    TFreeList& list = tCache.Lists[c];
    if (!list.Head)
        Refill(c, list);
    return list.Pop();
}

void PoolFree(void* Block, size_t Bytes)
{
    if (!Block)
        return;
    if (Bytes == 0 || Bytes > kClasses * kGranule) {
        ::operator delete(Block);
        return;
    }
    size_t c = ClassOf(Bytes);
    if (tCacheGone) {
        TFreeList single;
        single.Push(static_cast<TBlock*>(Block));
        Shared().GiveBack(c, single);
        return;
    }
    TFreeList& list = tCache.Lists[c];
    list.Push(static_cast<TBlock*>(Block));
    if (list.Count >= kBatch)
        GiveBack(c, list);
}

void* Allocate(size_t Bytes)
{
#if defined(QB_POOL_BYPASS)
    return ::operator new(Bytes);
#else
    return PoolAllocate(Bytes);
#endif
}

void Free(void* Block, size_t Bytes)
{
#if defined(QB_POOL_BYPASS)
    (void)Bytes;
    ::operator delete(Block);
#else
    PoolFree(Block, Bytes);
#endif
}

} // namespace qb::node_pool
