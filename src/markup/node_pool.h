#pragma once

// Memory for nodes and their small companions (child lists, attribute
// lists). A page makes hundreds of thousands of them; taking them from
// size-class free lists kept per thread, and giving them back there, is far
// cheaper than the general allocator, and memory freed with one document
// serves the next. Blocks may be freed on any thread.
//
// Under AddressSanitizer the pool steps aside, so use after free of a node
// is still caught.

#include <cstddef>

namespace qb::node_pool {

void* Allocate(size_t Bytes);
void Free(void* Block, size_t Bytes);

// The pool itself, whatever the build; Allocate and Free use it unless
// AddressSanitizer is on.
void* PoolAllocate(size_t Bytes);
void PoolFree(void* Block, size_t Bytes);

} // namespace qb::node_pool

// Gives a class its memory from the node pool.
#define QB_NODE_POOL_ALLOCATED                                                                       \
    static void* operator new(size_t bytes) { return ::qb::node_pool::Allocate(bytes); }            \
    static void operator delete(void* block, size_t bytes) { ::qb::node_pool::Free(block, bytes); }
