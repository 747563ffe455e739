#include <algorithm>
#include <cmath>
#include <vector>

#include "css/element_style.h"
#include "layout/document.h"
#include "layout/inline_fragments.h"
#include "layout/line_block.h"
#include "layout/corner_radii.h"
#include "layout/paint_order.h"
#include "layout/paint_transform.h"
#include "layout/rounded_clip.h"
#include "layout/svg_element.h"
#include "layout/svg_paint.h"
#include "layout/text_element.h"

namespace qb {

namespace {

bool Holds(const TRectF& R, TPointF P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

bool Hittable(const TBaseElementStyle* S)
{
    return S && S->Visibility() != cvHidden && S->PointerEvents() != peNone;
}

// Whether one of a text's runs holds P. Box rectangles are relative to the content box of
// the flow's owner; relatively positioned inline ancestors shift them.
bool TextHolds(TElement& E, TPointF P)
{
    TElement* owner = E.LayoutContainer();
    if (!owner || owner == &E)
        return false;
    TPointF o = owner->AbsoluteContentOrigin();
    TPointF shift = E.InlineShift(owner, false);
    for (int32_t i = 0; i < E.LineBlocks.Count(); ++i) {
        const THtLineBlock* b = E.LineBlocks[i];
        if (!b->Flow || b->Has(trfHidden))
            continue;
        TRectF r = b->R();
        r = TRectF{r.Left + o.X + shift.X, r.Top + o.Y + shift.Y, r.Right + o.X + shift.X, r.Bottom + o.Y + shift.Y};
        if (Holds(r, P))
            return true;
    }
    return false;
}

// The border box, without the corners its radii cut off.
bool BoxHolds(TElement& E, const TBaseElementStyle& S, TPointF P)
{
    TRectF r = E.AbsoluteBorderRect();
    if (!Holds(r, P))
        return false;
    TCornerRadii radii = ResolveCornerRadii(S, r.Width(), r.Height());
    return radii.Empty() || RoundedRectContains(r, radii, P);
}

// An inline element covers, on each line, the span of its fragments there.
bool InlineHolds(TElement& E, TPointF P)
{
    TElement* owner = E.LayoutContainer();
    if (!owner || owner == &E)
        return false;
    TPointF o = owner->AbsoluteContentOrigin();
    TPointF shift = E.InlineShift(owner, true);
    TPointF local{P.X - o.X - shift.X, P.Y - o.Y - shift.Y};
    for (const TInlineLine& line : InlineLines(E))
        if (Holds(line.R, local))
            return true;
    return false;
}

// The point in the coordinates of each group of the paint order: mapped
// through the inverse of the transforms on the way in, and left out where a
// clip around a transformed group does not hold it. Worked out once per
// group.
class TGroupPoints {
public:
    TGroupPoints(const TPaintOrder& AOrder, TPointF AP)
        : Order(AOrder)
        , P(AP)
        , FState(AOrder.Groups.size(), kUnknown)
        , FPoint(AOrder.Groups.size())
    {
    }

    // False when the point cannot reach the group.
    bool Map(int32_t Group, TPointF& Out)
    {
        std::vector<int32_t> chain;
        for (int32_t g = Group; g >= 0 && FState[size_t(g)] == kUnknown; g = Order.Groups[size_t(g)].Parent)
            chain.push_back(g);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            Resolve(*it);
        if (Group < 0) {
            Out = P;
            return true;
        }
        Out = FPoint[size_t(Group)];
        return FState[size_t(Group)] == kReached;
    }

private:
    enum : uint8_t { kUnknown, kReached, kMissed };

    void Resolve(int32_t G)
    {
        const TPaintGroup& g = Order.Groups[size_t(G)];
        TPointF p = P;
        bool reached = g.Parent < 0 || FState[size_t(g.Parent)] == kReached;
        if (g.Parent >= 0)
            p = FPoint[size_t(g.Parent)];
        if (reached && g.Transformed) {
            THtMatrixData inverse;
            reached = (g.OuterClip < 0 || Holds(Order.Clips[size_t(g.OuterClip)], p)) && InvertMatrix(g.Matrix, inverse);
            if (reached)
                p = TransformPoint(inverse, p);
        }
        FState[size_t(G)] = reached ? kReached : kMissed;
        FPoint[size_t(G)] = p;
    }

    const TPaintOrder& Order;
    TPointF P;
    std::vector<uint8_t> FState;
    std::vector<TPointF> FPoint;
};

bool Matches(TElement& E, UStringView ATag, UStringView AStyleClass)
{
    return (ATag == u"*" || E.Tag() == ATag) && (AStyleClass == u"*" || E.HasClass(AStyleClass));
}

} // namespace

TPointF THtDocument::ViewportToDocument(TPointF P) const
{
    float zoom = Zoom > 0 ? Zoom : 1;
    return TPointF{P.X / zoom - DocOffsetX, P.Y / zoom - DocOffsetY};
}

TElement* THtDocument::GetElementAt(float X, float Y, UStringView ATag, UStringView AStyleClass)
{
    TPointF p = ViewportToDocument(TPointF{X, Y});
    TElement* e = ElementAtPoint(TPointF{std::round(p.X), std::round(p.Y)});
    for (; e && e != this; e = e->ElementParent())
        if (Matches(*e, ATag, AStyleClass))
            return e;
    return nullptr;
}

TElement* THtDocument::ElementAtPoint(TPointF P)
{
    TPaintOrder order = CollectPaintOrder(*this, true);
    TGroupPoints points(order, P);
    for (auto it = order.Items.rbegin(); it != order.Items.rend(); ++it) {
        TPointF local;
        if (!points.Map(it->Group, local))
            continue;
        if (it->Clip >= 0
            && (!Holds(order.Clips[size_t(it->Clip)], local) || !RoundedClipsHold(order, it->Clip, local)))
            continue;
        TElement& e = *it->E;
        TPointF p{local.X - it->Scroll.X, local.Y - it->Scroll.Y};
        if (e.IsText()) {
            TElement* parent = e.ElementParent();
            if (Hittable(static_cast<TTextElement&>(e).TextStyleSource()) && parent && TextHolds(e, p))
                return parent;
            continue;
        }
        const TBaseElementStyle* s = e.Style();
        if (!Hittable(s))
            continue;
        if (s->Display() == dsInline ? InlineHolds(e, p) : BoxHolds(e, *s, p)) {
            // An svg answers with the shape under the point.
            if (auto* svg = dynamic_cast<TSVGElement*>(&e))
                if (TElement* shape = SvgElementAt(*svg, e.AbsoluteBorderRect(), p))
                    return shape;
            return &e;
        }
    }
    return nullptr;
}

} // namespace qb
