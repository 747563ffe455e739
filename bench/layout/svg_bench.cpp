// Inline SVG drawn into a QImage, beside Qt's own QSvgRenderer on the same
// drawing as a standalone file.
//
// The drawing: 5,000 shapes in an 800 x 600 viewBox, made from a fixed
// seed: paths of lines and curves, rectangles, circles and ellipses, a
// fifth of them filled with one of 16 linear or radial gradients, each
// shape in a group with a transform (translate, rotate, scale), strokes of
// several widths and opacities. The engine's page holds it inline in a body
// without margins; QSvgRenderer reads it from a file written once.
//
// Frame: the engine paints a laid-out page (THtDocument::Draw) into a white
// 800 x 600 QImage; QSvgRenderer renders the loaded file into one alike.
// The *Load cases add the engine's parse, cascade and layout and the
// renderer's load from the file. The fps counter is frames per second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "graphics/qt/qt_application.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "layout/document.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

namespace {

constexpr int kWidth = 800, kHeight = 600, kShapes = 5000, kGradients = 16;

const qb::THtCanvasKind& QtKind()
{
    static qb::TQtGuiApplicationGuard guard;
    static bool registered = (qb::RegisterQtCanvas(), true);
    (void)registered;
    return qb::QtCanvasKind();
}

std::string Drawing()
{
    std::mt19937 rng(21);
    auto num = [&](int lo, int hi) { return std::to_string(std::uniform_int_distribution<int>(lo, hi)(rng)); };
    auto colour = [&]() {
        char text[8];
        std::snprintf(text, sizeof text, "#%06x", unsigned(rng() & 0xFFFFFF));
        return std::string(text);
    };
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"600\" viewBox=\"0 0 800 600\"><defs>";
    for (int g = 0; g < kGradients; ++g) {
        bool radial = g % 2 == 1;
        s += radial ? "<radialGradient id=\"g" + std::to_string(g) + "\">"
                    : "<linearGradient id=\"g" + std::to_string(g) + "\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">";
        s += "<stop offset=\"0\" stop-color=\"" + colour() + "\"/><stop offset=\"0.5\" stop-color=\"" + colour()
            + "\"/><stop offset=\"1\" stop-color=\"" + colour() + "\"/>";
        s += radial ? "</radialGradient>" : "</linearGradient>";
    }
    s += "</defs>";
    for (int i = 0; i < kShapes; ++i) {
        std::string paint = i % 5 == 0 ? "url(#g" + std::to_string(i % kGradients) + ")" : colour();
        std::string style = " fill=\"" + paint + "\" stroke=\"" + colour() + "\" stroke-width=\"" + num(1, 3)
            + "\" fill-opacity=\"0." + num(3, 9) + "\"";
        s += "<g transform=\"translate(" + num(0, 760) + "," + num(0, 560) + ") rotate(" + num(0, 359) + ") scale(0."
            + num(5, 9) + ")\">";
        switch (i % 4) {
        case 0:
            s += "<path d=\"M0 0 L" + num(5, 40) + " " + num(0, 30) + " C" + num(0, 40) + " " + num(0, 40) + " "
                + num(0, 40) + " " + num(0, 40) + " " + num(0, 40) + " " + num(0, 40) + " Q" + num(0, 30) + " "
                + num(0, 30) + " 0 " + num(5, 30) + " Z\"" + style + "/>";
            break;
        case 1: s += "<rect width=\"" + num(5, 40) + "\" height=\"" + num(5, 40) + "\" rx=\"" + num(0, 5) + "\"" + style + "/>"; break;
        case 2: s += "<circle r=\"" + num(3, 20) + "\"" + style + "/>"; break;
        default: s += "<ellipse rx=\"" + num(3, 25) + "\" ry=\"" + num(3, 15) + "\"" + style + "/>"; break;
        }
        s += "</g>";
    }
    s += "</svg>";
    return s;
}

const std::string& DrawingText()
{
    static const std::string text = Drawing();
    return text;
}

std::string DrawingFile()
{
    static const std::string path = [] {
        std::string p = "/tmp/qb_svg_bench_" + std::to_string(::getpid()) + ".svg";
        if (FILE* f = std::fopen(p.c_str(), "wb")) {
            std::fwrite(DrawingText().data(), 1, DrawingText().size(), f);
            std::fclose(f);
        }
        return p;
    }();
    return path;
}

std::unique_ptr<qb::THtDocument> LaidOutPage()
{
    auto doc = std::make_unique<qb::THtDocument>(&QtKind());
    doc->LoadHTML(qb::FromUTF8("<!DOCTYPE html><body style=\"margin:0\">" + DrawingText() + "</body>"));
    doc->Layout(kWidth, kHeight);
    return doc;
}

QImage WhiteImage()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

void Fps(benchmark::State& state)
{
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// The timed passes, named for callgrind's --toggle-collect.
__attribute__((noinline)) void QbSvgFrameOnce(qb::THtDocument& Doc, QImage& Image)
{
    Image.fill(Qt::white);
    Doc.Draw(static_cast<QPaintDevice*>(&Image), qb::TRect{0, 0, kWidth, kHeight});
}

__attribute__((noinline)) void QtSvgFrameOnce(QSvgRenderer& Renderer, QImage& Image)
{
    Image.fill(Qt::white);
    QPainter painter(&Image);
    Renderer.render(&painter, QRectF(0, 0, kWidth, kHeight));
}

static void BM_Svg5000_Engine(benchmark::State& state)
{
    auto doc = LaidOutPage();
    QImage image = WhiteImage();
    QbSvgFrameOnce(*doc, image); // warms fonts and caches
    for (auto _ : state) {
        QbSvgFrameOnce(*doc, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    Fps(state);
}
BENCHMARK(BM_Svg5000_Engine)->Unit(benchmark::kMillisecond);

static void BM_Svg5000_QSvgRenderer(benchmark::State& state)
{
    QtKind(); // the application object
    QSvgRenderer renderer(QString::fromStdString(DrawingFile()));
    if (!renderer.isValid()) {
        state.SkipWithError("QSvgRenderer could not load the drawing");
        return;
    }
    QImage image = WhiteImage();
    QtSvgFrameOnce(renderer, image);
    for (auto _ : state) {
        QtSvgFrameOnce(renderer, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    Fps(state);
}
BENCHMARK(BM_Svg5000_QSvgRenderer)->Unit(benchmark::kMillisecond);

static void BM_Svg5000Load_Engine(benchmark::State& state)
{
    for (auto _ : state) {
        auto doc = LaidOutPage();
        QImage image = WhiteImage();
        QbSvgFrameOnce(*doc, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    Fps(state);
}
BENCHMARK(BM_Svg5000Load_Engine)->Unit(benchmark::kMillisecond);

static void BM_Svg5000Load_QSvgRenderer(benchmark::State& state)
{
    QtKind();
    std::string file = DrawingFile();
    for (auto _ : state) {
        QSvgRenderer renderer(QString::fromStdString(file));
        QImage image = WhiteImage();
        QtSvgFrameOnce(renderer, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    Fps(state);
}
BENCHMARK(BM_Svg5000Load_QSvgRenderer)->Unit(benchmark::kMillisecond);
