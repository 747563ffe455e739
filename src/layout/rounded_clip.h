#pragma once

// The rounded corners of overflow clips (TPaintOrder::Rounded), for
// painting and hit testing.

#include "core/geometry.h"

namespace qb {

class TElement;
class THtCanvas;
class THtImage;
struct TPaintOrder;

// Narrows Canvas's clip by each rounded padding box clip Clip lies in (its
// rectangle is the caller's).
void IntersectRoundedClips(THtCanvas& Canvas, const TPaintOrder& Order, int32_t Clip);
// Whether P lies inside each rounded padding box clip Clip lies in.
bool RoundedClipsHold(const TPaintOrder& Order, int32_t Clip, TPointF P);

// Draws a replaced element's picture into its content box Content, its
// corners rounded by E's radii (for the border box Box) inset to the
// content edge.
void DrawRoundedPicture(THtCanvas& Canvas, TElement& E, THtImage& Picture, const TRectF& Box, const TRectF& Content,
    float Opacity);

} // namespace qb
