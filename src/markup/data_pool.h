#pragma once

// Memory for the small objects of data trees (nodes, child lists, attribute
// lists). A data tree has one node per JSON value; taking them from per-size
// free lists instead of the general allocator makes building and freeing a
// tree several times cheaper, and keeps a tree's nodes close together.
//
// Each thread keeps its own free lists and carves new blocks from 64 KiB
// chunks. A block may be freed on any thread: it joins that thread's lists.
// The lists of a thread that ends go to a shared depot that other threads
// draw from. Chunks are never given back, so the memory held is that of the
// most data nodes alive at one time. Under AddressSanitizer the general
// allocator is used instead, so that misuse of a freed node is still caught.

#include <cstddef>

namespace qb::data_pool {

void* Allocate(size_t Bytes);
void Free(void* Block, size_t Bytes) noexcept;

// The free lists themselves, which Allocate and Free use unless the
// general allocator stands in for them (for tests of the lists).
void* PoolAllocate(size_t Bytes);
void PoolFree(void* Block, size_t Bytes) noexcept;

} // namespace qb::data_pool

namespace qb {

// Gives a class the pool's allocation; subclasses inherit it.
struct TDataPooled {
    static void* operator new(size_t Bytes) { return data_pool::Allocate(Bytes); }
    static void operator delete(void* Block, size_t Bytes) noexcept { data_pool::Free(Block, Bytes); }
};

} // namespace qb
