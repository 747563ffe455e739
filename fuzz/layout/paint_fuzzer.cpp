// Lays out and paints a page made of the input onto the recording canvas of
// the fixed-metric kind: the first two bytes choose the viewport width (0 to
// 1023 CSS pixels), the text up to the first NUL byte after them is a style
// sheet, the rest is HTML. Every record is described, so each is read.

#include <cstdint>
#include <memory>
#include <string_view>

#include "graphics/fixed_metric_canvas.h"
#include "graphics/meta_canvas.h"
#include "layout/document.h"
#include "layout/paint.h"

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
    std::unique_ptr<qb::THtCanvas> canvas = qb::FixedMetricRecordingKind().CreateCanvas();
    auto& meta = static_cast<qb::THtMetaCanvas&>(*canvas);
    meta.BeginScene(qb::THtCanvasScene{});
    qb::PaintDocument(doc, meta, qb::TRectF{0, 0, width, 600});
    volatile size_t length = meta.Meta()->AsText().size(); // keeps the reads
    (void)length;
    return 0;
}
