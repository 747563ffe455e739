// Node paths over large data trees, at three sizes each: the times must grow
// linearly with the tree.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "markup/xml_node.h"
#include "markup/xpath.h"

namespace {

std::unique_ptr<qb::THtXMLNode> ItemList(int64_t n)
{
    std::string xml = "<list>";
    for (int64_t i = 0; i < n; ++i)
        xml += i % 2 ? "<item><name>x</name></item>" : "<item><id/><name>x</name></item>";
    xml += "</list>";
    return qb::THtXMLNode::CreateFromBytes(xml);
}

// A condition on every node: "//item[name]" over n items.
void BM_ConditionOnEveryNode(benchmark::State& state)
{
    std::unique_ptr<qb::THtXMLNode> root = ItemList(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(root->XPath(u"//item[name]").GetCount());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConditionOnEveryNode)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

// Two descendant steps over n nested elements: "//a//b" where every a holds
// the next one, so each a's search covers the searches of those inside it.
void BM_DescendantStepsOnDeepNesting(benchmark::State& state)
{
    int64_t n = state.range(0);
    std::string xml;
    for (int64_t i = 0; i < n; ++i)
        xml += "<a><b/>";
    for (int64_t i = 0; i < n; ++i)
        xml += "</a>";
    std::unique_ptr<qb::THtXMLNode> root = qb::THtXMLNode::CreateFromBytes(xml);
    for (auto _ : state)
        benchmark::DoNotOptimize(root->XPath(u"//a//b").GetCount());
    state.SetComplexityN(n);
}
BENCHMARK(BM_DescendantStepsOnDeepNesting)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
