// Lays out a page made of the input on the fixed-metric canvas kind: the
// first two bytes choose the viewport width (0 to 1023 CSS pixels), the text
// up to the first NUL byte after them is a style sheet, the rest is HTML
// (which may carry style elements and attributes of its own). The page is
// laid out at that width, every element's box is read, and it is laid out
// again at half the width, as a resized view does.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "graphics/fixed_metric_canvas.h"
#include "layout/document.h"
#include "markup/tree_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    float width = float(((data[0] << 8) | data[1]) & 1023);
    std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
    size_t split = input.find('\0');
    std::string_view css = split == std::string_view::npos ? std::string_view() : input.substr(0, split);
    std::string_view html = split == std::string_view::npos ? input : input.substr(split + 1);

    qb::THtDocument doc(&qb::FixedMetricCanvasKind());
    doc.LoadBytes(html);
    if (!css.empty())
        doc.ParseStyles(qb::FromUTF8(css));
    doc.Layout(width, 600);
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
