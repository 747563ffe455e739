// The document's mouse input: hover (enter and leave along the ancestor
// chain, :hover), presses and releases (:active, mousedown, mouseup, click),
// the cursor, and the wheel over scrollable elements.

#include <cmath>

#include "css/element_style.h"
#include "layout/document.h"
#include "layout/frame_rules.h"
#include "layout/overflow_data.h"

namespace qb {

namespace {

// Whether Inner is Outer or inside it.
bool Contains(const TElement* Outer, const TElement* Inner)
{
    for (; Inner; Inner = Inner->ElementParent())
        if (Inner == Outer)
            return true;
    return false;
}

bool HasPseudo(const TElement& E, TCSSPseudoClass PC)
{
    return E.Style() && (E.Style()->CurrentPC() & PseudoBit(PC));
}

bool IsLink(const TElement& E)
{
    return E.TagId() == THtTagId::A && E.HasAttribute(u"href");
}

THtCursor MapCursor(TCSSCursor C)
{
    switch (C) {
    case ecCrossHair:
        return THtCursor::CrossHair;
    case ecDefault:
        return THtCursor::Arrow;
    case ecPointer:
        return THtCursor::HandPoint;
    case ecText:
        return THtCursor::IBeam;
    case ecHelp:
        return THtCursor::Help;
    default:
        return THtCursor::Default;
    }
}

int32_t Round(float V)
{
    return int32_t(std::lround(V));
}

// Lines a wheel notch (120) scrolls, and the pixels of a line.
constexpr int32_t kWheelLines = 3;
constexpr int32_t kWheelLinePixels = 16;

} // namespace

TPointF THtDocument::SetEventPoint(float X, float Y, TShiftState Shift)
{
    TPointF p = ViewportToDocument(TPointF{X, Y});
    Event.ClientX = Round(X);
    Event.ClientY = Round(Y);
    Event.PageX = Round(p.X);
    Event.PageY = Round(p.Y);
    Event.Shift = Shift;
    return p;
}

void THtDocument::OnMouseDown(float X, float Y, bool Down, TShiftState Shift)
{
    TPointF p = SetEventPoint(X, Y, Shift);
    if (Down) {
        FInput.DownOffset = TPointF{DocOffsetX, DocOffsetY};
        FInput.Scrolled = false;
    } else {
        FInput.Scrolled = std::fabs(DocOffsetX - FInput.DownOffset.X) > 5 || std::fabs(DocOffsetY - FInput.DownOffset.Y) > 5;
    }
    ForwardMouseToFrame(*this, p, true, Down, Shift);
    // A left press without Shift clears the selection and starts a new one
    // at the nearest caret (selection.h).
    // A press on a touch handle only starts dragging it; a release ends
    // that or, on a touch page, may clear the selection.
    if (Down && LineBlocks.Count() > 0 && FSelection->MouseDown(p, Shift))
        return;
    if (!Down && LineBlocks.Count() > 0)
        FSelection->MouseUp(p, Shift, FInput.Scrolled);

    bool handled = false;
    if (!Down) {
        if (DragElement) {
            handled = DragElement->HasFlag(efDragMoved);
            EndDrag(p);
        }
        if (SizingElement) {
            // The release ends the resize; it clicks nothing.
            handled = true;
            EndSizing();
            NeedRepaint = true;
        }
    }

    if (Down) {
        OnMouseMove(X, Y, Shift);
        FInput.Pressed = FInput.Hover;
        if (FInput.Pressed) {
            if ((Shift & ssLeft) && EnableResize && !DragElement)
                BeginSizing(FInput.Pressed, p);
            Event.Target = FInput.Pressed;
            ElementMouseDown(*FInput.Pressed);
            // Form controls act on the press (a check box toggles, a label
            // passes it to its control).
            if (Shift & ssLeft)
                for (TElement* e = FInput.Pressed; e && e != this && !e->DoMouseDown(true); e = e->ElementParent()) {
                }
        }
    } else if (TElement* pressed = FInput.Pressed) {
        FInput.Pressed = nullptr;
        Event.Target = pressed;
        // A click goes to those of the pressed elements that also hold the
        // release point: a press dragged off a link and released elsewhere
        // cancels its click.
        ElementMouseUp(handled ? nullptr : ElementAtPoint(p));
    }
    DispatchEvents();
    ApplyInputState();
}

void THtDocument::ElementMouseDown(TElement& Target)
{
    for (TElement* e = &Target; e; e = e->ElementParent()) {
        SetPseudo(*e, pcActive, true);
        QueueEvent(*e, u"mousedown", Event.Shift);
    }
}

void THtDocument::ElementMouseUp(TElement* Hit)
{
    for (TElement* e = Event.Target; e; e = e->ElementParent()) {
        if (!HasPseudo(*e, pcActive))
            continue;
        QueueEvent(*e, u"mouseup", Event.Shift);
        if (Contains(e, Hit)) {
            QueueEvent(*e, u"click", Event.Shift);
            if (Event.Shift & ssDouble)
                QueueEvent(*e, u"dblclick", Event.Shift);
        }
        SetPseudo(*e, pcActive, false);
    }
}

void THtDocument::OnMouseMove(float X, float Y, TShiftState State)
{
    // Nothing is under the pointer before the first layout.
    if (LineBlocks.Count() == 0)
        return;
    try {
        ApplyInputState();
        TPointF p = SetEventPoint(X, Y, State);
        ForwardMouseToFrame(*this, p, false, false, State);
        if (!(State & ssLeft)) {
            // The release was missed (outside the view): end as a release would.
            if (DragElement)
                EndDrag(p);
            if (SizingElement)
                EndSizing();
        }
        Cursor = X < 0 || Y < 0 ? THtCursor::Arrow : DefaultCursor;
        if (DragElement) {
            MoveDrag(p);
        } else if (SizingElement) {
            MoveSizing(p);
            Cursor = SizingCursor();
        } else {
            TElement* hit = ElementAtPoint(p);
            Event.Target = hit;
            if (!UpdateHover(hit))
                hit = FInput.Hover; // a handler removed content, Hit perhaps
            for (TElement* e = hit; e; e = e->ElementParent())
                if (e->Style() && e->Style()->Cursor() != ecAuto) {
                    Cursor = MapCursor(e->Style()->Cursor());
                    break;
                }
            if (EnableResize)
                if (THtCursor c = ResizeCursorAt(hit, p); c != THtCursor::Default)
                    Cursor = c;
            // With the left button held the selection's end follows the
            // nearest character.
            FSelection->MouseMove(p, State);
        }
        DispatchEvents();
        ApplyInputState();
        if (Cursor != FInput.LastCursor) {
            FInput.LastCursor = Cursor;
            if (OnCursorChange)
                OnCursorChange(Cursor);
        }
    } catch (...) {
        // A handler's failure must not take the view's event loop down.
    }
}

bool THtDocument::UpdateHover(TElement* Hit)
{
    // The enter and leave handlers are the host's: one may remove content,
    // the element being walked or Hit included. Then the walk stops where it
    // is (ForgetElement has moved the hover off what went away) and the next
    // move hovers afresh.
    const uint64_t removals = FInput.Removals;
    TElement* old = FInput.Hover;
    if (old != Hit) {
        // The old element and its ancestors up to the first that holds the
        // new one are left.
        for (TElement* e = old; e && !Contains(e, Hit);) {
            TElement* parent = e->ElementParent();
            SetHovered(*e, false);
            if (FInput.Removals != removals)
                return false;
            e = parent;
        }
        FInput.Hover = Hit;
    }
    for (TElement* e = Hit; e; e = e->ElementParent()) {
        QueueEvent(*e, u"mousemove", Event.Shift);
        if (!HasPseudo(*e, pcHover)) {
            SetHovered(*e, true);
            if (FInput.Removals != removals)
                return false;
        }
    }
    return true;
}

void THtDocument::SetHovered(TElement& E, bool In)
{
    SetPseudo(E, pcHover, In);
    // Queued before the host's handlers run: one that removes E clears the
    // entry, and E is not touched after a handler removed content.
    QueueEvent(E, In ? u"mouseover" : u"mouseout", Event.Shift);
    const uint64_t removals = FInput.Removals;
    if (IsLink(E))
        if (const auto& onURL = In ? OnURLEnter : OnURLExit)
            onURL(E);
    if (FInput.Removals == removals)
        if (const auto& onElement = In ? OnElementEnter : OnElementExit)
            onElement(E);
}

void THtDocument::SetPseudo(TElement& E, TCSSPseudoClass PC, bool Add)
{
    // The document's flag: a paint before the end of the mouse event
    // honours it too.
    if (Cascade.SetPseudoClass(&E, PC, Add))
        StylesChanged = true;
}

void THtDocument::ApplyInputState()
{
    // Only the elements whose state changed (and what depends on them) are
    // restyled; a new layout only when a restyled value moves boxes (or
    // layout was pending anyway).
    const bool restyle = StylesChanged;
    if (restyle && CalcStyles())
        NeedRecalc = true;
    if (NeedRecalc && LineBlocks.Count() > 0) {
        ++InputLayouts;
        Recalc();
    }
    if (restyle)
        NeedRepaint = true;
    if (NeedRepaint)
        Repaint();
}

bool THtDocument::OnMouseWheel(TShiftState Shift, int32_t WheelDelta, TPointF MousePos)
{
    if (LineBlocks.Count() == 0 || WheelDelta == 0)
        return false;
    TPointF p = ViewportToDocument(MousePos);
    Event.Shift = Shift;
    TElement* hit = ElementAtPoint(p);
    Event.Target = hit;
    int32_t step = int32_t(-int64_t(WheelDelta) * kWheelLines * kWheelLinePixels / 120);
    bool moved = false;
    // The innermost element that can still scroll that way takes the wheel.
    for (TElement* e = hit; e && !moved; e = e->ElementParent()) {
        TOverflowData* o = e->OverflowData.get();
        if (!o)
            continue;
        bool horizontal = (Shift & ssShift) != 0;
        TScrollAxis& axis = horizontal ? o->H : o->V;
        int32_t target = std::clamp(axis.Offset + step, 0, axis.Range());
        if (target == axis.Offset)
            continue;
        if (horizontal)
            o->SetHOffset(target);
        else
            o->SetVOffset(target);
        moved = true;
        // As when its bar moves.
        e->RunImmediateEvent(u"scroll");
    }
    if (moved)
        NeedRepaint = true;
    DispatchEvents();
    return moved;
}

void THtDocument::ForgetElement(TElement* E)
{
    ++FInput.Removals;
    // The nearest ancestor of E that stays.
    auto survivor = [E]() {
        TElement* p = E->ElementParent();
        while (p && p->HasFlag(efDestroying))
            p = p->ElementParent();
        return p;
    };
    FSelection->Forget(E);
    if (Contains(E, FInput.Hover))
        FInput.Hover = survivor();
    if (Contains(E, FInput.Pressed))
        FInput.Pressed = survivor();
    if (Contains(E, Event.Target))
        Event.Target = nullptr;
    if (Contains(E, DragElement))
        DragElement = nullptr;
    if (Contains(E, SizingElement))
        SizingElement = nullptr;
    for (THtQueuedEvent& q : FInput.Queue) {
        if (Contains(E, q.Element))
            q.Element = nullptr;
        if (Contains(E, q.Target))
            q.Target = nullptr;
    }
}

} // namespace qb
