#pragma once

// The border box of an element relative to the document's top-left, as box
// dumps (quillboard boxes) and layout tests read it: a block's border
// rectangle; for an inline element the union of its line fragments (its own
// boxes and those of its inline content) without its own left and right
// margins; an empty rectangle for an element that generates no box (hidden
// kinds of node, display: none and everything inside it).

#include "core/geometry.h"

namespace qb {

class TElement;

TRectF DocumentBorderBox(TElement* E);

} // namespace qb
