// Lays out a page made of the input on the fixed-metric canvas kind: the
// first two bytes choose the viewport width (0 to 1023 CSS pixels), the text
// up to the first NUL byte after them is a style sheet, the rest is HTML
// (which may carry style elements and attributes of its own). The page is
// laid out at that width, every element's box is read, and it is laid out
// again at half the width, as a resized view does.

#include <cstdint>

#include "fuzz_page.h"
#include "graphics/fixed_metric_canvas.h"
#include "layout/document.h"
#include "markup/tree_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qb::THtDocument doc(&qb::FixedMetricCanvasKind());
    float width = 0;
    if (!qb::fuzz::LayOutFuzzPage(data, size, doc, width))
        return 0;
    volatile float sum = 0; // keeps the reads
    qb::WalkTree(&doc, [&](qb::THtNode* n) {
        auto* e = static_cast<qb::TElement*>(n);
        if (!e->IsText()) {
            qb::TRectF r = e->AbsoluteBorderRect();
            sum = sum + r.Left + r.Top + r.Width() + r.Height();
        }
        return true;
    }, [](qb::THtNode*) {});
    doc.Layout(width / 2, 300);
    return 0;
}
