// The cascade over two real pages, with and without parsing, beside
// litehtml's document creation (which parses and cascades).

#include <benchmark/benchmark.h>

#include "bench_files.h"
#include "css/cascade.h"
#include "markup/html_page.h"

#ifdef QB_HAVE_LITEHTML
#include "litehtml_fixed_container.h"
#endif

namespace {

// Returns the page's bytes from the html folder under the data directory. An empty result means
// the file is missing.
std::string Page(const char* name)
{
    return ReadBenchFile(std::string(QB_BENCH_DATA_DIR) + "/html/" + name);
}

// A large real sheet over a page that was not written for it: most of its
// rules find no element, which is what an ancestor filter is for.
const char* const kBootstrap = "/usr/share/javascript/bootstrap4/css/bootstrap.css";

// The cascade's order: sheets found in the page first, then the optional extra sheet parsed on
// top, then the styles of the whole tree.
int64_t StyledElements(qb::TCSSCascade& cascade, qb::THtmlPage& page, const qb::UString* extraSheet = nullptr)
{
    auto* root = static_cast<qb::TStyledHTMLNode*>(page.Root.get());
    cascade.CollectStyleSheets(root);
    if (extraSheet)
        cascade.ParseStyles(*extraSheet);
    cascade.CalcStyles(root);
    return 0;
}

// name, sheet and filter come from the BENCHMARK_CAPTURE lines below. Parsing and tearing down the
// tree are excluded from the timing, so only the cascade is measured.
void BM_Cascade(benchmark::State& state, const char* name, const char* sheet = nullptr, bool filter = true)
{
    std::string bytes = Page(name);
    // SkipWithError is followed by a return before the loop, so a missing page gives a message
    // instead of a run on empty input.
    if (bytes.empty()) {
        state.SkipWithError("page missing");
        return;
    }
    qb::UString extra;
    // A missing external sheet skips only the variants that ask for it.
    if (sheet) {
        std::string css = ReadBenchFile(sheet);
        if (css.empty()) {
            state.SkipWithError("bootstrap.css is missing (libjs-bootstrap4)");
            return;
        }
        // Converted once, outside the loop, so the UTF-8 decoding is never timed.
        extra = qb::FromUTF8(css);
    }
    for (auto _ : state) {
        state.PauseTiming();
        qb::THtmlPage page = qb::ParseHtmlBytes(bytes, qb::TStyledHTMLNode::Class());
        state.ResumeTiming();
        qb::TCSSCascade cascade;
        // Set before any styling, so the whole cascade runs with or without the filter.
        cascade.UseAncestorFilter = filter;
        StyledElements(cascade, page, sheet ? &extra : nullptr);
        benchmark::DoNotOptimize(page.Root.get());
        state.PauseTiming();
        // The tree is destroyed while timing is paused. Without this it would be destroyed at the
        // end of the loop body, inside the timing.
        page.Root.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// Parsing, cascade and tree destruction are all timed, for comparison with the litehtml run, which
// does the same work in one call.
void BM_ParseAndCascade(benchmark::State& state, const char* name)
{
    std::string bytes = Page(name);
    if (bytes.empty()) {
        state.SkipWithError("page missing");
        return;
    }
    for (auto _ : state) {
        qb::THtmlPage page = qb::ParseHtmlBytes(bytes, qb::TStyledHTMLNode::Class());
        qb::TCSSCascade cascade;
        StyledElements(cascade, page);
        benchmark::DoNotOptimize(page.Root.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// Each page runs as cascade alone and as parse plus cascade. Bytes processed are the page size in
// both cases.
BENCHMARK_CAPTURE(BM_Cascade, news_big, "news_big.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseAndCascade, news_big, "news_big.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cascade, wikipedia, "wikipedia.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseAndCascade, wikipedia, "wikipedia.html")->Unit(benchmark::kMillisecond);
// The external sheet on news_big, with and without the ancestor filter, plus the page's own sheets
// without the filter.
BENCHMARK_CAPTURE(BM_Cascade, news_big_bootstrap, "news_big.html", kBootstrap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cascade, news_big_bootstrap_no_filter, "news_big.html", kBootstrap, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cascade, news_big_no_filter, "news_big.html", nullptr, false)->Unit(benchmark::kMillisecond);

#ifdef QB_HAVE_LITEHTML

// Built only when QB_HAVE_LITEHTML is defined. It is skipped when the page is missing or the
// default sheet cannot be loaded.
void BM_Litehtml_ParseAndCascade(benchmark::State& state, const char* name)
{
    std::string bytes = Page(name);
    litehtml::context context;
    if (bytes.empty() || !LoadLitehtmlDefaultSheet(context)) {
        state.SkipWithError("page or litehtml's default sheet missing");
        return;
    }
    TFixedContainer container;
    for (auto _ : state) {
        // createFromString parses and cascades in one call. The document is released when its
        // pointer leaves scope at the end of each iteration, which is also timed.
        litehtml::document::ptr document = litehtml::document::createFromString(bytes.c_str(), &container, &context);
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

BENCHMARK_CAPTURE(BM_Litehtml_ParseAndCascade, news_big, "news_big.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Litehtml_ParseAndCascade, wikipedia, "wikipedia.html")->Unit(benchmark::kMillisecond);

#endif

} // namespace
