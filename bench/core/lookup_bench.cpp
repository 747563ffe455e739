// Name lookups as the tokenizer and the style engine make them: the sorted
// string list and the string trie against std::map and std::unordered_map.

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/fast_string_list.h"
#include "core/string_trie.h"

namespace {

// HTML tag and attribute names: a realistic key set of short names.
const std::vector<std::u16string>& Keys()
{
    // Tag names, then attribute names. Every structure below is filled with exactly this set, so
    // all four benchmarks search the same keys.
    static const std::vector<std::u16string> keys = {
        u"a", u"abbr", u"address", u"area", u"article", u"aside", u"audio", u"b", u"base", u"bdi",
        u"bdo", u"blockquote", u"body", u"br", u"button", u"canvas", u"caption", u"cite", u"code",
        u"col", u"colgroup", u"data", u"datalist", u"dd", u"del", u"details", u"dfn", u"dialog",
        u"div", u"dl", u"dt", u"em", u"embed", u"fieldset", u"figcaption", u"figure", u"footer",
        u"form", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"head", u"header", u"hr", u"html", u"i",
        u"iframe", u"img", u"input", u"ins", u"kbd", u"label", u"legend", u"li", u"link", u"main",
        u"map", u"mark", u"meta", u"meter", u"nav", u"noscript", u"object", u"ol", u"optgroup",
        u"option", u"output", u"p", u"param", u"picture", u"pre", u"progress", u"q", u"rp", u"rt",
        u"ruby", u"s", u"samp", u"script", u"section", u"select", u"small", u"source", u"span",
        u"strong", u"style", u"sub", u"summary", u"sup", u"table", u"tbody", u"td", u"template",
        u"textarea", u"tfoot", u"th", u"thead", u"time", u"title", u"tr", u"track", u"u", u"ul",
        u"var", u"video", u"wbr", u"href", u"src", u"class", u"id", u"alt", u"width", u"height",
        u"rel", u"type", u"name", u"value", u"content", u"charset", u"colspan", u"rowspan",
        u"align", u"valign", u"bgcolor", u"border", u"cellpadding", u"cellspacing", u"target",
        u"onclick", u"onload", u"placeholder", u"checked", u"disabled", u"selected", u"lang",
    };
    return keys;
}

// Lookups in page order: mostly common names, some misses.
const std::vector<std::u16string>& Probes()
{
    // The page list is repeated 100 times in a row: 28 names per pass, 2800 probes in all. Only
    // "x-custom" and "data-id" are absent from Keys, so each pass holds two misses, 200 in total.
    static const std::vector<std::u16string> probes = [] {
        const std::vector<std::u16string> page = {
            u"div", u"class", u"a", u"href", u"span", u"class", u"p", u"img", u"src", u"alt",
            u"li", u"ul", u"td", u"tr", u"table", u"width", u"x-custom", u"data-id", u"h4",
            u"script", u"type", u"meta", u"content", u"link", u"rel", u"style", u"br", u"hr",
        };
        std::vector<std::u16string> out;
        for (int i = 0; i < 100; ++i)
            out.insert(out.end(), page.begin(), page.end());
        return out;
    }();
    return probes;
}

// Only its address is stored as each key's value; no benchmark reads through it.
struct Marker : qb::TObject {};

void FastStringListFind(benchmark::State& state)
{
    qb::TFastStringList list;
    // Both settings are made before any AddObject, so every key goes in under them. The probes
    // match the keys' case exactly.
    list.SetCaseSensitive(true);
    list.SetSorted(true);
    Marker marker;
    for (const auto& key : Keys())
        list.AddObject(key, &marker);
    for (auto _ : state) {
        int found = 0;
        for (const auto& probe : Probes()) {
            // On a hit, FindPChar writes the key's position into index. Only the returned flag is
            // counted.
            int32_t index;
            found += list.FindPChar(probe.data(), int32_t(probe.size()), index);
        }
        benchmark::DoNotOptimize(found);
    }
    // Items are probes: 2800 per iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Probes().size()));
}
BENCHMARK(FastStringListFind);

void StringTrieFind(benchmark::State& state)
{
    qb::THtStringTrie trie;
    Marker marker;
    for (const auto& key : Keys())
        trie.Add(key, &marker);
    for (auto _ : state) {
        int found = 0;
        for (const auto& probe : Probes()) {
            // value receives the stored object on a hit; only the returned flag is counted.
            qb::TObject* value;
            found += trie.FindPChar(probe.data(), int32_t(probe.size()), value);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Probes().size()));
}
BENCHMARK(StringTrieFind);

void StdMapFind(benchmark::State& state)
{
    // std::less<> makes the comparison transparent, so find takes a u16string_view without
    // building a temporary key.
    std::map<std::u16string, void*, std::less<>> map;
    Marker marker;
    for (const auto& key : Keys())
        map.emplace(key, &marker);
    for (auto _ : state) {
        int found = 0;
        for (const auto& probe : Probes())
            found += map.find(std::u16string_view(probe)) != map.end();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Probes().size()));
}
BENCHMARK(StdMapFind);

void StdUnorderedMapFind(benchmark::State& state)
{
    // Without a transparent hash, find needs a full u16string. The probes are already u16string,
    // so no conversion is timed.
    std::unordered_map<std::u16string, void*> map;
    Marker marker;
    for (const auto& key : Keys())
        map.emplace(key, &marker);
    for (auto _ : state) {
        int found = 0;
        for (const auto& probe : Probes())
            found += map.find(probe) != map.end();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Probes().size()));
}
BENCHMARK(StdUnorderedMapFind);

} // namespace
