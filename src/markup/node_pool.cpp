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

constexpr size_t kGranule = 16;
constexpr size_t kClasses = 32; // blocks up to 512 bytes
constexpr size_t kSlabBytes = 256 * 1024;
constexpr size_t kBatch = 128;         // blocks moved between a thread and the shared lists at once
constexpr size_t kThreadLimit = 1024;  // blocks a thread keeps per class before giving some back

struct TBlock {
    TBlock* Next;
};

// A list of free blocks of one class.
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

// What all threads share: free blocks beyond the threads' own, and the
// slabs blocks are cut from. Slabs live as long as the process.
struct TShared {
    std::mutex Lock;
    std::array<TFreeList, kClasses> Free;
    std::vector<void*> Slabs;
    char* SlabNext = nullptr;
    char* SlabEnd = nullptr;

    // Moves up to kBatch blocks of class c into list, cutting new ones when needed.
    void Refill(size_t c, TFreeList& list)
    {
        std::lock_guard<std::mutex> guard(Lock);
        TFreeList& shared = Free[c];
        while (list.Count < kBatch && shared.Head)
            list.Push(shared.Pop());
        size_t size = (c + 1) * kGranule;
        while (list.Count < kBatch) {
            if (size_t(SlabEnd - SlabNext) < size) {
                SlabNext = static_cast<char*>(::operator new(kSlabBytes));
                SlabEnd = SlabNext + kSlabBytes;
                Slabs.push_back(SlabNext);
            }
            list.Push(reinterpret_cast<TBlock*>(SlabNext));
            SlabNext += size;
        }
    }

    void GiveBack(size_t c, TFreeList& list, size_t keep)
    {
        std::lock_guard<std::mutex> guard(Lock);
        while (list.Count > keep)
            Free[c].Push(list.Pop());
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
            Shared().GiveBack(c, Lists[c], 0);
    tCacheGone = true;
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
        Shared().Refill(c, list);
    TBlock* block = list.Pop();
    // The next block is likely cold: start loading it now, as it will be written soon.
    if (list.Head)
        __builtin_prefetch(list.Head, 1);
    return block;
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
        TShared& shared = Shared();
        std::lock_guard<std::mutex> guard(shared.Lock);
        shared.Free[c].Push(static_cast<TBlock*>(Block));
        return;
    }
    TFreeList& list = tCache.Lists[c];
    list.Push(static_cast<TBlock*>(Block));
    if (list.Count > kThreadLimit)
        Shared().GiveBack(c, list, kThreadLimit / 2);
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
