// Relative, absolute and fixed positioning.
//
// An absolutely or fixed positioned element keeps its box in its container's
// flow: the flow lays it out at its static position (where it would have been
// in the flow) without giving it room. Its containing block places it once
// its own layout is done (PlacePositionedDescendants): the nearest positioned
// ancestor's padding box, or for an inline ancestor the union of its
// fragments; the root places the ones of the initial containing block and the
// fixed ones against the viewport. Offsets, widths and heights in percentages
// refer to that box.

#include <algorithm>
#include <cmath>
#include <vector>

#include "layout/document.h"
#include "layout/flow.h"
#include "layout/inline_fragments.h"

namespace qb {

float MeasureToPxAgainst(TMeasure M, float Base)
{
    M.Parent = &Base;
    return MeasureToPx(M);
}

namespace {

// Whether nothing visible follows box B on its line.
bool EndsLine(const THtLineBlock* B)
{
    for (const THtLineBlock* n = B->NextBlock; n && n->Line == B->Line; n = n->NextBlock)
        if (!n->Has(trfHidden) && !n->Has(trfInlineEnd) && !n->Has(trfOutofFlow) && !n->Has(trfCollapsible))
            return false;
    return true;
}

bool IsInlineDisplay(const TElement* E)
{
    return E->Style() && E->Style()->Display() == dsInline;
}

// Positioned or transformed, so that it holds absolutely positioned descendants.
bool HoldsPositioned(const TElement* E)
{
    const TBaseElementStyle* s = E->Style();
    return s && (s->Position() != epStatic || s->HasTransform());
}

TRectF Offset(TRectF R, float dx, float dy)
{
    return TRectF{R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy};
}

} // namespace

bool TElement::IsAbsolutelyPositioned() const
{
    const TBaseElementStyle* s = Style();
    return s && !IsText() && (s->Position() == epAbsolute || s->Position() == epFixed);
}

bool TElement::MarginIsAuto(TCSSProperty Margin) const
{
    const TCSSValue* v = Style() ? Style()->OwnProp(Margin) : nullptr;
    return v && !v->Value.empty() && v->Value[0].IsIdent(u"auto");
}

TPointF TElement::RelativeOffset() const
{
    const TBaseElementStyle* s = Style();
    if (!s || IsText() || s->Position() != epRelative)
        return TPointF{};
    // Left wins over right, top over bottom; percentages refer to the container.
    float dx = s->Left().Given() ? MeasureToPx(s->Left()) : s->Right().Given() ? -MeasureToPx(s->Right()) : 0;
    float dy = s->Top().Given() ? MeasureToPx(s->Top()) : s->Bottom().Given() ? -MeasureToPx(s->Bottom()) : 0;
    return TPointF{dx, dy};
}

TPointF TElement::InlineShift(const TElement* FlowOwner, bool Self) const
{
    TPointF shift{};
    const TElement* e = Self ? this : static_cast<const TElement*>(StyledParent());
    for (; e && e != FlowOwner && IsInlineDisplay(e); e = static_cast<const TElement*>(e->StyledParent())) {
        TPointF o = e->RelativeOffset();
        shift.X += o.X;
        shift.Y += o.Y;
    }
    return shift;
}

bool TElement::StaticPositionInline() const
{
    // Taken out of the flow, the element became a block; the display its
    // rules gave (none: inline) tells where it would have been.
    const TBaseElementStyle* s = Style();
    const TCSSValue* v = s ? s->OwnProp(cspDisplay) : nullptr;
    if (!v || v->Value.empty())
        return true;
    const auto& t = v->Value[0];
    return t.IsIdent(u"inline") || t.IsIdent(u"inline-block") || t.IsIdent(u"inline-flex")
        || t.IsIdent(u"inline-table");
}

TElement* TElement::PositionedAncestor() const
{
    for (auto* p = static_cast<TElement*>(StyledParent()); p; p = static_cast<TElement*>(p->StyledParent()))
        if (!p->IsLayoutRoot() && HoldsPositioned(p))
            return p;
    return nullptr;
}

float TElement::PositionedReferenceWidth() const
{
    const TElement* p = Style()->Position() == epFixed ? nullptr : PositionedAncestor();
    if (!p)
        return Document ? Document->ClientWidth() : *RootWidthRef();
    if (IsInlineDisplay(p)) {
        TRectF r;
        if (p->FragmentsRect(r))
            return std::max(0.f, r.Width() - p->BorderLeft - p->BorderRight);
        const TElement* c = p->LayoutContainer();
        return c ? c->InnerWidth : 0;
    }
    return p->InnerWidth + p->PaddingLeft + p->PaddingRight;
}

float TElement::PositionedReferenceHeight() const
{
    const TElement* p = Style()->Position() == epFixed ? nullptr : PositionedAncestor();
    if (!p)
        return Document ? Document->ClientHeight() : *RootHeightRef();
    if (IsInlineDisplay(p) || !(p->SizeFlags & sfHeightDefinite))
        return -1;
    return p->InnerHeight + p->PaddingTop + p->PaddingBottom;
}

TRectF TElement::PositionedReferenceRect() const
{
    const TElement* p = Style()->Position() == epFixed ? nullptr : PositionedAncestor();
    if (!p) {
        // The initial containing block and the viewport: the page's top-left
        // at the viewport's size (the document is not scrolled while laid out).
        float w = Document ? Document->ClientWidth() : *RootWidthRef();
        float h = Document ? Document->ClientHeight() : *RootHeightRef();
        return TRectF{0, 0, w, h};
    }
    if (IsInlineDisplay(p)) {
        TRectF r;
        const TElement* c = p->LayoutContainer();
        if (!c || !p->FragmentsRect(r))
            return TRectF{};
        TPointF o = c->AbsoluteContentOrigin();
        r = Offset(r, o.X, o.Y);
        r.Left += p->BorderLeft;
        r.Right -= p->BorderRight;
        r.Right = std::max(r.Left, r.Right);
        return r;
    }
    TPointF o = p->AbsoluteContentOrigin();
    return TRectF{o.X - p->PaddingLeft, o.Y - p->PaddingTop, o.X + p->InnerWidth + p->PaddingRight,
        o.Y + p->InnerHeight + p->PaddingBottom};
}

namespace {

// The fragments with the box each comes from; Own: a box of E itself.
void ForEachFragmentBox(const TElement& E,
    const std::function<void(const TRectF&, const THtLineBlock* Box, bool Own)>& F)
{
    const TElement* self = &E;
    std::vector<TElement*> stack{const_cast<TElement*>(self)};
    while (!stack.empty()) {
        const TElement* e = stack.back();
        stack.pop_back();
        for (int32_t i = 0; i < e->LineBlocks.Count(); ++i) {
            const THtLineBlock* b = e->LineBlocks[i];
            if (b->Has(trfHidden) || !b->Flow)
                continue;
            TRectF r = b->R();
            // The element's own margins lie outside its box.
            if (e == self && b->Has(trfInlineStart))
                r.Left = std::min(r.Right, r.Left + E.MarginLeft);
            if (e == self && b->Has(trfInlineEnd))
                r.Right = std::max(r.Left, r.Right - E.MarginRight);
            // A blank that ends its line keeps its width for breaking, but
            // takes no room on the line.
            if (b->Has(trfCollapsible) && EndsLine(b))
                r.Right = r.Left;
            F(r, b, e == self);
        }
        if (e != self && !e->IsText() && !IsInlineDisplay(e))
            continue;
        e->PushContent(stack);
    }
}

bool SameLine(const TRectF& A, const TRectF& B)
{
    if (std::max(A.Top, B.Top) < std::min(A.Bottom, B.Bottom))
        return true;
    // A box of no height (a picture not loaded) belongs to the line it touches.
    auto within = [](const TRectF& Flat, const TRectF& R) { return Flat.Top >= R.Top && Flat.Top <= R.Bottom; };
    return (A.Height() <= 0 && within(A, B)) || (B.Height() <= 0 && within(B, A));
}

} // namespace

void ForEachInlineFragment(const TElement& E, const std::function<void(const TRectF&)>& F)
{
    ForEachFragmentBox(E, [&](const TRectF& R, const THtLineBlock*, bool) { F(R); });
}

std::vector<TInlineLine> InlineLines(const TElement& E)
{
    std::vector<TInlineLine> rows;
    const THtLineBlock* first = E.LineBlocks.First();
    const THtLineBlock* last = E.LineBlocks.Last();
    ForEachFragmentBox(E, [&](const TRectF& R, const THtLineBlock* Box, bool Own) {
        rows.push_back(TInlineLine{R, Own && Box == first, Own && Box == last});
    });
    std::stable_sort(rows.begin(), rows.end(), [](const TInlineLine& A, const TInlineLine& B) { return A.R.Top < B.R.Top; });
    std::vector<TInlineLine> lines;
    for (size_t i = 0; i < rows.size();) {
        TInlineLine line = rows[i++];
        for (; i < rows.size() && SameLine(line.R, rows[i].R); ++i) {
            const TRectF& r = rows[i].R;
            line.R = TRectF{std::min(line.R.Left, r.Left), std::min(line.R.Top, r.Top), std::max(line.R.Right, r.Right),
                std::max(line.R.Bottom, r.Bottom)};
            line.First = line.First || rows[i].First;
            line.Last = line.Last || rows[i].Last;
        }
        lines.push_back(line);
    }
    return lines;
}

bool TElement::FragmentsRect(TRectF& R) const
{
    bool any = false;
    ForEachInlineFragment(*this, [&](const TRectF& r) {
        R = any ? TRectF{std::min(R.Left, r.Left), std::min(R.Top, r.Top), std::max(R.Right, r.Right),
                      std::max(R.Bottom, r.Bottom)}
                : r;
        any = true;
    });
    return any;
}

void TElement::PlaceAbsolute(const TRectF& R)
{
    const TBaseElementStyle* s = Style();
    TElement* c = LayoutContainer();
    if (!s || !c || c == this || !LineBlocks.First())
        return;
    float cw = R.Width(), ch = R.Height();
    TMeasure left = s->Left(), right = s->Right(), top = s->Top(), bottom = s->Bottom();
    // A height from top and bottom: the content is laid out again at it.
    if (top.Given() && bottom.Given() && !s->Height().Given()) {
        float h = ch - MeasureToPxAgainst(top, ch) - MeasureToPxAgainst(bottom, ch) - InnerDeltaY() - OuterDeltaY();
        h = std::max(0.f, std::max(float(MinHeight()), std::min(float(MaxHeight()), h)));
        SizeFlags |= sfHeightDefinite;
        if (std::fabs(h - InnerHeight) > 0.005f) {
            OuterRect.Bottom = OuterRect.Top + h + InnerDeltaY() + OuterDeltaY();
            CalcRects();
            InnerHeight = h;
            if (Document && Document->TakeExtraLayout()) {
                LayoutContent();
                PlacePositionedDescendants();
            }
        }
    }
    // R in the coordinates of the container's content box, where OuterRect lives.
    TPointF o = c->AbsoluteContentOrigin();
    TRectF r = Offset(R, -o.X, -o.Y);
    float w = OuterRect.Width(), h = OuterRect.Height();
    float x = OuterRect.Left, y = OuterRect.Top; // the static position
    // Auto margins between two given offsets share the room that is left
    // (centring a box of a given size).
    auto autoShare = [this](float Free, TCSSProperty Before, TCSSProperty After) {
        bool a = MarginIsAuto(Before), b = MarginIsAuto(After);
        return Free <= 0 || !a ? 0.f : b ? Free / 2 : Free;
    };
    if (left.Given() && right.Given())
        x = r.Left + MeasureToPxAgainst(left, cw)
            + autoShare(cw - MeasureToPxAgainst(left, cw) - MeasureToPxAgainst(right, cw) - w, cspMarginLeft,
                cspMarginRight);
    else if (left.Given())
        x = r.Left + MeasureToPxAgainst(left, cw);
    else if (right.Given())
        x = r.Right - MeasureToPxAgainst(right, cw) - w;
    if (top.Given() && bottom.Given())
        y = r.Top + MeasureToPxAgainst(top, ch)
            + autoShare(ch - MeasureToPxAgainst(top, ch) - MeasureToPxAgainst(bottom, ch) - h, cspMarginTop,
                cspMarginBottom);
    else if (top.Given())
        y = r.Top + MeasureToPxAgainst(top, ch);
    else if (bottom.Given())
        y = r.Bottom - MeasureToPxAgainst(bottom, ch) - h;
    OuterRect = TRectF{x, y, x + w, y + h};
    CalcRects();
    if (THtLineBlock* box = LineBlocks.First()) {
        box->Left = x;
        box->Top = y;
    }
}

void TElement::PlacePositionedDescendants()
{
    bool root = IsLayoutRoot();
    if (!root && !HasFlag(efHasOutOfFlowElements))
        return;
    // Whose placing an absolutely positioned element waits for: its
    // containing block, or for an inline one the block that holds it.
    auto host = [this](const TElement* E) -> const TElement* {
        if (E->Style()->Position() == epFixed)
            return Document;
        const TElement* p = E->PositionedAncestor();
        while (p && IsInlineDisplay(p))
            p = p->PositionedAncestor();
        return p ? p : Document;
    };
    std::vector<TElement*> stack;
    PushContent(stack);
    while (!stack.empty()) {
        TElement* e = stack.back();
        stack.pop_back();
        const TBaseElementStyle* s = e->Style();
        if (e->IsText() || !s || s->Display() == dsNone)
            continue;
        if (e->IsAbsolutelyPositioned() && host(e) == (root ? Document : this))
            e->PlaceAbsolute(e->PositionedReferenceRect());
        // A positioned block places its own; only the root looks past it, for fixed ones.
        if (!e->HasFlag(efHasOutOfFlowElements) || (!root && HoldsPositioned(e) && !IsInlineDisplay(e)))
            continue;
        e->PushContent(stack);
    }
}

} // namespace qb
