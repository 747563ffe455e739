// Parsing a large real style sheet, and matching every element of a big
// page against a sheet of a few hundred rules.

#include <benchmark/benchmark.h>

#include "bench_files.h"
#include "css/builtin_sheets.h"
#include "css/css_style_sheet.h"
#include "markup/html_page.h"
#include "markup/tree_walk.h"

namespace {

// The same external sheet as the cascade benchmark. A missing file reads as empty, and the
// benchmark skips.
const std::string kBootstrap = "/usr/share/javascript/bootstrap4/css/bootstrap.css";

void BM_ParseBootstrap(benchmark::State& state)
{
    std::string bytes = ReadBenchFile(kBootstrap);
    if (bytes.empty()) {
        state.SkipWithError("bootstrap.css is missing (libjs-bootstrap4)");
        return;
    }
    // Decoded once before the loop, so only parsing is timed, into a new sheet each iteration.
    qb::UString text = qb::FromUTF8(bytes);
    int64_t rules = 0;
    for (auto _ : state) {
        qb::TCSSStyleSheet sheet;
        sheet.Parse(text);
        rules = sheet.SectionCount();
        benchmark::DoNotOptimize(rules);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    // The rule count is taken from the last iteration. Every iteration parses the same text, so
    // the value does not depend on which one it is.
    state.counters["rules"] = double(rules);
}
BENCHMARK(BM_ParseBootstrap)->Unit(benchmark::kMillisecond);

// The text of the page's style elements.
qb::UString StyleText(qb::THtNode* root)
{
    qb::UString css;
    // The content of each style node is appended in document order, the order in which the sheets
    // appear on the page.
    qb::WalkTree(root, [&](qb::THtNode* n) {
        if (n->TagType == qb::htStyle)
            css += n->Content();
        return true;
    }, [](qb::THtNode*) {});
    return css;
}

void BM_MatchNewsPage(benchmark::State& state)
{
    std::string bytes = ReadBenchFile(std::string(QB_BENCH_DATA_DIR) + "/html/news_big.html");
    if (bytes.empty()) {
        state.SkipWithError("news_big.html is missing");
        return;
    }
    // The page is parsed and prepared once. The timed loop only matches.
    qb::THtmlPage page = qb::ParseHtmlBytes(bytes, qb::TStyledHTMLNode::Class());
    std::vector<qb::TStyledHTMLNode*> elements;
    qb::WalkTree(page.Root.get(), [&](qb::THtNode* n) {
        auto* e = static_cast<qb::TStyledHTMLNode*>(n);
        // This runs on every node before the loop, so its cost never enters the timing. Only
        // htIdent nodes are collected for matching.
        e->UpdateChildPositions();
        if (n->TagType == qb::htIdent)
            elements.push_back(e);
        return true;
    }, [](qb::THtNode*) {});
    qb::TCSSStyleSheet sheet;
    // The page's own style text is parsed as one sheet and matched together with the default
    // sheet.
    sheet.Parse(StyleText(page.Root.get()));
    const qb::TCSSStyleSheet& defaults = qb::DefaultStyleSheet();
    qb::TCSSWeightList wl;
    int64_t declarations = 0;
    for (auto _ : state) {
        declarations = 0;
        for (qb::TStyledHTMLNode* e : elements) {
            // The list is cleared for each element, so wl.Count() is that element's match count.
            // declarations sums the counts over the page.
            wl.Clear();
            // The default sheet's matches go into the list first, then the page sheet's, into the
            // same weight list.
            defaults.GetElementSelectors(e, wl, defaults.Main);
            sheet.GetElementSelectors(e, wl, sheet.Main);
            declarations += wl.Count();
        }
        benchmark::DoNotOptimize(declarations);
    }
    // Items are the elements matched per iteration. The counters also report the element count,
    // the combined rules and the last pass's declaration total.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(elements.size()));
    state.counters["elements"] = double(elements.size());
    state.counters["rules"] = double(sheet.SectionCount() + defaults.SectionCount());
    state.counters["declarations"] = double(declarations);
}
BENCHMARK(BM_MatchNewsPage)->Unit(benchmark::kMillisecond);

} // namespace
