// Inserts and lookups of the hash dictionaries against std::unordered_map
// on the same keys: integer keys (as element ids and hashes) and names (as
// template variables, class names and entity names).

#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/id_dictionary.h"
#include "core/string_dictionary.h"

namespace {

// Every key set and every probe list has this many entries, and each benchmark reports kKeys items
// per iteration, so the rates of the dictionary and the std map compare directly.
constexpr int kKeys = 4096;

// The generator has a fixed seed, so each run and each benchmark gets the same keys. The vector is
// built on the first call and shared by every integer benchmark. Duplicate keys are possible, so a
// container may end with fewer entries than kKeys.
const std::vector<int32_t>& IntKeys()
{
    static const std::vector<int32_t> keys = [] {
        std::mt19937 random(1);
        std::vector<int32_t> out;
        for (int i = 0; i < kKeys; ++i)
            out.push_back(int32_t(random()));
        return out;
    }();
    return keys;
}

// Half hits, half misses, in a scrambled order.
const std::vector<int32_t>& IntProbes()
{
    // Odd indices pick a stored key with a second seed, which is a sure hit. Even indices take a
    // fresh random value, which misses unless it happens to equal a stored key, so about half of
    // the probes hit.
    static const std::vector<int32_t> probes = [] {
        std::mt19937 random(2);
        std::vector<int32_t> out;
        for (int i = 0; i < kKeys; ++i)
            out.push_back(i % 2 ? IntKeys()[random() % kKeys] : int32_t(random()));
        return out;
    }();
    return probes;
}

// Each name is a stem and a number: the stem cycles through the ten entries, and the number is i *
// 7919 % 100000. For i = 3 that gives "item-23757". The names are ASCII, so copying them char by
// char into a u16string keeps them intact.
const std::vector<std::u16string>& Names()
{
    static const std::vector<std::u16string> names = [] {
        const char* stems[] = {"title", "author", "desc", "item", "nav-link", "col-md", "btn", "price", "row", "header"};
        std::vector<std::u16string> out;
        for (int i = 0; i < kKeys; ++i) {
            std::string s = std::string(stems[i % 10]) + "-" + std::to_string(i * 7919 % 100000);
            out.emplace_back(s.begin(), s.end());
        }
        return out;
    }();
    return names;
}

const std::vector<std::u16string>& NameProbes()
{
    // Stored names are drawn at random with seed 3. Every stored name ends in a digit, so the "x"
    // added on odd indices makes a sure miss.
    static const std::vector<std::u16string> probes = [] {
        std::mt19937 random(3);
        std::vector<std::u16string> out;
        for (int i = 0; i < kKeys; ++i) {
            std::u16string name = Names()[random() % kKeys];
            if (i % 2)
                name += u"x"; // a miss
            out.push_back(name);
        }
        return out;
    }();
    return probes;
}

// Only its address is stored under every key. The benchmarks count entries or compare lookups
// against null.
struct Marker : qb::TObject {};
Marker gMarker;

void IdDictionaryInsert(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh dictionary in each iteration, so the timing covers growth from empty through
        // every insert, and also its destruction at the end of the loop body.
        qb::THtIdObjectDictionary d;
        for (int32_t key : IntKeys())
            d.Add(key, &gMarker);
        // Using the count keeps the inserts from being dropped as dead work.
        benchmark::DoNotOptimize(d.Count());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys);
}
BENCHMARK(IdDictionaryInsert);

void StdUnorderedMapIntInsert(benchmark::State& state)
{
    for (auto _ : state) {
        // The baseline has no reserve either, so its rehashing as it grows is timed just like the
        // dictionary's growth.
        std::unordered_map<int32_t, qb::TObject*> d;
        for (int32_t key : IntKeys())
            d.emplace(key, &gMarker);
        benchmark::DoNotOptimize(d.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys);
}
BENCHMARK(StdUnorderedMapIntInsert);

void IdDictionaryLookup(benchmark::State& state)
{
    // Filled once before the loop, so only the probes are timed.
    qb::THtIdObjectDictionary d;
    for (int32_t key : IntKeys())
        d.Add(key, &gMarker);
    for (auto _ : state) {
        int found = 0;
        // A non-null Get counts as a hit. found is passed to DoNotOptimize so the lookups cannot
        // be removed.
        for (int32_t key : IntProbes())
            found += d.Get(key) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys);
}
BENCHMARK(IdDictionaryLookup);

void StdUnorderedMapIntLookup(benchmark::State& state)
{
    std::unordered_map<int32_t, qb::TObject*> d;
    for (int32_t key : IntKeys())
        d.emplace(key, &gMarker);
    for (auto _ : state) {
        int found = 0;
        for (int32_t key : IntProbes())
            found += d.find(key) != d.end();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys);
}
BENCHMARK(StdUnorderedMapIntLookup);

void StringListInsert(benchmark::State& state)
{
    for (auto _ : state) {
        // The string list is built from empty in each iteration, the same way as the integer
        // dictionary above.
        qb::THtStringList list;
        for (const auto& name : Names())
            list.Add(name, &gMarker);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys);
}
BENCHMARK(StringListInsert);

void StdUnorderedMapStringInsert(benchmark::State& state)
{
    for (auto _ : state) {
        std::unordered_map<std::u16string, qb::TObject*> d;
        for (const auto& name : Names())
            d.emplace(name, &gMarker);
        benchmark::DoNotOptimize(d.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys);
}
BENCHMARK(StdUnorderedMapStringInsert);

void StringListLookup(benchmark::State& state)
{
    // Filled once outside the loop, so only the NameProbes lookups are timed.
    qb::THtStringList list;
    for (const auto& name : Names())
        list.Add(name, &gMarker);
    for (auto _ : state) {
        int found = 0;
        // A non-null Pair counts as a hit. With NameProbes, half of the probes are certain misses.
        for (const auto& name : NameProbes())
            found += list.Pair(name) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys);
}
BENCHMARK(StringListLookup);

void StdUnorderedMapStringLookup(benchmark::State& state)
{
    // The std baseline is filled once with the same names, so both containers answer the same
    // probes.
    std::unordered_map<std::u16string, qb::TObject*> d;
    for (const auto& name : Names())
        d.emplace(name, &gMarker);
    for (auto _ : state) {
        int found = 0;
        for (const auto& name : NameProbes())
            found += d.find(name) != d.end();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys);
}
BENCHMARK(StdUnorderedMapStringLookup);

} // namespace
