#pragma once

// Painting backgrounds: the colour under the box's rounded corners, then the
// background image (a decoded data: picture, or one the image cache loaded)
// or gradient, sized, positioned and repeated in the box background-origin
// names (the viewport for a fixed attachment), clipped to the rounded
// border box.

#include "core/geometry.h"

namespace qb {

class TElement;
class THtCanvas;
class THtDocument;

// Paints E's background (E has a style) at Opacity. Box is E's border box
// in canvas coordinates, or for the page's background (Page) the whole page,
// which is then also what position and size refer to. Visible bounds what
// is drawn: repeated tiles outside it are left out.
void PaintBackground(THtCanvas& Canvas, THtDocument& Doc, TElement& E, const TRectF& Box, float Opacity,
    const TRectF& Visible, bool Page = false);

// Whether E's style gives a background that shows: a colour that is not
// transparent, an image or a gradient.
bool HasVisibleBackground(TElement& E);

} // namespace qb
