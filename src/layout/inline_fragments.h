#pragma once

// The boxes an inline element shows as: its own boxes (less its own
// margins) and those of its inline content, in its container's flow
// coordinates. TElement::FragmentsRect is their union.

#include <functional>

#include "core/geometry.h"

namespace qb {

class TElement;

void ForEachInlineFragment(const TElement& E, const std::function<void(const TRectF&)>& F);

} // namespace qb
