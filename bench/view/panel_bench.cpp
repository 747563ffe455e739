// The panel's share of a Generate press: the demo's news page (its
// template over its feed, generated once) set as the HTML of a 505 x 750
// panel, built, laid out and painted into an image, as the window shows it
// after each press. Pictures are not fetched (web loading off). On Qt's
// offscreen platform unless another is chosen.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

#include "app/demo_samples.h"
#include "app/generate_pipeline.h"
#include "view/html_panel.h"

namespace {

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench_view_panel";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

void BM_PanelSetNewsPageAndPaint(benchmark::State& state)
{
    Application();
    const qb::UString html = qb::app::GenerateHtml(qb::app::MemoText(qb::app::DemoTemplateLines()),
        qb::app::MemoText(qb::app::DemoFeedLines()));
    qb::THtPanel panel;
    panel.setFrameShape(QFrame::NoFrame);
    panel.resize(505, 750);
    panel.show();
    QImage image(505, 750, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        panel.SetHTML(html);
        panel.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["content_height"] = double(panel.ScaledContentHeight());
}
BENCHMARK(BM_PanelSetNewsPageAndPaint)->Unit(benchmark::kMillisecond);

// Scrolling the painted page by one wheel notch: a paint at new offsets,
// in a panel low enough for the page to scroll.
void BM_PanelScrollAndPaint(benchmark::State& state)
{
    Application();
    const qb::UString html = qb::app::GenerateHtml(qb::app::MemoText(qb::app::DemoTemplateLines()),
        qb::app::MemoText(qb::app::DemoFeedLines()));
    qb::THtPanel panel;
    panel.setFrameShape(QFrame::NoFrame);
    panel.resize(505, 300);
    panel.show();
    panel.SetHTML(html);
    QImage image(505, 300, QImage::Format_ARGB32_Premultiplied);
    int32_t step = 40;
    for (auto _ : state) {
        if (panel.OffsetY() + step > panel.ScaledContentHeight() - panel.InnerHeight() || panel.OffsetY() + step < 0)
            step = -step;
        panel.Scroll(0, step);
        panel.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["offset_y"] = double(panel.OffsetY());
}
BENCHMARK(BM_PanelScrollAndPaint)->Unit(benchmark::kMillisecond);

} // namespace
