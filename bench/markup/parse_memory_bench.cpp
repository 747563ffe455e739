// Memory of parsing a page: every operator new of the program is counted,
// and the run reports the peak and what the finished tree keeps, per byte of
// HTML, with the tree's parts (nodes, their text, attributes) beside it.
//
// The node pool keeps the blocks a parse frees for the next one, so a page
// measured after another in the same run counts too little: measure one page
// a run (--benchmark_filter=news_big, then =wikipedia).

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <malloc.h>

#include <benchmark/benchmark.h>

#include "bench_files.h"
#include "markup/attributes.h"
#include "markup/html_page.h"
#include "markup/node_list.h"
#include "markup/tree_walk.h"

namespace {

std::atomic<int64_t> gLive{0};
std::atomic<int64_t> gPeak{0};

void* Counted(size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    int64_t live = gLive += int64_t(malloc_usable_size(p));
    int64_t peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void Uncounted(void* p)
{
    if (!p)
        return;
    gLive -= int64_t(malloc_usable_size(p));
    std::free(p);
}

} // namespace

void* operator new(size_t size) { return Counted(size); }
void* operator new[](size_t size) { return Counted(size); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, size_t) noexcept { Uncounted(p); }

namespace {

void BM_ParseMemory(benchmark::State& state, const char* name)
{
    std::string bytes = ReadBenchFile(std::string(QB_BENCH_DATA_DIR) + "/html/" + name);
    if (bytes.empty()) {
        state.SkipWithError("page missing");
        return;
    }
    double size = double(bytes.size());
    for (auto _ : state) {
        int64_t before = gLive.load();
        gPeak = before;
        qb::THtmlPage page = qb::ParseHtmlBytes(bytes);
        int64_t kept = gLive.load() - before;
        int64_t peak = gPeak.load() - before;
        // What the tree holds, by part.
        int64_t nodes = 0, textChars = 0, childLists = 0, attributes = 0, attributeLists = 0, attributeSlots = 0,
                attributeChars = 0;
        qb::WalkTree(page.Root.get(), [&](qb::THtNode* n) {
            ++nodes;
            // Text within a string's own bytes takes no memory of its own.
            if (n->Content().capacity() > qb::UString().capacity())
                textChars += int64_t(n->Content().capacity());
            childLists += n->ChildNodeList() != nullptr;
            if (const qb::THtAttributes* a = n->Attributes()) {
                ++attributeLists;
                attributeSlots += int64_t(a->List.capacity());
                attributes += a->Count();
                for (const qb::THtAttribute& attribute : a->List)
                    if (attribute.Value.capacity() > qb::UString().capacity())
                        attributeChars += int64_t(attribute.Value.capacity());
            }
            return true;
        }, [](qb::THtNode*) {});
        state.counters["peak_per_byte"] = double(peak) / size;
        state.counters["kept_per_byte"] = double(kept) / size;
        state.counters["nodes"] = double(nodes);
        state.counters["node_bytes_per_byte"] = double(nodes) * double(sizeof(qb::THtmlNode)) / size;
        state.counters["text_utf16_per_byte"] = double(textChars) * 2 / size;
        state.counters["child_lists_per_byte"] = double(childLists) * double(sizeof(qb::THtNodeList)) / size;
        state.counters["attributes"] = double(attributes);
        state.counters["attr_lists_per_byte"] =
            double(attributeLists * int64_t(sizeof(qb::THtAttributes)) + attributeSlots * int64_t(sizeof(qb::THtAttribute)))
            / size;
        state.counters["attr_utf16_per_byte"] = double(attributeChars) * 2 / size;
    }
}

BENCHMARK_CAPTURE(BM_ParseMemory, news_big, "news_big.html")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ParseMemory, wikipedia, "wikipedia.html")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
