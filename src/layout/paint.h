#pragma once

// Painting a laid-out document onto a canvas, in the order paint_order.h
// gives. Elements paint in layers:
// each has a layer value (z-index x 2 for a positioned element that gives a
// non-zero z-index, 1 for other positioned and for floated elements, else
// its parent's), the canvas background (the root's and the body's
// background) first, then the layers in ascending order, each in document
// order. An element paints its box shadow-free background, its borders (or
// a collapsed table cell's resolved edges), its list marker and, for text,
// its runs with their decorations. Overflow other than visible clips the
// descendants to the padding box; opacity multiplies down the tree.

#include "core/geometry.h"

namespace qb {

class THtCanvas;
class THtDocument;
class THtLineBlock;

// Paints Doc (laid out) with document coordinates at the canvas origin.
// PageRect is the area the page's background covers (the whole picture);
// text wholly above or below it is not drawn.
void PaintDocument(THtDocument& Doc, THtCanvas& Canvas, const TRectF& PageRect);
// Paints the text of B's line once more, as PaintDocument did (the touch
// magnifier draws it enlarged).
void RepaintLine(THtDocument& Doc, THtCanvas& Canvas, const THtLineBlock& B);

} // namespace qb
