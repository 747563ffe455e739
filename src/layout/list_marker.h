#pragma once

// The marker of a list item: a bullet or a number that sits outside the
// item's content, left of its first line (right of it for right-to-left
// text), and takes no room in the layout. Painting draws it from here.

#include <cstdint>

#include "core/geometry.h"
#include "core/ustring.h"

namespace qb {

class TElement;

enum TListMarkerKind { lmkNone, lmkCircle, lmkDisc, lmkSquare, lmkText };

struct TListMarker {
    TListMarkerKind Kind = lmkNone;
    UString Text; // a number or letter and "." for lmkText
    // Where it goes, in the item's content coordinates (its own flow's).
    TRectF Rect;
    float Baseline = 0; // lmkText: the baseline of the item's first text line
};

// The number of a list item: its list's `start` attribute (default 1) plus
// the count of the list items before it among its siblings.
int32_t ListItemNumber(const TElement& Item);
// The marker of a laid-out list item; false (lmkNone) for another element or
// the list style none.
bool GetListMarker(const TElement& Item, TListMarker& Marker);

} // namespace qb
