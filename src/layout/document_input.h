#pragma once

// What the document's mouse input works with: the shift state a view passes
// in, the mouse event that element handlers read, the cursor the view maps
// to its own, and the queue of element events waiting for dispatch.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/geometry.h"
#include "core/ustring.h"

namespace qb {

class TElement;

// Keys and buttons held during a mouse or wheel action (bits).
enum TShiftFlag : uint32_t {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6, // the second press of a double click
    ssTouch = 1u << 7,
};
using TShiftState = uint32_t;

// The pointer shapes the document asks for; the view maps them to its own.
enum class THtCursor : uint8_t {
    Default, // whatever the view shows by default
    Arrow,
    CrossHair,
    HandPoint,
    IBeam,
    Help,
    SizeWE,   // resizing horizontally
    SizeNS,   // resizing vertically
    SizeNWSE, // resizing both ways
};

// The mouse action being handled, as element event handlers see it.
struct THtMouseEvent {
    int32_t Button = 0; // 1 left, 2 middle, 3 right, 0 none
    int32_t PageX = 0, PageY = 0;     // document coordinates
    int32_t ClientX = 0, ClientY = 0; // viewport coordinates
    TElement* Target = nullptr;
    TShiftState Shift = 0;
    bool Stopped = false;
    void StopPropagation() { Stopped = true; }
};

// An element event waiting for dispatch.
struct THtQueuedEvent {
    TElement* Element;
    UString Name;
    TShiftState Shift;
    TElement* Target;
};

// The document's input state that no host sets: the hovered element, the
// element pressed, the offsets at the press, the event queue, the allowed
// host functions, the size or place a user is dragging to.
struct THtInputState {
    TElement* Hover = nullptr;
    TElement* Pressed = nullptr;
    // Counts elements going away (ForgetElement): a walk that calls host
    // handlers stops when one of them removed content.
    uint64_t Removals = 0;
    TPointF DownOffset;
    bool Scrolled = false; // the view scrolled more than 5 px between press and release
    std::vector<THtQueuedEvent> Queue;
    bool Dispatching = false;
    std::unordered_map<std::u16string, std::function<void(TElement&)>> HostFunctions;
    // Dragging and sizing: where the pointer started and the element's
    // own style text and size then.
    TPointF GrabPoint;
    UString GrabStyle;
    float GrabWidth = 0, GrabHeight = 0;
    float UserWidth = 0, UserHeight = 0;
    TPointF DragOrigin;     // the offsets the dragged element had
    bool DragRelative = false; // it is dragged as a relatively positioned element
    THtCursor LastCursor = THtCursor::Default;
};

} // namespace qb
