// The panel's input: mouse presses, moves and releases with the click
// list, leaving, the wheel, the keyboard and gestures.

#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "layout/selection_chars.h"
#include "layout/text_element.h"
#include "view/html_panel.h"

namespace qb {

namespace {

TShiftState ButtonFlag(Qt::MouseButton B)
{
    switch (B) {
    case Qt::LeftButton: return ssLeft;
    case Qt::RightButton: return ssRight;
    case Qt::MiddleButton: return ssMiddle;
    default: return 0;
    }
}

// How long after a double click a press selects the paragraph.
constexpr int64_t kTripleClickMs = 500;
// The selection's end follows a finger from this far above it.
constexpr float kTouchSelectLift = 30;
// Pixels the keys and the selection's edge scrolling move by.
constexpr int32_t kKeyStep = 10;

} // namespace

TShiftState THtPanel::ShiftOf(Qt::KeyboardModifiers M, Qt::MouseButtons B) const
{
    TShiftState s = 0;
    if (M & Qt::ShiftModifier)
        s |= ssShift;
    if (M & Qt::AltModifier)
        s |= ssAlt;
    if (M & Qt::ControlModifier)
        s |= ssCtrl;
    if (B & Qt::LeftButton)
        s |= ssLeft;
    if (B & Qt::RightButton)
        s |= ssRight;
    if (B & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

// --- Mouse ---

void THtPanel::mousePressEvent(QMouseEvent* Event)
{
    DocumentEvent([&] { HandleMouseDown(*Event, false); });
}

void THtPanel::mouseDoubleClickEvent(QMouseEvent* Event)
{
    DocumentEvent([&] { HandleMouseDown(*Event, true); });
}

void THtPanel::mouseMoveEvent(QMouseEvent* Event)
{
    DocumentEvent([&] { HandleMouseMove(*Event); });
}

void THtPanel::mouseReleaseEvent(QMouseEvent* Event)
{
    // A page set by a click handler is built after the release.
    DocumentEvent([&] { HandleMouseUp(*Event); });
}

void THtPanel::HandleMouseDown(QMouseEvent& Event, bool Double)
{
    const QPointF p = Event.position();
    FDownPos = p;
    FLastPos = p;
    FHaveLastPos = true;
    FTouchScrolled = false;
    FPendingDouble = Double;
    FPressByTouch = Event.pointingDevice() && Event.pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
    if (!FActive || !FDoc || Event.button() != Qt::LeftButton)
        return;
    TShiftState shift = ShiftOf(Event.modifiers(), Event.buttons()) | ssLeft;
    if (Double)
        shift |= ssDouble;
    if (FPressByTouch)
        shift |= ssTouch;
    const bool triple = !Double && FDoubleClickValid && FDoubleClickTime.elapsed() < kTripleClickMs;
    UpdateLayout();
    // A finger put on the selection goes on selecting: its moves carry the
    // selection's end (HandleMouseMove).
    FTouchSelecting = FPressByTouch && !Double && FEnableSelection && OnSelection(p);
    FDoc->OnMouseDown(float(p.x()), float(p.y()), true, shift);
    TDocSelection& selection = FDoc->Selection();
    if (FEnableSelection && triple) {
        if (TElement* e = selection.StartElement(); e && e->IsText())
            selection.SelectPara(static_cast<TTextElement&>(*e));
        FDoubleClickValid = false;
    } else if (Double) {
        FDoubleClickTime.restart();
        FDoubleClickValid = true;
        if (FEnableSelection && selection.Empty())
            if (TElement* e = selection.StartElement(); e && e->IsText())
                selection.SelectWordAt(static_cast<TTextElement&>(*e), selection.StartPos);
    }
    viewport()->update();
}

void THtPanel::HandleMouseMove(QMouseEvent& Event)
{
    const QPointF p = Event.position();
    if (FHaveLastPos && p == FLastPos)
        return;
    const QPointF last = FHaveLastPos ? FLastPos : p;
    FLastPos = p;
    FHaveLastPos = true;
    const bool left = Event.buttons() & Qt::LeftButton;
    const bool dragging = FDoc && (FDoc->DragElement || FDoc->SizingElement);
    if (FTouchSelecting && left && FDoc) {
        // The end follows the point above the finger, which would hide it.
        TElement* e = nullptr;
        int32_t pos = 0;
        const TPointF d = FDoc->ViewportToDocument(TPointF{float(p.x()), float(p.y()) - kTouchSelectLift});
        if (FDoc->GetNearestElement(d, e, pos) && e) {
                    FDoc->Selection().SetEnd(e, pos);
            viewport()->update();
        }
        return;
    }
    if (FScrollLocked)
        return;
    // Dragging the page moves it like a finger would.
    if (FTouchScroll && left && !dragging) {
        int32_t dx = FScrollingDirections & hsdHorizontal ? int32_t(std::lround(last.x() - p.x())) : 0;
        int32_t dy = FScrollingDirections & hsdVertical ? int32_t(std::lround(last.y() - p.y())) : 0;
        if (dx || dy) {
            Scroll(dx, dy);
            FTouchScrolled = true;
        }
        return;
    }
    if (!FActive || !FDoc)
        return;
    if (FGestureRunning && !FDoc->SizingElement)
        return;
    TShiftState shift = ShiftOf(Event.modifiers(), Event.buttons());
    // A finger's moves select only while it drags a handle.
    if (FPressByTouch && left)
        shift |= ssTouch;
    if (viewport()->rect().contains(p.toPoint())) {
        UpdateLayout();
        FDoc->OnMouseMove(float(p.x()), float(p.y()), shift);
        UpdateHint();
    }
    // The document asks for a paint itself when hover or the selection
    // changed what shows.
    // Selecting past the edge scrolls the page along.
    if (FEnableSelection && left) {
        if (p.y() >= InnerHeight())
            Scroll(0, kKeyStep);
        else if (p.y() < 0)
            Scroll(0, -kKeyStep);
    }
}

void THtPanel::HandleMouseUp(QMouseEvent& Event)
{
    const QPointF p = Event.position();
    const bool double_ = FPendingDouble;
    FPendingDouble = false;
    if (FActive && !FTouchScrolled && FDoc) {
        const bool dragging = FDoc->DragElement || FDoc->SizingElement;
        // A long tap, a pan or a pinch made its own use of the touch.
        if (dragging || FLastGesture == gsNone) {
            TShiftState shift = ShiftOf(Event.modifiers(), Event.buttons()) | ButtonFlag(Event.button());
            if (double_)
                shift |= ssDouble;
            UpdateLayout();
            FDoc->OnMouseDown(float(p.x()), float(p.y()), false, shift);
        } else {
            FDoc->Selection().TouchMarkerTracking = TDocSelection::tmNone;
        }
    }
    FTouchSelecting = false;
    FTouchScrolled = false;
    FLastGesture = gsNone;
    DrainClicks();
    viewport()->update();
}

void THtPanel::DrainClicks()
{
    // First clicked first. A handler may build a new document (BuildDocument
    // empties the list): what remains then belongs to the old page.
    while (!FClicks.empty()) {
        TClick click = FClicks.front();
        FClicks.erase(FClicks.begin());
        const uint64_t builds = FBuilds;
        if (click.Button == 1 && click.Element->TagId() == THtTagId::A && OnUrlClick)
            OnUrlClick(*this, *click.Element);
        if (builds != FBuilds)
            return;
        if (click.Button == 1 && OnElementClick)
            OnElementClick(*this, *click.Element);
        if (builds != FBuilds)
            return;
        if (OnElementClickEx)
            OnElementClickEx(*this, *click.Element, click.Button, click.Shift);
        if (builds != FBuilds)
            return;
    }
}

void THtPanel::leaveEvent(QEvent* Event)
{
    QAbstractScrollArea::leaveEvent(Event);
    FHaveLastPos = false;
    DocumentEvent([&] {
        // Far outside every element: every hover ends.
        if (FDoc)
            FDoc->OnMouseMove(-10000, -10000, 0);
        HideHint();
    });
}

// --- Wheel ---

void THtPanel::wheelEvent(QWheelEvent* Event)
{
    DocumentEvent([&] { HandleWheel(*Event); });
    Event->accept();
}

void THtPanel::HandleWheel(QWheelEvent& Event)
{
    const QPoint delta = Event.angleDelta();
    if ((Event.modifiers() & Qt::ControlModifier) && FAllowScaling) {
        // A twentieth of the zoom per notch, never below the smallest.
        int32_t notches = delta.y() / 120;
        if (notches == 0 && delta.y() != 0)
            notches = delta.y() > 0 ? 1 : -1;
        float zoom = FContentScale;
        for (int32_t i = 0; i < std::abs(notches); ++i)
            zoom += (notches > 0 ? 1 : -1) * zoom / 20;
        if (notches < 0)
            zoom = std::max(zoom, std::min(kMinContentScale, FContentScale));
        SetContentScale(zoom);
        return;
    }
    if (!FDoc || FDoc->DragElement || FDoc->SizingElement)
        return;
    UpdateLayout();
    const QPointF p = Event.position();
    TShiftState shift = ShiftOf(Event.modifiers(), Event.buttons());
    // A scrolling element under the pointer takes the wheel first; the page
    // scrolls when none can move.
    int32_t d = delta.y() != 0 ? delta.y() : delta.x();
    if (FDoc->OnMouseWheel(shift | (delta.y() == 0 ? TShiftState(ssShift) : 0u), d / 3, TPointF{float(p.x()), float(p.y())})) {
        viewport()->update();
        return;
    }
    Scroll(-delta.x() / 3, -delta.y() / 3);
}

// --- Keyboard ---

void THtPanel::keyPressEvent(QKeyEvent* Event)
{
    bool handled = true;
    DocumentEvent([&] { handled = HandleKey(*Event); });
    if (handled)
        Event->accept();
    else
        QAbstractScrollArea::keyPressEvent(Event);
}

bool THtPanel::HandleKey(QKeyEvent& Event)
{
    const Qt::KeyboardModifiers m = Event.modifiers();
    const bool ctrl = m & Qt::ControlModifier;
    switch (Event.key()) {
    case Qt::Key_PageUp: PageUp(); return true;
    case Qt::Key_PageDown: PageDown(); return true;
    case Qt::Key_Up: ScrollY(-kKeyStep); return true;
    case Qt::Key_Down: ScrollY(kKeyStep); return true;
    case Qt::Key_Left: ScrollX(-kKeyStep); return true;
    case Qt::Key_Right: ScrollX(kKeyStep); return true;
    case Qt::Key_Home:
        if (!ctrl)
            return false;
        Scroll(0, -FOffsetY);
        return true;
    case Qt::Key_End:
        if (!ctrl)
            return false;
        Scroll(0, 1 << 30);
        return true;
    case Qt::Key_Insert:
    case Qt::Key_C:
        if (!ctrl || (m & Qt::AltModifier))
            return false;
        CopySelectiontoClipboard();
        return true;
    default: return false;
    }
}

// --- Gestures ---

bool THtPanel::viewportEvent(QEvent* Event)
{
    if (Event->type() == QEvent::Gesture) {
        DocumentEvent([&] { HandleGesture(static_cast<QGestureEvent&>(*Event)); });
        return true;
    }
    return QAbstractScrollArea::viewportEvent(Event);
}

void THtPanel::SelectWordAtViewport(QPointF P)
{
    if (!FDoc)
        return;
    UpdateLayout();
    TElement* e = nullptr;
    int32_t pos = 0;
    TPointF d = FDoc->ViewportToDocument(TPointF{float(P.x()), float(P.y())});
    if (FDoc->GetNearestElement(d, e, pos) && e && e->IsText())
        FDoc->Selection().SelectWordAt(static_cast<TTextElement&>(*e), pos);
    viewport()->update();
}

bool THtPanel::OnSelection(QPointF P)
{
    TDocSelection& s = FDoc->Selection();
    TElement* e = nullptr;
    int32_t pos = 0;
    if (s.Empty() || !FDoc->GetNearestElement(FDoc->ViewportToDocument(TPointF{float(P.x()), float(P.y())}), e, pos) || !e)
        return false;
    // Compared as flat positions, which order carets across elements.
    const int32_t at = AbsoluteLinePosition(*e) + (e->IsText() ? VisibleCharIndex(static_cast<TTextElement&>(*e), pos) : pos);
    return at >= s.AbsoluteStart() && at <= s.AbsoluteEnd();
}

bool THtPanel::HandleGesture(QGestureEvent& Event)
{
    const bool dragging = FDoc && (FDoc->DragElement || FDoc->SizingElement);
    if (auto* tap = static_cast<QTapAndHoldGesture*>(Event.gesture(Qt::TapAndHoldGesture))) {
        // A mouse held still is no long tap: it may be starting a drag.
        if (tap->state() == Qt::GestureFinished && !dragging && FEnableSelection && FPressByTouch && FDoc
            && FDoc->Selection().TouchMarkerTracking == TDocSelection::tmNone) {
            FLastGesture = gsLongTap;
            SelectWordAtViewport(viewport()->mapFromGlobal(tap->position()));
            // The finger now drags the word's end.
            FDoc->Selection().TouchMarkerTracking = TDocSelection::tmRight;
        }
        Event.accept(tap);
    }
    if (auto* pinch = static_cast<QPinchGesture*>(Event.gesture(Qt::PinchGesture))) {
        if (pinch->state() == Qt::GestureStarted) {
            FGestureRunning = true;
            FScrollLocked = true;
            FPinchStartZoom = FContentScale;
        }
        if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
            SetContentScale(std::max(kMinContentScale, FPinchStartZoom * float(pinch->totalScaleFactor())));
        if (pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled) {
            FGestureRunning = false;
            FScrollLocked = false;
            FLastGesture = gsPinch;
            UpdateLayout(FAdaptiveZoom);
            viewport()->update();
        }
        Event.accept(pinch);
    }
    if (auto* pan = static_cast<QPanGesture*>(Event.gesture(Qt::PanGesture))) {
        if (!FScrollLocked && !dragging) {
            QPointF d = pan->delta();
            int32_t dx = FScrollingDirections & hsdHorizontal ? int32_t(std::lround(-d.x())) : 0;
            int32_t dy = FScrollingDirections & hsdVertical ? int32_t(std::lround(-d.y())) : 0;
            Scroll(dx, dy);
            FLastGesture = gsPan;
        }
        Event.accept(pan);
    }
    return true;
}

} // namespace qb
