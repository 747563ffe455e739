// The free lists behind data nodes: blocks never overlap while alive, and
// blocks freed on another thread, or left by a thread that ended, are reused.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "markup/data_pool.h"

using namespace qb::data_pool;

namespace {

struct TBlock {
    unsigned char* Data;
    size_t Size;
    unsigned char Mark;
};

void Fill(TBlock& b)
{
    std::memset(b.Data, b.Mark, b.Size);
}

bool Intact(const TBlock& b)
{
    return std::all_of(b.Data, b.Data + b.Size, [&](unsigned char c) { return c == b.Mark; });
}

std::vector<TBlock> AllocateMany(int count, unsigned char firstMark)
{
    std::vector<TBlock> blocks;
    for (int i = 0; i < count; ++i) {
        size_t size = size_t(8 + (i * 37) % 300); // some beyond the pooled sizes
        blocks.push_back({static_cast<unsigned char*>(PoolAllocate(size)), size, (unsigned char)(firstMark + i)});
        Fill(blocks.back());
    }
    return blocks;
}

void ExpectNoOverlap(std::vector<TBlock> blocks)
{
    std::sort(blocks.begin(), blocks.end(), [](const TBlock& a, const TBlock& b) { return a.Data < b.Data; });
    for (size_t i = 1; i < blocks.size(); ++i)
        ASSERT_LE(blocks[i - 1].Data + blocks[i - 1].Size, blocks[i].Data);
}

TEST(DataPoolTest, BlocksStayApartAndKeepTheirContents)
{
    std::vector<TBlock> blocks = AllocateMany(5000, 1);
    ExpectNoOverlap(blocks);
    // Free every other block, allocate again: reused blocks must not clash.
    std::vector<TBlock> kept;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i % 2)
            PoolFree(blocks[i].Data, blocks[i].Size);
        else
            kept.push_back(blocks[i]);
    }
    std::vector<TBlock> more = AllocateMany(2500, 100);
    for (const TBlock& b : kept)
        ASSERT_TRUE(Intact(b));
    kept.insert(kept.end(), more.begin(), more.end());
    ExpectNoOverlap(kept);
    for (const TBlock& b : kept)
        PoolFree(b.Data, b.Size);
}

TEST(DataPoolTest, BlocksMoveBetweenThreads)
{
    std::vector<TBlock> blocks = AllocateMany(3000, 7);
    // Another thread frees them (they join its lists) and ends (its lists go to the depot).
    std::thread([&] {
        for (const TBlock& b : blocks)
            PoolFree(b.Data, b.Size);
        std::vector<TBlock> own = AllocateMany(100, 50);
        for (const TBlock& b : own)
            PoolFree(b.Data, b.Size);
    }).join();
    // A third thread draws from what the second left behind.
    std::vector<TBlock> drawn;
    std::thread([&] { drawn = AllocateMany(3000, 9); }).join();
    ExpectNoOverlap(drawn);
    for (const TBlock& b : drawn) {
        ASSERT_TRUE(Intact(b));
        PoolFree(b.Data, b.Size);
    }
}

} // namespace
