#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "markup/node_pool.h"

using namespace qb;

namespace {

struct TBlockUse {
    unsigned char* Block;
    size_t Bytes;
    unsigned char Mark;
};

// Takes and gives back blocks of many sizes, writing each whole, and checks
// that no two live blocks overlap and no block changes while held.
void Churn(unsigned seed, std::vector<TBlockUse>& handOff)
{
    std::vector<TBlockUse> held;
    unsigned x = seed;
    auto next = [&] { return x = x * 1103515245u + 12345u; };
    for (int step = 0; step < 20000; ++step) {
        if (held.empty() || next() % 3 != 0) {
            size_t bytes = 1 + next() % 600; // some past the pool's largest class
            auto* block = static_cast<unsigned char*>(node_pool::PoolAllocate(bytes));
            // A type aligned to 16 has a size that is a multiple of 16; every
            // block is aligned to 8.
            ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % (bytes % 16 == 0 ? 16 : 8), 0u) << bytes;
            unsigned char mark = static_cast<unsigned char>(next());
            std::memset(block, mark, bytes);
            held.push_back({block, bytes, mark});
        } else {
            size_t i = next() % held.size();
            TBlockUse use = held[i];
            held[i] = held.back();
            held.pop_back();
            for (size_t k = 0; k < use.Bytes; ++k)
                ASSERT_EQ(use.Block[k], use.Mark);
            node_pool::PoolFree(use.Block, use.Bytes);
        }
    }
    std::set<unsigned char*> starts;
    for (const TBlockUse& use : held) {
        for (size_t k = 0; k < use.Bytes; ++k)
            ASSERT_EQ(use.Block[k], use.Mark);
        ASSERT_TRUE(starts.insert(use.Block).second);
    }
    // Half are freed by another thread.
    handOff.assign(held.begin() + long(held.size() / 2), held.end());
    held.resize(held.size() / 2);
    for (const TBlockUse& use : held)
        node_pool::PoolFree(use.Block, use.Bytes);
}

} // namespace

TEST(NodePoolTest, BlocksStayDistinctAcrossThreads)
{
    std::vector<TBlockUse> fromA, fromB;
    std::thread a(Churn, 1u, std::ref(fromA));
    std::thread b(Churn, 2u, std::ref(fromB));
    a.join();
    b.join();
    // Blocks of exited threads are freed here, and the pool goes on serving.
    for (const TBlockUse& use : fromA)
        node_pool::PoolFree(use.Block, use.Bytes);
    std::vector<TBlockUse> rest;
    Churn(3u, rest);
    for (const TBlockUse& use : rest)
        node_pool::PoolFree(use.Block, use.Bytes);
    for (const TBlockUse& use : fromB)
        node_pool::PoolFree(use.Block, use.Bytes);
}
