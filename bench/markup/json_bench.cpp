// JSON text to a tree: the data-node reader against nlohmann::json and the
// RapidJSON DOM, on the standard JSON benchmark files and the demo's feed.
// Every run starts from the file's UTF-8 bytes and ends with the tree freed.
// "quillboard" reads the bytes directly; "quillboard_utf16" reads text that
// was decoded to UTF-16 before the clock started (the demo's path, whose
// text comes from an editor). A peer that is not installed is left out.

#include <iterator>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_files.h"

#include "core/ustring.h"
#include "markup/xml_node.h"

#ifdef QB_HAVE_NLOHMANN_JSON
#include <nlohmann/json.hpp>
#endif
#ifdef QB_HAVE_RAPIDJSON
#include <rapidjson/document.h>
#endif

namespace {

struct TInput {
    const char* Name;
    std::string Path;
};

const TInput kInputs[] = {
    {"twitter", QB_BENCH_DATA_DIR "/json/twitter.json"},
    {"citm_catalog", QB_BENCH_DATA_DIR "/json/citm_catalog.json"},
    {"canada", QB_BENCH_DATA_DIR "/json/canada.json"},
    {"news_feed", QB_SOURCE_DIR "/src/app/resources/news_feed.json"},
};

void Quillboard(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        std::unique_ptr<qb::THtXMLNode> root = qb::THtXMLNode::CreatefromJSON(std::string_view(bytes));
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void QuillboardUTF16(benchmark::State& state, const std::string& bytes)
{
    qb::UString text = qb::FromUTF8(bytes);
    for (auto _ : state) {
        std::unique_ptr<qb::THtXMLNode> root = qb::THtXMLNode::CreatefromJSON(qb::UStringView(text));
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

#ifdef QB_HAVE_NLOHMANN_JSON
void Nlohmann(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        nlohmann::json json = nlohmann::json::parse(bytes);
        benchmark::DoNotOptimize(&json);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
#endif

#ifdef QB_HAVE_RAPIDJSON
void RapidJSON(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(bytes.data(), bytes.size());
        if (document.HasParseError())
            state.SkipWithError("RapidJSON could not parse the file");
        benchmark::DoNotOptimize(&document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
#endif

// The inputs stay loaded for the whole run; each benchmark reads its own.
const std::string& Bytes(const TInput& input)
{
    static std::string loaded[std::size(kInputs)];
    size_t i = size_t(&input - kInputs);
    if (loaded[i].empty())
        loaded[i] = ReadBenchFile(input.Path);
    return loaded[i];
}

const bool kRegistered = [] {
    for (const TInput& input : kInputs) {
        const std::string& bytes = Bytes(input);
        if (bytes.empty())
            continue;
        std::string name = input.Name;
        benchmark::RegisterBenchmark(("JsonToTree/" + name + "/quillboard").c_str(),
            [&bytes](benchmark::State& state) { Quillboard(state, bytes); });
        benchmark::RegisterBenchmark(("JsonToTree/" + name + "/quillboard_utf16").c_str(),
            [&bytes](benchmark::State& state) { QuillboardUTF16(state, bytes); });
#ifdef QB_HAVE_NLOHMANN_JSON
        benchmark::RegisterBenchmark(("JsonToTree/" + name + "/nlohmann").c_str(),
            [&bytes](benchmark::State& state) { Nlohmann(state, bytes); });
#endif
#ifdef QB_HAVE_RAPIDJSON
        benchmark::RegisterBenchmark(("JsonToTree/" + name + "/rapidjson").c_str(),
            [&bytes](benchmark::State& state) { RapidJSON(state, bytes); });
#endif
    }
    return true;
}();

} // namespace
