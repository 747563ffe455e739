// The style command's work on a page of many siblings, at three sizes: the
// cascade, then the path of every element as the command walks the tree
// (each element's position among the siblings of its tag). Both must grow
// linearly; the paths once rescanned the earlier siblings of every element.

#include <string>

#include <benchmark/benchmark.h>

#include "app/element_path.h"
#include "css/cascade.h"
#include "markup/html_page.h"
#include "markup/tree_walk.h"

namespace {

std::string SiblingParagraphs(int64_t n)
{
    std::string html = "<body>";
    for (int64_t i = 0; i < n; ++i)
        html += i % 4 ? "<p>x</p>" : "<div>y</div>";
    return html;
}

// The paths as the style command makes them: an element opens a level for
// its children.
size_t AllPaths(qb::THtNode* root)
{
    size_t length = 0;
    qb::app::TPathBuilder paths;
    qb::WalkTree(root, [&](qb::THtNode* n) {
        length += paths.Enter(n).size();
        paths.Open(n);
        return true;
    }, [&](qb::THtNode* n) { paths.Leave(n); });
    return length;
}

void BM_StyleCascadeManySiblings(benchmark::State& state)
{
    std::string html = SiblingParagraphs(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        qb::THtmlPage page = qb::ParseHtmlBytes(html, qb::TStyledHTMLNode::Class());
        state.ResumeTiming();
        auto* root = static_cast<qb::TStyledHTMLNode*>(page.Root.get());
        qb::TCSSCascade cascade;
        cascade.CollectStyleSheets(root);
        cascade.CalcStyles(root);
        state.PauseTiming();
        page.Root.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StyleCascadeManySiblings)->Arg(20000)->Arg(80000)->Arg(320000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_StylePathsManySiblings(benchmark::State& state)
{
    qb::THtmlPage page = qb::ParseHtmlBytes(SiblingParagraphs(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(AllPaths(page.Root.get()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StylePathsManySiblings)->Arg(20000)->Arg(80000)->Arg(320000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
