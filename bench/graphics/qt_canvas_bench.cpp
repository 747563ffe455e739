// Baselines of the Qt canvas backend:
// - PlayNewsPage: a recorded news-like page (article boxes with borders,
//   title and body text runs, a tag with rounded corners, a link underline
//   and a picture per article) played onto an 800 x 3000 QImage, in pages
//   per second;
// - MeasureWords: every word of the big news page measured in 16 px Arial,
//   with the font's width cache (warm, as layout meets repeated words) and
//   without it (each word shaped by Qt), in words per second.

#include <QBuffer>
#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "news_text.h"

#include "graphics/brush.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "graphics/meta_canvas.h"
#include "graphics/qt/qt_application.h"
#include "graphics/qt/qt_canvas.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "graphics/qt/qt_font.h"

namespace {

void EnsureApplication()
{
    // The static guard is made on the first call and lives until the process exits. Both
    // benchmarks call this before touching Qt.
    static qb::TQtGuiApplicationGuard guard;
}

// Splits the news text into words at code units up to and including the space, which takes in tabs
// and newlines. For example, "a  bc\n" gives "a" and "bc". It stops after Limit words, and empty
// text gives no words.
std::vector<qb::UString> Words(size_t Limit)
{
    std::vector<qb::UString> words;
    const qb::UString& text = NewsText();
    size_t k = 0;
    while (k < text.size() && words.size() < Limit) {
        while (k < text.size() && text[k] <= u' ')
            ++k;
        size_t start = k;
        while (k < text.size() && text[k] > u' ')
            ++k;
        // This is false only when the text ends in whitespace.
        if (k > start)
            words.emplace_back(text.substr(start, k - start));
    }
    return words;
}

std::unique_ptr<qb::THtImage> Picture()
{
    // The largest channel values are 238 (x * 2) and 237 (y * 3), so each fits in a byte.
    QImage source(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            source.setPixel(x, y, qRgb(x * 2, y * 3, 128));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    source.save(&buffer, "PNG");
    // The picture is PNG-encoded in memory, then decoded by the Qt canvas kind as a page image
    // would be.
    return qb::QtCanvasKind().CreateImage(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png.constData()), size_t(png.size())));
}

// Records articles down an 800 x 3000 page, each 250 px high.
struct TNewsPage {
    std::unique_ptr<qb::THtImage> Image;
    std::unique_ptr<qb::THtMetaList> Meta;
    // The number of records in the meta list, which is reported as a counter.
    int32_t Records = 0;
};

const TNewsPage& NewsPage()
{
    // The page is recorded only once, on the first call: drawing goes to a recording canvas, then
    // its meta list is taken out and kept.
    static const TNewsPage page = [] {
        using namespace qb;
        TNewsPage p;
        p.Image = Picture();
        std::vector<UString> words = Words(20000);
        std::unique_ptr<THtCanvas> canvas = QtRecordingKind().CreateCanvas();
        canvas->BeginScene(THtCanvasScene{});
        THtFont& title = canvas->FontCollection().GetFont(u"Arial", 22, {hfsBold});
        THtFont& body = canvas->FontCollection().GetFont(u"Times New Roman", 16, {});
        THtFont& link = canvas->FontCollection().GetFont(u"Arial", 14, {hfsUnderline});
        THtTextStyle style;
        size_t w = 0;
        // Adds words while the measured width of the text plus the next word stays under width. w
        // is shared across calls, so the page keeps reading on through the words, starting over
        // modulo their count. The words.size() check avoids a modulo by zero when there are no
        // words.
        auto line = [&](THtFont& font, float x, float y, float width) {
            UString text;
            // The next word is measured without the space that follows it.
            while (words.size() && canvas->Kind().MeasureString(text + words[w % words.size()], font, style, 1) < width) {
                text += words[w++ % words.size()];
                text += u' ';
            }
            canvas->DrawString(text, TRectF{x, y, x + width, y + font.LineHeight}, font, style);
        };
        // Articles start at 10, 260, and so on up to 2510, where the last one ends at 2750: eleven
        // articles in all.
        for (float top = 10; top + 240 < 3000; top += 250) {
            canvas->FillRectangle(canvas->GetBrush(0xFFF4F4F0), 10, top, 780, 240);
            canvas->DrawRectangle(canvas->GetPen(0xFFCCCCCC, 1), 10, top, 780, 240);
            canvas->DrawLine(canvas->GetPen(0xFF336699, 3), 10, top, 790, top);
            line(title, 20, top + 10, 760);
            canvas->DrawImage(*p.Image, TRectF{20, top + 45, 140, top + 125}, 1);
            // Eight body lines, 20 px apart: the first five are 630 wide at x = 150, beside the
            // picture that ends at top + 125. The last three are 760 wide at x = 20, below it.
            for (int k = 0; k < 8; ++k)
                line(body, k < 5 ? 150.0f : 20.0f, top + 45 + float(k) * 20, k < 5 ? 630.0f : 760.0f);
            canvas->FillRoundRect(canvas->GetBrush(0xFF88AA88), TRectF{20, top + 210, 100, 230}, 3, 3);
            canvas->DrawString(u"world", TRectF{28, top + 211, 95, 229}, link, style);
            canvas->DrawString(u"Read more", TRectF{700, top + 211, 780, 229}, link, style);
        }
        canvas->EndScene();
        // This cast depends on the recording kind creating a THtMetaCanvas.
        p.Meta = static_cast<THtMetaCanvas&>(*canvas).ExtractMeta();
        p.Records = p.Meta->Count();
        return p;
    }();
    return page;
}

