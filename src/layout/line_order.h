#pragma once

// Two steps of placing a line's boxes: tab stops, and the visual order of
// boxes of mixed writing directions.

#include "css/element_style.h"
#include "layout/line_block.h"

namespace qb {

// Where a tab at X moves the pen: the first of the style's `tab-stops`
// beyond X (a right stop less the width of the text that follows up to the
// next tab, a centre stop less half of it, never before X), past the last
// stop the next multiple of `tab-interval`, else of eight spaces.
float NextTabStop(const TBaseElementStyle& S, float X, float Following, float SpaceWidth);

// Puts the in-flow boxes First..Last, laid out left to right from their
// first box's Left, in visual order: right-to-left runs (and, in a
// right-to-left paragraph, the whole line with its left-to-right runs kept
// in order) are reversed. Neutral boxes between two boxes of one direction
// take it, others the paragraph's; numbers after right-to-left text stay in
// their own order inside it.
void ReorderBidi(THtLineBlock* First, THtLineBlock* Last, bool RTLParagraph);

} // namespace qb
