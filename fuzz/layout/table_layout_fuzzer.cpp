// Lays out a page made of the input on the fixed-metric canvas kind, at a
// viewport width taken from the first byte, then again at another width,
// and reads every table's grid and CSV text. Tables are where hostile
// shapes live: huge spans, thousands of columns, nesting, stray rows.

#include <cstdint>
#include <string_view>

#include "graphics/fixed_metric_canvas.h"
#include "layout/document.h"
#include "layout/table_element.h"
#include "markup/tree_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string_view html(reinterpret_cast<const char*>(data) + 1, size - 1);
    float width = 20.f + float(data[0]) * 4;
    qb::THtDocument doc(&qb::FixedMetricCanvasKind());
    doc.LoadBytes(html);
    doc.Layout(width, 600);
    doc.Layout(width / 2 + 1, 300);
    qb::WalkTree(&doc, [](qb::THtNode* n) {
        if (n->NodeClass() == qb::TTableElement::Class()) {
            auto* t = static_cast<qb::TTableElement*>(n);
            (void)t->AsCSV();
            if (t->RowCount() > 0)
                (void)t->GetCells(t->ColCount() - 1, t->RowCount() - 1);
        }
        return true;
    }, [](qb::THtNode*) {});
    return 0;
}
