// Scrolling set-up for an overflow other than visible: the scroll range of
// each direction from the content's extent, and the scroll bars' room.

#include <algorithm>
#include <cmath>

#include "layout/document.h"
#include "layout/overflow_data.h"
#include "layout/pixels.h"

namespace qb {

namespace {

bool Scrolls(TElementOverflow o)
{
    return o == eoScroll || o == eoAuto;
}

} // namespace

void TElement::PrepareOverflow()
{
    const TBaseElementStyle* s = Style();
    bool wanted = s && !IsLayoutRoot() && (Scrolls(s->OverflowX()) || Scrolls(s->OverflowY()));
    if (!wanted || !Document || !Document->ScrollBars()) {
        OverflowData.reset();
        return;
    }
    if (!OverflowData)
        OverflowData = std::make_unique<TOverflowData>(this);
    // A bar that always shows takes its room before the size is resolved; an
    // automatic one keeps what the last layout found until this one decides.
    if (s->OverflowY() == eoScroll)
        OverflowData->V.Visible = true;
    else if (s->OverflowY() != eoAuto)
        OverflowData->V.Visible = false;
    if (s->OverflowX() == eoScroll)
        OverflowData->H.Visible = true;
    else if (s->OverflowX() != eoAuto)
        OverflowData->H.Visible = false;
}

bool TElement::SetupOverflow(float ExtentWidth, float ExtentHeight, bool AllowHide)
{
    if (!OverflowData)
        return false;
    const TBaseElementStyle* s = Style();
    TOverflowData& o = *OverflowData;
    float oldV = VScrollBarWidth(), oldH = HScrollBarHeight();
    TElementOverflow ox = s->OverflowX(), oy = s->OverflowY();

    // Vertical: content below the inner box scrolls.
    bool vOverflows = Scrolls(oy) && ExtentHeight - 1 > InnerHeight;
    o.V.ViewportSize = RoundPx(InnerHeight);
    o.V.Maximum = RoundPx(std::max(ExtentHeight, InnerHeight));
    if (oy == eoScroll || vOverflows)
        o.V.Visible = true;
    else if (AllowHide || !Scrolls(oy))
        o.V.Visible = false;

    // Horizontal: content past the inner box (which is what is left beside
    // a vertical bar).
    bool hOverflows = Scrolls(ox) && ExtentWidth - 1 > InnerWidth - (o.V.Visible ? o.BarSize() - oldV : 0);
    o.H.ViewportSize = RoundPx(InnerWidth);
    o.H.Maximum = RoundPx(std::max(ExtentWidth, InnerWidth));
    if (ox == eoScroll || hOverflows)
        o.H.Visible = true;
    else if (AllowHide || !Scrolls(ox))
        o.H.Visible = false;

    // The offsets stay within the new ranges.
    o.H.Offset = std::clamp(o.H.Offset, 0, o.H.Range());
    o.V.Offset = std::clamp(o.V.Offset, 0, o.V.Range());
    return VScrollBarWidth() != oldV || HScrollBarHeight() != oldH;
}

float TElement::VScrollBarWidth() const
{
    return OverflowData && OverflowData->V.Visible ? OverflowData->BarSize() : 0;
}

float TElement::HScrollBarHeight() const
{
    return OverflowData && OverflowData->H.Visible ? OverflowData->BarSize() : 0;
}

int32_t TElement::ScrollLeft() const
{
    return OverflowData ? OverflowData->HOffset() : 0;
}

int32_t TElement::ScrollTop() const
{
    return OverflowData ? OverflowData->VOffset() : 0;
}

void TElement::SetScrollLeft(int32_t Value)
{
    if (OverflowData)
        OverflowData->SetHOffset(Value);
}

void TElement::SetScrollTop(int32_t Value)
{
    if (OverflowData)
        OverflowData->SetVOffset(Value);
}

} // namespace qb
