// Lays out and paints the page made of the input (fuzz_page.h) onto the
// recording canvas of the fixed-metric kind; every record is described, so
// each is read. Points across the page (a grid the input's width decides)
// are hit-tested. Then the page is cut into A6 pages and painted page by
// page; the pages must start in ascending order.

#include <cstdint>
#include <memory>

#include "fuzz_page.h"
#include "graphics/fixed_metric_canvas.h"
#include "graphics/meta_canvas.h"
#include "layout/document.h"
#include "layout/paging.h"
#include "layout/paint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qb::THtDocument doc(&qb::FixedMetricCanvasKind());
    float width = 0;
    if (!qb::fuzz::LayOutFuzzPage(data, size, doc, width))
        return 0;
    std::unique_ptr<qb::THtCanvas> canvas = qb::FixedMetricRecordingKind().CreateCanvas();
    auto& meta = static_cast<qb::THtMetaCanvas&>(*canvas);
    meta.BeginScene(qb::THtCanvasScene{});
    qb::PaintDocument(doc, meta, qb::TRectF{0, 0, width, 600});
    volatile size_t length = meta.Meta()->AsText().size(); // keeps the reads
    (void)length;
    for (float y = -5; y < 600; y += 120)
        for (float x = -5; x < width + 10; x += width / 4 + 1) {
            volatile qb::TElement* hit = doc.ElementAtPoint(qb::TPointF{x, y});
            (void)hit;
        }

    std::unique_ptr<qb::THtCanvas> paged = qb::FixedMetricRecordingKind().CreateCanvas();
    paged->BeginScene(qb::THtCanvasScene{});
    qb::TPrintSetup setup;
    setup.PageWidthMM = 105;
    setup.PageHeightMM = 148;
    setup.LayoutWidth = width;
    qb::GeneratePagesForPrint(doc, *paged, setup);
    paged->EndScene();
    std::vector<float> tops = qb::PageTops(doc, 300);
    if (tops.empty() || tops.size() > qb::kMaxPrintPages || tops[0] != 0)
        __builtin_trap();
    for (size_t i = 1; i < tops.size(); ++i)
        if (!(tops[i] > tops[i - 1]))
            __builtin_trap();
    return 0;
}
