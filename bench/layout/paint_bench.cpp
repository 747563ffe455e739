// HTML text to painted pixels, side by side with Qt's QTextDocument, and the
// demo's Generate press to a painted view.
//
// Page: the engine parses the page, computes its styles, lays it out at
// 800 px with the Qt backend's real fonts and paints the first screen
// (800 x 600) through THtDocument::Draw into a QImage; QTextDocument does
// setHtml, lays out at 800 px and draws the same rectangle with
// drawContents into a QImage of the same size. The *_whole cases paint the
// whole page instead: a picture as tall as the engine lays the page out
// (at most 20000 px), the same for both. Both start from the page's text and
// include the picture's allocation and white fill. PaintOnly times the
// engine's paint of the first screen alone, of a page laid out before.
//
// Generate: one press of the demo's button with its built-in template and
// feed: the report renders the HTML, the view's document parses, styles and
// lays it out at 505 px and paints the 505 x 750 view. Pictures are not
// fetched (the document has no loader): they paint as placeholders.
//
// Each timed pass is one function (the *Once functions), so that callgrind
// can count just that (see scripts/bench_layout_callgrind.sh for how). A
// pass before the timed ones warms what a process fills once (fonts).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/demo_samples.h"
#include "app/generate_pipeline.h"
#include "bench_files.h"
#include "graphics/qt/qt_application.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "layout/document.h"
#include "layout/paging.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextDocument>

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kViewWidth = 505, kViewHeight = 750;

std::string Page(const char* name)
{
    return ReadBenchFile(std::string(QB_BENCH_DATA_DIR) + "/html/" + name);
}

const qb::THtCanvasKind& QtKind()
{
    static qb::TQtGuiApplicationGuard guard;
    static bool registered = (qb::RegisterQtCanvas(), true);
    (void)registered;
    return qb::QtCanvasKind();
}

QImage WhiteImage(int Width, int Height)
{
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

void DrawView(qb::THtDocument& Doc, QImage& Image)
{
    Doc.Draw(static_cast<QPaintDevice*>(&Image), qb::TRect{0, 0, Image.width(), Image.height()});
}

struct TGenerateTexts {
    qb::UString Template = qb::app::MemoText(qb::app::DemoTemplateLines());
    qb::UString Feed = qb::app::MemoText(qb::app::DemoFeedLines());
};

} // namespace

// The timed passes, named for callgrind's --toggle-collect.
__attribute__((noinline)) QImage QbPaintPageOnce(const std::string& Bytes, int Height)
{
    qb::THtDocument doc(&QtKind());
    doc.LoadBytes(Bytes);
    doc.Layout(kWidth, kHeight);
    QImage image = WhiteImage(kWidth, Height);
    DrawView(doc, image);
    return image;
}

__attribute__((noinline)) void QbPaintOnlyOnce(qb::THtDocument& Doc, QImage& Image)
{
    DrawView(Doc, Image);
}

__attribute__((noinline)) QImage QtTextDocumentPaintOnce(const QString& Html, int Height)
{
    QTextDocument doc;
    doc.setTextWidth(kWidth);
    doc.setHtml(Html);
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
    QImage image = WhiteImage(kWidth, Height);
    QPainter painter(&image);
    doc.drawContents(&painter, QRectF(0, 0, kWidth, Height));
    painter.end();
    return image;
}

__attribute__((noinline)) QImage QbGenerateOnce(const TGenerateTexts& Texts)
{
    qb::UString html = qb::app::GenerateHtml(Texts.Template, Texts.Feed);
    qb::THtDocument doc(&QtKind());
    doc.LoadHTML(html);
    doc.Layout(kViewWidth, kViewHeight);
    QImage image = WhiteImage(kViewWidth, kViewHeight);
    DrawView(doc, image);
    return image;
}

namespace {

// The height painted: the first screen, or the whole page as the engine
// lays it out (at most kMaxHeight), for both engines alike.
constexpr int kMaxHeight = 20000;

int PaintHeight(const std::string& Bytes, bool WholePage)
{
    if (!WholePage)
        return kHeight;
    qb::THtDocument doc(&QtKind());
    doc.LoadBytes(Bytes);
    doc.Layout(kWidth, kHeight);
    return std::clamp(int(std::ceil(qb::PrintContentBottom(doc))), kHeight, kMaxHeight);
}

void BM_PaintPage(benchmark::State& state, const char* name, bool wholePage)
{
    std::string bytes = Page(name);
    if (bytes.empty()) {
        state.SkipWithError("page missing");
        return;
    }
    int height = PaintHeight(bytes, wholePage);
    state.counters["height"] = height;
    QbPaintPageOnce(bytes, height);
    for (auto _ : state)
        benchmark::DoNotOptimize(QbPaintPageOnce(bytes, height));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_PaintOnly(benchmark::State& state, const char* name)
{
    std::string bytes = Page(name);
    if (bytes.empty()) {
        state.SkipWithError("page missing");
        return;
    }
    qb::THtDocument doc(&QtKind());
    doc.LoadBytes(bytes);
    doc.Layout(kWidth, kHeight);
    QImage image = WhiteImage(kWidth, kHeight);
    for (auto _ : state)
        QbPaintOnlyOnce(doc, image);
}

void BM_QTextDocumentPaint(benchmark::State& state, const char* name, bool wholePage)
{
    std::string bytes = Page(name);
    if (bytes.empty()) {
        state.SkipWithError("page missing");
        return;
    }
    int height = PaintHeight(bytes, wholePage);
    state.counters["height"] = height;
    QString html = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    QtTextDocumentPaintOnce(html, height);
    for (auto _ : state)
        benchmark::DoNotOptimize(QtTextDocumentPaintOnce(html, height));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_Generate(benchmark::State& state)
{
    TGenerateTexts texts;
    QtKind();
    QbGenerateOnce(texts);
    for (auto _ : state)
        benchmark::DoNotOptimize(QbGenerateOnce(texts));
}

BENCHMARK_CAPTURE(BM_PaintPage, news_layout, "news_layout.html", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QTextDocumentPaint, news_layout, "news_layout.html", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintPage, wikipedia, "wikipedia.html", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QTextDocumentPaint, wikipedia, "wikipedia.html", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintPage, news_layout_whole, "news_layout.html", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QTextDocumentPaint, news_layout_whole, "news_layout.html", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintPage, wikipedia_whole, "wikipedia.html", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QTextDocumentPaint, wikipedia_whole, "wikipedia.html", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintOnly, news_layout, "news_layout.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintOnly, wikipedia, "wikipedia.html")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond);

} // namespace
