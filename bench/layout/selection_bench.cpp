// Selecting all of a big page and extracting the selection as plain text and
// as HTML (what copying puts on the clipboard), on the fixed-metric canvas
// kind; the page is laid out once, before. The counters give the size of the
// output in characters.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_files.h"
#include "graphics/fixed_metric_canvas.h"
#include "layout/document.h"

namespace {

qb::THtDocument& NewsBig()
{
    static std::unique_ptr<qb::THtDocument> doc = [] {
        auto d = std::make_unique<qb::THtDocument>(&qb::FixedMetricCanvasKind());
        d->LoadBytes(ReadBenchFile(std::string(QB_BENCH_DATA_DIR) + "/html/news_big.html"));
        d->Layout(800, 600);
        return d;
    }();
    return *doc;
}

void BM_SelectAllText(benchmark::State& State)
{
    qb::THtDocument& doc = NewsBig();
    size_t size = 0;
    for (auto _ : State) {
        doc.Selection().SelectAll();
        qb::UString text = doc.GetSelectedText();
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    State.counters["chars"] = double(size);
}
BENCHMARK(BM_SelectAllText)->Unit(benchmark::kMillisecond);

void BM_SelectAllHtml(benchmark::State& State)
{
    qb::THtDocument& doc = NewsBig();
    size_t size = 0;
    for (auto _ : State) {
        doc.Selection().SelectAll();
        qb::UString html = doc.GetSelectedHTML();
        size = html.size();
        benchmark::DoNotOptimize(html);
    }
    State.counters["chars"] = double(size);
}
BENCHMARK(BM_SelectAllHtml)->Unit(benchmark::kMillisecond);

} // namespace
