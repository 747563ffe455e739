// Parsing real-sized pages into a node tree, and freeing it, side by side
// with gumbo, libxml2's HTML parser and myhtml on the same bytes. Every
// parser starts from UTF-8 bytes, so the engine's time includes decoding.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_files.h"

#include "markup/html_page.h"

#if defined(QB_HAVE_GUMBO)
#include <gumbo.h>
#endif
#if defined(QB_HAVE_LIBXML2)
#include <libxml/HTMLparser.h>
#endif
#if defined(QB_HAVE_MYHTML)
#include <myhtml/api.h>
#endif

namespace {

// One page to parse: Name is the file name without ".html" (for example "wikipedia" from
// "wikipedia.html") and names the benchmarks; Bytes holds the file's contents.
struct TInput {
    std::string Name;
    std::string Bytes;
};

std::vector<TInput> LoadInputs()
{
    std::vector<TInput> inputs;
    // The error code keeps a missing directory from throwing: the loop then sees no entries and
    // the list comes back empty, so no benchmarks are registered.
    std::filesystem::path dir = std::filesystem::path(QB_BENCH_DATA_DIR) / "html";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".html")
            continue;
        inputs.push_back({entry.path().stem().string(), ReadBenchFile(entry.path().string())});
    }
    // Directory order is unspecified, so sorting by name keeps the registration order, and the
    // report's order, the same from run to run.
    std::sort(inputs.begin(), inputs.end(), [](const TInput& a, const TInput& b) { return a.Name < b.Name; });
    return inputs;
}

void Quillboard(benchmark::State& state, const TInput* input)
{
    // The page goes out of scope at the end of each pass, so freeing the tree is timed along with
    // parsing.
    for (auto _ : state) {
        qb::THtmlPage page = qb::ParseHtmlBytes(input->Bytes);
        benchmark::DoNotOptimize(page.Root.get());
    }
    // Throughput counts the input bytes of every pass, so each parser's figures compare on the
    // same page.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input->Bytes.size()));
}

#if defined(QB_HAVE_GUMBO)
void Gumbo(benchmark::State& state, const TInput* input)
{
    for (auto _ : state) {
        GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, input->Bytes.data(), input->Bytes.size());
        benchmark::DoNotOptimize(output->root);
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input->Bytes.size()));
}
#endif

#if defined(QB_HAVE_LIBXML2)
void LibXml2(benchmark::State& state, const TInput* input)
{
    // Recover from broken markup, keep errors and warnings quiet and never reach the network.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    for (auto _ : state) {
        // The name is only a label for the document, and the encoding is fixed to UTF-8 so that
        // libxml2 does not guess it.
        htmlDocPtr doc = htmlReadMemory(input->Bytes.data(), int(input->Bytes.size()), "page.html", "utf-8", options);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input->Bytes.size()));
}
#endif

#if defined(QB_HAVE_MYHTML)
void MyHtml(benchmark::State& state, const TInput* input)
{
    // The parser and the tree are made once, outside the loop, in single-threaded mode, so their
    // setup is not timed; only parsing and the tree's cleanup are.
    myhtml_t* myhtml = myhtml_create();
    myhtml_init(myhtml, MyHTML_OPTIONS_PARSE_MODE_SINGLE, 1, 0);
    myhtml_tree_t* tree = myhtml_tree_create();
    myhtml_tree_init(tree, myhtml);
    for (auto _ : state) {
        // Parsing cleans the tree of the previous run first.
        myhtml_parse(tree, MyENCODING_UTF_8, input->Bytes.data(), input->Bytes.size());
        benchmark::DoNotOptimize(myhtml_tree_get_document(tree));
    }
    myhtml_tree_destroy(tree);
    myhtml_destroy(myhtml);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input->Bytes.size()));
}
#endif

const bool kRegistered = [] {
    // The inputs are static because each benchmark keeps a pointer to its own entry, which must
    // stay valid until the runs end.
    static const std::vector<TInput> inputs = LoadInputs();
    for (const TInput& input : inputs) {
        benchmark::RegisterBenchmark(("HtmlParse/Quillboard/" + input.Name).c_str(), Quillboard, &input);
#if defined(QB_HAVE_GUMBO)
        benchmark::RegisterBenchmark(("HtmlParse/Gumbo/" + input.Name).c_str(), Gumbo, &input);
#endif
#if defined(QB_HAVE_LIBXML2)
        benchmark::RegisterBenchmark(("HtmlParse/LibXml2/" + input.Name).c_str(), LibXml2, &input);
#endif
#if defined(QB_HAVE_MYHTML)
        benchmark::RegisterBenchmark(("HtmlParse/MyHtml/" + input.Name).c_str(), MyHtml, &input);
#endif
    }
    return true;
}();

} // namespace
