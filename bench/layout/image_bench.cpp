// Pictures of a page through the background loader, beside Qt decoding and
// scaling the same bytes directly.
//
// LoaderThread: a page of 8 pictures (1200 x 800 PNG and JPEG photos made
// in memory, the host's handler hands their bytes out, so no network or
// disk is timed) loads in the background on the Qt kind: the loader thread
// decodes, the main thread takes the pictures over, lays the page out and
// paints it at 800 px, each picture scaled to 300 px wide. QImageDirect:
// QImage::loadFromData and a smooth scale to 300 px wide for each picture,
// on the calling thread. items_per_second is pictures per second.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <thread>

#include "graphics/qt/qt_application.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "layout/document.h"

namespace {

constexpr int kPictures = 8;

const qb::THtCanvasKind& QtKind()
{
    static qb::TQtGuiApplicationGuard guard;
    static bool registered = (qb::RegisterQtCanvas(), true);
    (void)registered;
    return qb::QtCanvasKind();
}

// A photo-like picture: smooth gradients with noise, so that it compresses
// as photos do.
std::string Encoded(int Seed, const char* Format)
{
    QtKind();
    QImage image(1200, 800, QImage::Format_RGB32);
    uint32_t noise = uint32_t(Seed) * 2654435761u;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            int n = int(noise >> 28);
            row[x] = qRgb((x / 5 + Seed * 30 + n) & 0xFF, (y / 4 + n) & 0xFF, ((x + y) / 9 + n) & 0xFF);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, Format, 85);
    return bytes.toStdString();
}

const std::vector<std::string>& Pictures()
{
    static std::vector<std::string> pictures = [] {
        std::vector<std::string> p;
        for (int i = 0; i < kPictures; ++i)
            p.push_back(Encoded(i, i % 2 ? "JPEG" : "PNG"));
        return p;
    }();
    return pictures;
}

qb::UString PageHtml()
{
    qb::UString html = u"<body style='margin:0'>";
    for (int i = 0; i < kPictures; ++i)
        html += u"<img style='width:300px;display:block' src='pic" + qb::FromUTF8(std::to_string(i)) + u".img'>";
    return html + u"</body>";
}

void LoadAndPaintOnce(QImage& Target)
{
    qb::THtDocument doc(&QtKind());
    doc.BackgroundImageLoading = true;
    doc.OnGetImage = [](qb::THtDocument&, qb::UStringView Url, qb::TElement*) {
        const std::string& bytes = Pictures()[size_t(Url[3] - u'0')];
        return qb::TBytes(bytes.begin(), bytes.end());
    };
    doc.LoadHTML(PageHtml());
    doc.Layout(800, 600);
    while (!doc.AllImagesLoaded()) {
        if (!doc.ProcessImageLoads())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    doc.Draw(static_cast<QPaintDevice*>(&Target), qb::TRect{0, 0, Target.width(), Target.height()});
}

void BM_LoaderThread(benchmark::State& State)
{
    Pictures();
    QImage target(800, 1800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : State)
        LoadAndPaintOnce(target);
    State.SetItemsProcessed(State.iterations() * kPictures);
}
BENCHMARK(BM_LoaderThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QImageDirect(benchmark::State& State)
{
    Pictures();
    for (auto _ : State)
        for (const std::string& bytes : Pictures()) {
            QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()));
            QImage scaled = image.scaledToWidth(300, Qt::SmoothTransformation);
            benchmark::DoNotOptimize(scaled.constBits());
        }
    State.SetItemsProcessed(State.iterations() * kPictures);
}
BENCHMARK(BM_QImageDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
