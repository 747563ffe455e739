/*
 * Holds an element's scrolling state and drives its bars. The constructor asks the document's
 * factory for a thickness and two bars, points each bar's OnChange at Change for its axis, and
 * registers with the document; the destructor unregisters. SetHOffset and SetVOffset clamp a
 * script-set offset, mirror it on the bar and request a repaint, while Change does the same for a
 * user move and also fires the scroll event. Updatepos pushes ranges, values and bounds to the
 * bars.
 */
#include "layout/overflow_data.h"

#include <algorithm>

#include "layout/document.h"

namespace qb {

namespace {

// Bars that show nothing.
class THeadlessScrollBar : public IHtScrollBar {
public:
    // Every call is ignored, so offsets and ranges still work but nothing is drawn.
    void SetRange(int32_t, int32_t) override {}
    void SetValue(int32_t) override {}
    void SetVisible(bool) override {}
    void SetBounds(const TRectF&) override {}
};

} // namespace

std::unique_ptr<IHtScrollBar> THeadlessScrollBars::CreateScrollBar(bool Vertical)
{
    (void)Vertical;
    return std::make_unique<THeadlessScrollBar>();
}

TOverflowData::TOverflowData(TElement* E)
    : Element(E)
{
    THtDocument* doc = E->Document;
    IHtScrollBarFactory* factory = doc ? doc->ScrollBars() : nullptr;
    if (!factory)
        return;
    // A negative thickness counts as 0, so the bars then take no room.
    FBarSize = std::max(0.f, factory->Thickness());
    H.Bar = factory->CreateScrollBar(false);
    V.Bar = factory->CreateScrollBar(true);
    if (H.Bar)
        H.Bar->OnChange = [this](int32_t Value) { Change(H, Value); };
    if (V.Bar)
        V.Bar->OnChange = [this](int32_t Value) { Change(V, Value); };
    doc->RegisterOverflow(this);
}

TOverflowData::~TOverflowData()
{
    if (THtDocument* doc = Element->Document)
        doc->UnregisterOverflow(this);
}

void TOverflowData::SetOffset(TScrollAxis& Axis, int32_t Value)
{
    // Range is Maximum minus ViewportSize, or 0; with Maximum 500 and ViewportSize 200, a value of
    // 350 becomes 300.
    Axis.Offset = std::clamp(Value, 0, Axis.Range());
    if (Axis.Bar)
        Axis.Bar->SetValue(Axis.Offset);
}

void TOverflowData::SetHOffset(int32_t Value)
{
    SetOffset(H, Value);
    if (Element->Document)
        Element->Document->NeedRepaint = true;
}

void TOverflowData::SetVOffset(int32_t Value)
{
    SetOffset(V, Value);
    if (Element->Document)
        Element->Document->NeedRepaint = true;
}

void TOverflowData::Change(TScrollAxis& Axis, int32_t Value)
{
    Axis.Offset = std::clamp(Value, 0, Axis.Range());
    if (Element->Document)
        Element->Document->NeedRepaint = true;
    // The offset is stored before the event fires, so handlers read the new position.
    Element->RunImmediateEvent(u"scroll");
}

void TOverflowData::Updatepos()
{
    // Bars are hidden for an invisible element, one with no line blocks, or paged output.
    bool shown = Element->HasFlag(efVisible) && Element->Document && !Element->Document->Paged
        && Element->LineBlocks.Count() > 0;
    // The bars sit inside the border, along the right and bottom edges.
    TRectF r = Element->AbsoluteBorderRect();
    r.Left += Element->BorderLeft;
    r.Top += Element->BorderTop;
    r.Right -= Element->BorderRight;
    r.Bottom -= Element->BorderBottom;
    float t = FBarSize;
    bool v = shown && V.Visible, h = shown && H.Visible;
    if (V.Bar) {
        // Range and value are pushed even to a hidden bar, so it is current once shown.
        V.Bar->SetRange(V.Maximum, V.ViewportSize);
        V.Bar->SetValue(V.Offset);
        if (v)
            V.Bar->SetBounds(TRectF{r.Right - t, r.Top, r.Right, r.Bottom - (h ? t : 0)});
        V.Bar->SetVisible(v);
    }
    if (H.Bar) {
        H.Bar->SetRange(H.Maximum, H.ViewportSize);
        H.Bar->SetValue(H.Offset);
        if (h)
            H.Bar->SetBounds(TRectF{r.Left, r.Bottom - t, r.Right - (v ? t : 0), r.Bottom});
        H.Bar->SetVisible(h);
    }
}

} // namespace qb
