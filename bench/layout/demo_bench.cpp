// The demo window's Generate press to the painted panel: the button's click
// runs the pipeline on the two editors' texts, the panel builds its document
// from the HTML, lays it out for its 505 x 750 viewport and paints it into a
// picture of the viewport (as a platform paint would). The sample template
// and feed; pictures are not fetched (WebLoading off), so they paint as
// placeholders. Beside bench_paint's Generate case, which does the same
// without the widgets.
//
// QbDemoGenerateOnce is the timed pass, for callgrind's --toggle-collect.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>

#include "app/demo_window.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "view/html_panel.h"

namespace {

// The application and the window live as long as the process: Qt's own
// clean-up at exit must not run after process-wide objects made meanwhile
// (the shared fonts) are gone.
qb::app::TDemoWindow& Window()
{
    static int argc = 1;
    static char name[] = "bench_demo";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* app = new QApplication(argc, argv);
        qb::RegisterQtCanvas();
        return app;
    }();
    (void)application;
    static qb::app::TDemoWindow* window = [] {
        auto* w = new qb::app::TDemoWindow();
        w->HtPanel1->SetWebLoading(false);
        w->show();
        QApplication::processEvents();
        return w;
    }();
    return *window;
}

} // namespace

__attribute__((noinline)) QImage QbDemoGenerateOnce(qb::app::TDemoWindow& Window, QImage& Picture)
{
    Window.Button1->click();
    Window.HtPanel1->viewport()->render(&Picture);
    return Picture;
}

namespace {

void BM_DemoGenerate(benchmark::State& state)
{
    qb::app::TDemoWindow& window = Window();
    QImage picture(window.HtPanel1->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // The first press fills what the process fills once (fonts).
    QbDemoGenerateOnce(window, picture);
    if (!window.HtPanel1->Doc() || window.HtPanel1->Doc()->PaintCount == 0) {
        state.SkipWithError("Generate painted no page");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(QbDemoGenerateOnce(window, picture));
    state.counters["viewport_w"] = picture.width();
    state.counters["viewport_h"] = picture.height();
}

BENCHMARK(BM_DemoGenerate)->Unit(benchmark::kMillisecond);

} // namespace
