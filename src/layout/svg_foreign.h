#pragma once

// foreignObject: the HTML inside it, laid out as a page of its own for the
// element's x, y, width and height (user units of the drawing) and painted
// into that rectangle, clipped to it. The page is made from the element's
// markup on first paint and made again when that markup changes; it has
// its owner's canvas kind and default font but not its style sheets.

#include "graphics/canvas_types.h"
#include "layout/svg_element.h"

namespace qb {

class THtCanvas;

// The rectangle a foreignObject takes in its drawing's user units (empty
// when it has no width or height).
TRectF ForeignObjectRect(const TSVGBaseElement& E, const TSvgViewport& VP);

// Paints E's content into its rectangle on Canvas, whose matrix maps the
// drawing's user units; nothing when the rectangle is empty.
void PaintForeignObject(TSVGBaseElement& E, THtCanvas& Canvas, const TSvgViewport& VP);

} // namespace qb
