#pragma once

// Drawing, hit testing and measuring what an svg element holds. One walk
// serves all three: it follows the tree in user units through each
// element's transform, nested viewports, clip paths and `use` references.
// A `use` draws its target unless that very use is already being drawn
// further out (a reference cycle draws what it reached once and stops);
// references nest at most kMaxSvgUseDepth deep and a drawing visits at most
// kMaxSvgUseVisits elements through them, so a chain of uses that doubles
// at each step stays bounded. Elements nest at most kMaxSvgDepth deep.

#include <cstddef>

#include "core/geometry.h"
#include "graphics/matrix.h"

namespace qb {

class THtCanvas;
class TElement;
class TSVGElement;

constexpr int kMaxSvgUseDepth = 16;
constexpr size_t kMaxSvgUseVisits = 100000;
constexpr int kMaxSvgDepth = 256;

// Draws Svg's content into its content box Box (canvas coordinates), at
// the element's effective opacity.
void PaintSvgContent(THtCanvas& Canvas, TSVGElement& Svg, const TRectF& Box, float Opacity);

// The innermost element of Svg's drawing that P (the coordinates Box is
// in) falls on: a filled shape inside, a stroke on its outline, text in
// its box; the element hit inside a `use` counts as the use. None when
// nothing is hit.
TElement* SvgElementAt(TSVGElement& Svg, const TRectF& Box, TPointF P);

// The bounds of an element of an svg drawing in document coordinates
// (transformed, stroke not included); an empty rectangle for elements that
// draw nothing. The outermost svg gives its border box.
TRectF SvgDocumentBox(const TElement& E);

} // namespace qb
