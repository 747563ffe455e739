// Dragging and resizing by the user. A dragged element follows the pointer
// through its own style (left and top; a static one becomes relatively
// positioned); an element with a CSS resize and an overflow other than
// visible is resized from the grip at its bottom-right corner, the size
// written into its own style as width and height.

#include <algorithm>
#include <cmath>
#include <string>

#include "css/element_style.h"
#include "layout/document.h"

namespace qb {

namespace {

bool CanResize(const TElement& E)
{
    const TBaseElementStyle* s = E.Style();
    return s && !E.IsText() && s->Resize() != erNone && (s->OverflowX() != eoVisible || s->OverflowY() != eoVisible);
}

bool InGrip(const TElement& E, TPointF P)
{
    TRectF r = E.AbsoluteBorderRect();
    return P.X >= r.Right - THtDocument::kResizeGrip && P.X < r.Right && P.Y >= r.Bottom - THtDocument::kResizeGrip
        && P.Y < r.Bottom;
}

// The resizable element whose grip is at P, Hit or one of its ancestors.
TElement* ResizableAt(TElement* Hit, TPointF P)
{
    for (TElement* e = Hit; e; e = e->ElementParent())
        if (CanResize(*e) && InGrip(*e, P))
            return e;
    return nullptr;
}

THtCursor DirectionCursor(const TElement& E)
{
    switch (E.Style()->Resize()) {
    case erHorizontal:
        return THtCursor::SizeWE;
    case erVertical:
        return THtCursor::SizeNS;
    default:
        return THtCursor::SizeNWSE;
    }
}

UString Px(UStringView Name, float V)
{
    return UString(Name) + FromUTF8(":" + std::to_string(std::lround(V)) + "px;");
}

} // namespace

void THtDocument::ApplyUserStyle(TElement& E, UStringView Extra)
{
    UString style = FInput.GrabStyle;
    while (!style.empty() && (style.back() == u' ' || style.back() == u'\t'))
        style.pop_back();
    if (!style.empty() && style.back() != u';')
        style += u';';
    E.SetSelfStyle(style + UString(Extra));
    FInput.StylesChanged = true;
}

// --- Dragging ---

void THtDocument::BeginDrag(TElement& E, TPointF P)
{
    if (DragElement)
        EndDrag(ViewportToDocument(P));
    const TBaseElementStyle* s = E.Style();
    TElementPosition pos = s ? s->Position() : epStatic;
    FInput.DragRelative = pos == epStatic || pos == epRelative;
    if (FInput.DragRelative) {
        FInput.DragOrigin = E.RelativeOffset();
    } else {
        // Left and top of an absolutely positioned element place its margin
        // box against its containing block's padding box.
        TRectF r = E.AbsoluteBorderRect();
        TRectF cb = E.PositionedReferenceRect();
        FInput.DragOrigin = TPointF{r.Left - E.MarginLeft - cb.Left, r.Top - E.MarginTop - cb.Top};
    }
    FInput.GrabPoint = ViewportToDocument(P);
    FInput.GrabStyle = E.SelfStyle();
    DragElement = &E;
    E.SetFlagBit(efDrag, true);
    E.SetFlagBit(efDragMoved, false);
}

void THtDocument::MoveDrag(TPointF P)
{
    TElement& e = *DragElement;
    TPointF at{FInput.DragOrigin.X + P.X - FInput.GrabPoint.X, FInput.DragOrigin.Y + P.Y - FInput.GrabPoint.Y};
    UString extra = FInput.DragRelative ? UString(u"position:relative;") : UString();
    extra += Px(u"left", at.X) + Px(u"top", at.Y) + u"right:auto;bottom:auto;";
    ApplyUserStyle(e, extra);
    e.SetFlagBit(efDragMoved, true);
    ApplyInputState();
    if (OnElementDragMoved && DragElement)
        OnElementDragMoved(*DragElement, TPoint{int32_t(std::lround(P.X)), int32_t(std::lround(P.Y))});
}

void THtDocument::EndDrag(TPointF P)
{
    TElement* e = DragElement;
    DragElement = nullptr;
    if (!e)
        return;
    bool moved = e->HasFlag(efDragMoved);
    e->SetFlagBit(efDrag, false);
    e->SetFlagBit(efDragMoved, false);
    // The element stays where it was dropped.
    if (moved && OnElementDragEnd)
        OnElementDragEnd(*e, TPoint{int32_t(std::lround(P.X)), int32_t(std::lround(P.Y))});
}

// --- Resizing ---

THtCursor THtDocument::ResizeCursorAt(TElement* Hit, TPointF P) const
{
    TElement* e = ResizableAt(Hit, P);
    return e ? DirectionCursor(*e) : THtCursor::Default;
}

THtCursor THtDocument::SizingCursor() const
{
    return SizingElement && SizingElement->Style() ? DirectionCursor(*SizingElement) : THtCursor::Default;
}

bool THtDocument::BeginSizing(TElement* Hit, TPointF P)
{
    TElement* e = ResizableAt(Hit, P);
    if (!e)
        return false;
    TElementResize r = e->Style()->Resize();
    e->SetFlagBit(efHSizeTracking, r == erBoth || r == erHorizontal);
    e->SetFlagBit(efVSizeTracking, r == erBoth || r == erVertical);
    TRectF box = e->AbsoluteBorderRect();
    FInput.GrabPoint = P;
    FInput.GrabStyle = e->SelfStyle();
    FInput.GrabWidth = FInput.UserWidth = box.Width();
    FInput.GrabHeight = FInput.UserHeight = box.Height();
    SizingElement = e;
    return true;
}

void THtDocument::MoveSizing(TPointF P)
{
    TElement& e = *SizingElement;
    // The user drags the border box; width and height are written for the
    // element's box-sizing.
    const float minimum = kResizeGrip;
    float hEdges = e.BorderLeft + e.BorderRight, vEdges = e.BorderTop + e.BorderBottom;
    TBoxSizing sizing = e.Style()->BoxSizing();
    if (sizing != bsBorderbox) {
        hEdges += e.PaddingLeft + e.PaddingRight;
        vEdges += e.PaddingTop + e.PaddingBottom;
    }
    if (sizing == bsPaddingbox) {
        hEdges -= e.PaddingLeft + e.PaddingRight;
        vEdges -= e.PaddingTop + e.PaddingBottom;
    }
    UString extra;
    if (e.HasFlag(efHSizeTracking)) {
        FInput.UserWidth = std::max(minimum, FInput.GrabWidth + P.X - FInput.GrabPoint.X);
        extra += Px(u"width", std::max(0.f, FInput.UserWidth - hEdges));
    }
    if (e.HasFlag(efVSizeTracking)) {
        FInput.UserHeight = std::max(minimum, FInput.GrabHeight + P.Y - FInput.GrabPoint.Y);
        extra += Px(u"height", std::max(0.f, FInput.UserHeight - vEdges));
    }
    ApplyUserStyle(e, extra);
    ApplyInputState();
    if (SizingElement)
        QueueEvent(*SizingElement, u"resize", Event.Shift);
    NeedRepaint = true;
}

void THtDocument::EndSizing()
{
    TElement* e = SizingElement;
    SizingElement = nullptr;
    if (!e)
        return;
    e->SetFlagBit(efHSizeTracking, false);
    e->SetFlagBit(efVSizeTracking, false);
    QueueEvent(*e, u"resizeend", Event.Shift);
    if (OnElementResizeEnd)
        OnElementResizeEnd(*e);
}

} // namespace qb
