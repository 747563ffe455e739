#pragma once

// The boxes an inline element shows as: its own boxes (less its own
// margins) and those of its inline content, in its container's flow
// coordinates. TElement::FragmentsRect is their union.

#include <functional>
#include <vector>

#include "core/geometry.h"

namespace qb {

class TElement;

void ForEachInlineFragment(const TElement& E, const std::function<void(const TRectF&)>& F);

// An inline element on one line: the span from its first to its last
// fragment there, as tall as they are (so the gaps between its words and a
// picture of no height count); First: the line holds the element's first
// box (its start edge), Last: its last box (its end edge).
struct TInlineLine {
    TRectF R;
    bool First = false, Last = false;
};

// The lines of E top to bottom, in its container's flow coordinates.
std::vector<TInlineLine> InlineLines(const TElement& E);

} // namespace qb
