// Moves, presses, releases, drags, resizes and wheels over a page made of
// the input (fuzz_page.h), with host handlers that stop propagation, drag
// elements and remove content while events are dispatched (the left
// button's drags place the selection), then reads the selection as text
// and HTML, selects all, and searches the page's text both ways. The pointer's path comes from the input's
// bytes, so a saved input replays the same path.

#include <cstdint>
#include <string>

#include "fuzz_page.h"
#include "graphics/fixed_metric_canvas.h"
#include "layout/document.h"
#include "layout/selection.h"

namespace {

// A small deterministic generator seeded from the input.
struct TPath {
    uint32_t State;
    uint32_t Next()
    {
        State = State * 1664525u + 1013904223u;
        return State >> 8;
    }
    float Coord(float Max) { return float(Next() % (uint32_t(Max) + 40)) - 20; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qb;
    THtDocument doc(&FixedMetricCanvasKind());
    float width = 0;
    if (!fuzz::LayOutFuzzPage(data, size, doc, width))
        return 0;
    uint32_t seed = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        seed = (seed ^ data[i]) * 16777619u;
    TPath path{seed};
    int32_t clicks = 0;
    doc.OnClick = [&](TElement&) {
        if (++clicks % 3 == 0)
            doc.Event.StopPropagation();
    };
    doc.RegisterHostFunction(u"Remove", [](TElement& E) { E.SetInnerHTML(u""); });
    doc.RegisterHostFunction(u"Drag", [&](TElement& E) { doc.BeginDrag(E, TPointF{10, 10}); });
    doc.OnElementEnter = [&](TElement& E) {
        if (path.Next() % 16 == 0)
            E.SetAttribute(u"onmouseup", path.Next() % 2 ? u"form.Remove" : u"form.Drag");
    };
    float height = 600;
    for (int step = 0; step < 64; ++step) {
        float x = path.Coord(width), y = path.Coord(height);
        TShiftState shift = path.Next() % 4 == 0 ? ssLeft | ssDouble : ssLeft;
        switch (path.Next() % 5) {
        case 0:
            doc.OnMouseDown(x, y, true, shift);
            break;
        case 1:
            doc.OnMouseDown(x, y, false, shift);
            break;
        case 2:
            doc.OnMouseWheel(0, int32_t(path.Next() % 481) - 240, TPointF{x, y});
            break;
        case 3:
            doc.OnMouseMove(x, y, 0);
            break;
        default:
            doc.OnMouseMove(x, y, ssLeft);
            break;
        }
    }
    doc.OnMouseDown(0, 0, false, ssLeft);
    // What the path selected, as text and as HTML, then the whole page.
    TDocSelection& selection = doc.Selection();
    (void)selection.Text();
    (void)selection.HTML();
    selection.SelectAll();
    (void)selection.Text();
    selection.ShrinktoText();
    (void)selection.HTML();
    // Searches for a piece of the input's text, both ways, from both ends.
    std::u16string needle;
    for (size_t i = 2; i < size && needle.size() < 3; ++i)
        if (data[i] >= 'a' && data[i] <= 'z')
            needle += char16_t(data[i]);
    if (!needle.empty())
        for (bool down : {true, false}) {
            int32_t pos = 0;
            TElement* e = nullptr;
            for (int n = 0; n < 16 && (e = doc.FindText(needle, pos, e, down, n % 2 == 0)); ++n)
                pos += down ? 1 : 0;
        }
    return 0;
}
