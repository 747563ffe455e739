// Parse + cascade + layout of real pages at 800 px, side by side with
// litehtml (document creation plus render, measuring text with fixed widths)
// and Qt's QTextDocument (setHtml plus layout, real fonts).
//
// The engine runs twice: on the fixed-metric canvas kind, which measures as
// litehtml's fixed-width container does (the fair comparison with litehtml),
// and on the Qt canvas kind with real fonts (the comparison with
// QTextDocument). Relayout times the layout pass alone, on a page laid out
// before (at 760 and 800 px in turn). news_big beside news_layout shows
// whether layout time grows linearly with the page: compare their bytes per
// second.
//
// Each engine's timed pass is one function (the *Once functions below), so
// callgrind can count just that: scripts/bench_layout_callgrind.sh. A pass
// before the timed ones warms what a process fills once (Qt's font list,
// fonts).
// Freeing a document is not timed.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_files.h"
#include "graphics/fixed_metric_canvas.h"
#include "graphics/qt/qt_application.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "layout/document.h"

#include <QAbstractTextDocumentLayout>
#include <QString>
#include <QTextDocument>

#ifdef QB_HAVE_LITEHTML
#include "litehtml_fixed_container.h"
#endif

namespace {

constexpr int kWidth = 800, kHeight = 600;

std::string Page(const char* name)
{
    return ReadBenchFile(std::string(QB_BENCH_DATA_DIR) + "/html/" + name);
}

void EnsureQt()
{
    static qb::TQtGuiApplicationGuard guard;
    static bool registered = (qb::RegisterQtCanvas(), true);
    (void)registered;
}

const qb::THtCanvasKind& QtKind()
{
    EnsureQt();
    return *qb::DefaultCanvasKind();
}

// One pass of each engine.
std::unique_ptr<qb::THtDocument> LayoutPass(const std::string& Bytes, const qb::THtCanvasKind& Kind)
{
    auto doc = std::make_unique<qb::THtDocument>(&Kind);
    doc->LoadBytes(Bytes);
    doc->Layout(kWidth, kHeight);
    return doc;
}

std::unique_ptr<QTextDocument> QtTextDocumentPass(const QString& Html)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setTextWidth(kWidth);
    doc->setHtml(Html);
    // documentSize() finishes the layout of the whole document.
    benchmark::DoNotOptimize(doc->documentLayout()->documentSize());
    return doc;
}

#ifdef QB_HAVE_LITEHTML
litehtml::document::ptr LitehtmlPass(const std::string& Bytes, TFixedContainer& Container, litehtml::context& Context)
{
    litehtml::document::ptr doc = litehtml::document::createFromString(Bytes.c_str(), &Container, &Context);
    doc->render(kWidth);
    return doc;
}
#endif

} // namespace

// The timed passes: not inlined and outside the anonymous namespace, so that
// callgrind's --toggle-collect names them. Each benchmark runs one pass
// before (not through these), so that fonts, font lists and caches that a
// process fills once are not counted.
__attribute__((noinline)) std::unique_ptr<qb::THtDocument> QbLayoutOnce(
    const std::string& Bytes, const qb::THtCanvasKind& Kind)
{
    return LayoutPass(Bytes, Kind);
}

// Lays an already laid-out page out again at another width: the layout
// pass alone, without parsing or the cascade.
__attribute__((noinline)) void QbRelayoutOnce(qb::THtDocument& Doc, float Width)
{
    Doc.Layout(Width, kHeight);
}

__attribute__((noinline)) std::unique_ptr<QTextDocument> QtTextDocumentOnce(const QString& Html)
{
    return QtTextDocumentPass(Html);
}

#ifdef QB_HAVE_LITEHTML
__attribute__((noinline)) litehtml::document::ptr LitehtmlOnce(
    const std::string& Bytes, TFixedContainer& Container, litehtml::context& Context)
{
    return LitehtmlPass(Bytes, Container, Context);
}
#endif

namespace {

void BM_Layout(benchmark::State& state, const char* name, bool realFonts)
{
    std::string bytes = Page(name);
    if (bytes.empty()) {
        state.SkipWithError("page missing");
        return;
    }
    const qb::THtCanvasKind& kind = realFonts ? QtKind() : qb::FixedMetricCanvasKind();
    LayoutPass(bytes, kind);
    for (auto _ : state) {
        std::unique_ptr<qb::THtDocument> doc = QbLayoutOnce(bytes, kind);
        benchmark::DoNotOptimize(doc.get());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_Relayout(benchmark::State& state, const char* name)
{
    std::string bytes = Page(name);
    if (bytes.empty()) {
        state.SkipWithError("page missing");
        return;
    }
    std::unique_ptr<qb::THtDocument> doc = LayoutPass(bytes, qb::FixedMetricCanvasKind());
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        QbRelayoutOnce(*doc, narrow ? kWidth - 40 : kWidth);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_QTextDocument(benchmark::State& state, const char* name)
{
    std::string bytes = Page(name);
    if (bytes.empty()) {
        state.SkipWithError("page missing");
        return;
    }
    EnsureQt();
    QString html = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    QtTextDocumentPass(html);
    for (auto _ : state) {
        std::unique_ptr<QTextDocument> doc = QtTextDocumentOnce(html);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

BENCHMARK_CAPTURE(BM_Layout, news_layout, "news_layout.html", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Layout, wikipedia, "wikipedia.html", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Layout, news_big, "news_big.html", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Relayout, news_layout, "news_layout.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Relayout, wikipedia, "wikipedia.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Layout, news_layout_real_fonts, "news_layout.html", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Layout, wikipedia_real_fonts, "wikipedia.html", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QTextDocument, news_layout, "news_layout.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QTextDocument, wikipedia, "wikipedia.html")->Unit(benchmark::kMillisecond);

#ifdef QB_HAVE_LITEHTML

void BM_Litehtml(benchmark::State& state, const char* name)
{
    std::string bytes = Page(name);
    litehtml::context context;
    if (bytes.empty() || !LoadLitehtmlDefaultSheet(context)) {
        state.SkipWithError("page or litehtml's default sheet missing");
        return;
    }
    TFixedContainer container(kWidth, kHeight);
    LitehtmlPass(bytes, container, context);
    for (auto _ : state) {
        litehtml::document::ptr doc = LitehtmlOnce(bytes, container, context);
        benchmark::DoNotOptimize(doc.get());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

BENCHMARK_CAPTURE(BM_Litehtml, news_layout, "news_layout.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Litehtml, wikipedia, "wikipedia.html")->Unit(benchmark::kMillisecond);

#endif

} // namespace
