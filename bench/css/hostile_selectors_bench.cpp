// Selector shapes an attacker would write, at three sizes each: the times
// must grow linearly (per element: its depth plus the selector's length).

#include <benchmark/benchmark.h>

#include "css/cascade.h"
#include "css/css_style_sheet.h"
#include "css/selector_matching.h"
#include "markup/html_page.h"

namespace {

std::string Repeat(std::string_view s, int64_t n, std::string_view separator = "")
{
    std::string out;
    for (int64_t i = 0; i < n; ++i)
        out.append(i ? separator : "").append(s);
    return out;
}

qb::THtmlPage Parse(const std::string& html)
{
    return qb::ParseHtmlBytes(html, qb::TStyledHTMLNode::Class());
}

// Styles a fresh parse of html in each iteration; the parse is not timed.
void CascadeEachRun(benchmark::State& state, const std::string& html)
{
    for (auto _ : state) {
        state.PauseTiming();
        qb::THtmlPage page = Parse(html);
        state.ResumeTiming();
        auto* root = static_cast<qb::TStyledHTMLNode*>(page.Root.get());
        qb::TCSSCascade cascade;
        cascade.CollectStyleSheets(root);
        cascade.CalcStyles(root);
    }
    state.SetComplexityN(state.range(0));
}

// "* * * ... *" of n steps over n nested divs: the style of every div.
void BM_DescendantChainOnDeepNesting(benchmark::State& state)
{
    int64_t n = state.range(0);
    CascadeEachRun(state, "<style>" + Repeat("*", n, " ") + "{color:red}</style>" + Repeat("<div>", n));
}
BENCHMARK(BM_DescendantChainOnDeepNesting)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// ".x>*>...>* *" with n/2 pinned steps over n nested divs under .x: the part
// on the left of the blank is tested at each ancestor of each element, once
// per ancestor with the cascade's record of failures.
void BM_LongPinnedPartOnDeepNesting(benchmark::State& state)
{
    int64_t n = state.range(0);
    CascadeEachRun(state, "<style>.x" + Repeat(">*", n / 2) + " *{color:red}</style><div class=x>" + Repeat("<div>", n));
}
BENCHMARK(BM_LongPinnedPartOnDeepNesting)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// "p:not(a,a,...)" with n arguments: reading the sheet and matching it.
void BM_LongNotList(benchmark::State& state)
{
    int64_t n = state.range(0);
    std::string css = "p:not(" + Repeat("a", n, ",") + "){color:red}";
    qb::THtmlPage page = Parse("<p>x</p>");
    qb::THtNode* p = page.Root.get();
    while (p->Count() > 0 && p->TagId() != qb::THtTagId::P)
        p = p->ChildNodes(p->Count() - 1);
    for (auto _ : state) {
        qb::TCSSStyleSheet sheet;
        sheet.Parse(qb::FromUTF8(css));
        qb::TCSSWeightList wl;
        sheet.GetElementSelectors(static_cast<qb::TStyledHTMLNode*>(p), wl, sheet.Main);
        benchmark::DoNotOptimize(wl.Count());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_LongNotList)->Arg(75000)->Arg(150000)->Arg(300000)->Unit(benchmark::kMillisecond)->Complexity();

// n rules ".cN p" over 1,000 paragraphs under 100 nested divs: the ancestor
// filter drops nearly all of them without a walk up the tree.
void BM_ManyDescendantRules(benchmark::State& state)
{
    int64_t n = state.range(0);
    std::string css;
    for (int64_t i = 0; i < n; ++i)
        css += ".c" + std::to_string(i) + " p{color:red}";
    CascadeEachRun(state, "<style>" + css + "</style>" + Repeat("<div>", 100) + Repeat("<p>x</p>", 1000));
}
BENCHMARK(BM_ManyDescendantRules)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