void PlayNewsPage(benchmark::State& state)
{
    EnsureApplication();
    if (NewsText().empty()) {
        state.SkipWithError("news_big.html missing");
        return;
    }
    const TNewsPage& page = NewsPage();
    // The target and canvas are made once. Each iteration opens a scene, clears it to white and
    // plays the recorded page again.
    QImage target(800, 3000, QImage::Format_ARGB32_Premultiplied);
    qb::THtCanvasQt canvas(qb::QtCanvasKind());
    qb::THtCanvasScene scene;
    scene.Canvas = static_cast<QPaintDevice*>(&target);
    scene.ViewPort = qb::TRect{0, 0, 800, 3000};
    scene.ClipRect = scene.ViewPort;
    for (auto _ : state) {
        canvas.BeginScene(scene);
        canvas.Clear(0xFFFFFFFF);
        page.Meta->Play(canvas, 1);
        canvas.EndScene();
        benchmark::DoNotOptimize(target.constBits());
    }
    // The rate is iterations divided by elapsed time, so one page counts as one unit.
    state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["records"] = double(page.Records);
}
BENCHMARK(PlayNewsPage)->Unit(benchmark::kMillisecond);

void MeasureWords(benchmark::State& state)
{
    EnsureApplication();
    // At most 100000 words, split only on the first call.
    static const std::vector<qb::UString> words = Words(100000);
    if (words.empty()) {
        state.SkipWithError("news_big.html missing");
        return;
    }
    // Arg(1) measures through the width cache, Arg(0) through MeasureUncached.
    bool cached = state.range(0) != 0;
    // This cast depends on the Qt kind's shared collection holding THtFontQt fonts.
    auto& font = static_cast<qb::THtFontQt&>(qb::QtCanvasKind().SharedFontCollection().GetFont(u"Arial", 16, {}));
    qb::THtTextStyle style;
    // This pass runs for both arguments before timing starts, so the cached case meets only words
    // it has already seen.
    for (const qb::UString& word : words) // a warm cache
        qb::QtCanvasKind().MeasureString(word, font, style, 1);
    for (auto _ : state) {
        float total = 0;
        if (cached)
            for (const qb::UString& word : words)
                total += qb::QtCanvasKind().MeasureString(word, font, style, 1);
        else
            for (const qb::UString& word : words)
                total += font.MeasureUncached(word);
        benchmark::DoNotOptimize(total);
    }
    state.counters["words/s"] =
        benchmark::Counter(double(state.iterations()) * double(words.size()), benchmark::Counter::kIsRate);
    state.SetLabel(cached ? "width cache" : "no cache");
}
BENCHMARK(MeasureWords)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
