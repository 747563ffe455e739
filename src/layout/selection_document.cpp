// The document's side of the selection: the caret nearest to a point, the
// mouse placing the ends, absolute positions and the extracted text.

#include <cmath>
#include <limits>

#include "layout/document.h"
#include "layout/flow.h"
#include "layout/selection_chars.h"
#include "layout/text_element.h"

namespace qb {

namespace {

// The box of a line element nearest to P among those inside Scope: the
// smallest vertical distance first, then the smallest horizontal one (0
// inside a box); the first box in document order wins ties.
THtLineBlock* NearestLineBox(TElement& Scope, TPointF P)
{
    THtLineBlock* best = nullptr;
    float bestDy = std::numeric_limits<float>::max(), bestDx = bestDy;
    TElement* stop = static_cast<TElement*>(Scope.Last())->NextElement();
    for (TElement* e = &Scope; e && e != stop; e = e->NextElement()) {
        if (!(AsText(e) || e->IsReplacedElement()) || !e->Visible())
            continue;
        for (int32_t i = 0; i < e->LineBlocks.Count(); ++i) {
            THtLineBlock* b = e->LineBlocks[i];
            if (b->Has(trfHidden) || (AsText(e) && b->Count <= 0) || !b->Flow)
                continue;
            const TRectF r = BoxDocumentRect(*b);
            const float dy = P.Y < r.Top ? r.Top - P.Y : P.Y >= r.Bottom ? P.Y - r.Bottom + 1 : 0;
            const float dx = P.X < r.Left ? r.Left - P.X : P.X > r.Right ? P.X - r.Right : 0;
            if (dy < bestDy || (dy == bestDy && dx < bestDx)) {
                best = b;
                bestDy = dy;
                bestDx = dx;
            }
        }
    }
    return best;
}

} // namespace

bool THtDocument::GetNearestElement(TPointF P, TElement*& E, int32_t& CharPos)
{
    E = nullptr;
    CharPos = 0;
    // The search stays in the block under the point (a cell, a paragraph)
    // when that holds any text, else it takes the whole page.
    THtLineBlock* b = nullptr;
    for (TElement* scope = ElementAtPoint(P); scope && !b; scope = scope->ElementParent())
        if (scope->SelfFlow || scope == this)
            b = NearestLineBox(*scope, P);
    if (!b)
        b = NearestLineBox(*this, P);
    if (!b)
        return false;
    E = b->E;
    if (const TTextElement* t = AsText(E))
        CharPos = NearestSpace(*t, P.X, *b);
    return true;
}

UString THtDocument::GetSelectedText() const { return FSelection->Text(); }

UString THtDocument::GetSelectedHTML() const { return FSelection->HTML(); }

TElement* THtDocument::GetElementbyAbsolutePosition(int32_t Value, bool SelectRight)
{
    if (Value < 0)
        return nullptr;
    TElement* candidate = nullptr;
    int32_t sum = 0;
    bool stopped = false;
    for (TElement* e = this; e; e = e->NextElement()) {
        sum += AbsolutePositionDelta(*e);
        if (AsText(e))
            candidate = e;
        if (Value < sum || (Value == sum && AsText(e))) {
            if (IsLineElement(e))
                candidate = e;
            stopped = true;
            break;
        }
    }
    if (!candidate)
        return nullptr;
    if (SelectRight && Value == sum && stopped)
        for (TElement* n = candidate->NextElement(); n; n = n->NextElement())
            if (IsLineElement(n) && (!AsText(n) || VisibleLength(*AsText(n)) > 0))
                return n;
    return candidate;
}

THtLineBlock* THtDocument::GetLineBlockbyAbsoluteCharPosition(int32_t& CharPos)
{
    TTextElement* t = AsText(GetElementbyAbsolutePosition(CharPos, true));
    if (!t)
        return nullptr;
    CharPos = CharIndexOfVisible(*t, CharPos - AbsoluteLinePosition(*t) + 1);
    return CharBlock(*t, CharPos);
}

bool TDocSelection::MouseDown(TPointF P, TShiftState Shift)
{
    if (!(Shift & ssLeft))
        return false;
    if (bool left; FDocument.TouchEnabled && AtPoint(P, left)) {
        // The dragged handle becomes the moving end.
        if (left != Inverted())
            Invert();
        TouchMarkerTracking = left ? tmLeft : tmRight;
        FKeepOnMove = false;
        FDocument.NeedRepaint = true;
        return true;
    }
    if (!(Shift & ssShift) && !(Shift & ssTouch))
        Clear();
    if (!FDocument.EnableSelection || FDocument.DragElement || FDocument.SizingElement)
        return false;
    TElement* e = nullptr;
    int32_t pos = 0;
    if (!FDocument.GetNearestElement(P, e, pos))
        return false;
    FKeepOnMove = false;
    if (Shift & ssDouble) {
        FDoubleClickAt = Clock();
        if (TTextElement* t = AsText(e))
            SelectWordAt(*t, pos);
        return false;
    }
    // A press soon after a double click selects the paragraph; moving the
    // pointer while it is held keeps it.
    const bool triple = FDoubleClickAt >= 0 && Clock() - FDoubleClickAt <= kTriplePressMs;
    FDoubleClickAt = -1;
    if (triple) {
        if (TTextElement* t = AsText(e))
            SelectPara(*t);
        FKeepOnMove = true;
        return false;
    }
    if (!FStart)
        SetStart(e, pos);
    return false;
}

void TDocSelection::MouseMove(TPointF P, TShiftState State)
{
    // The press of a double click moves nothing: it selected a word.
    if (!(State & ssLeft) || (State & ssDouble) || FKeepOnMove || !FDocument.EnableSelection || !FStart || FDocument.DragElement
        || FDocument.SizingElement || ((State & ssTouch) && TouchMarkerTracking == tmNone))
        return;
    TElement* oldEnd = FEnd;
    const int32_t oldPos = EndPos;
    TElement* e = nullptr;
    int32_t pos = 0;
    if (FDocument.GetNearestElement(P, e, pos)) {
        SetEnd(e, pos);
    } else if (P.Y >= 0.9f * FDocument.InnerHeight) {
        SetEnd(static_cast<TElement*>(FDocument.Last()), 0);
    }
    if (FEnd != oldEnd || EndPos != oldPos)
        FDocument.NeedRepaint = true;
}

void TDocSelection::MouseUp(TPointF P, TShiftState Shift, bool Scrolled)
{
    if (TouchMarkerTracking != tmNone) {
        TouchMarkerTracking = tmNone;
        FDocument.NeedRepaint = true;
        return;
    }
    if (bool left; FDocument.TouchEnabled && !Scrolled && !(Shift & ssDouble) && !AtPoint(P, left))
        Clear();
}

} // namespace qb
