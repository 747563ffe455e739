#pragma once

// The rounded corners of a box: a horizontal and a vertical radius per
// corner, in pixels, resolved from `border-*-radius` for one border box, and
// the outline they give (for backgrounds, borders, clips and hit tests).

#include <memory>

#include "core/geometry.h"

namespace qb {

class TBaseElementStyle;
class THtCanvasKind;
class THtPath;

enum TCorner : int32_t { crTopLeft, crTopRight, crBottomRight, crBottomLeft };

struct TCornerRadii {
    // X the horizontal, Y the vertical radius, by TCorner.
    TPointF R[4] = {};

    bool Empty() const;
    // Every corner has the same radii (RoundRect can draw it).
    bool Uniform() const;
    // The radii of the edge Top, Right, Bottom, Left pixels inside this one
    // (the padding box inside the borders): each shrinks by the widths of
    // the sides it meets, down to 0 (a square inner corner).
    TCornerRadii Inset(float Top, float Right, float Bottom, float Left) const;
    // Scales every radius down by one factor where the radii of two corners
    // on a side of the box W x H would overlap.
    void FitInto(float W, float H);
};

// The radii of S's corners for a border box W x H: lengths, percentages of
// the width (horizontal) and the height (vertical), scaled to fit.
TCornerRadii ResolveCornerRadii(const TBaseElementStyle& S, float W, float H);

// Adds R with rounded corners to Path as one closed figure, clockwise from
// the end of the top-left corner; a rectangle when the radii are empty.
void AddRoundedRect(THtPath& Path, const TRectF& R, const TCornerRadii& Radii);
// A new path of Kind holding that figure.
std::unique_ptr<THtPath> RoundedRectPath(const THtCanvasKind& Kind, const TRectF& R, const TCornerRadii& Radii);

// Whether P lies inside R with its corners rounded (points cut off by a
// corner's ellipse are outside). R's right and bottom edges are outside.
bool RoundedRectContains(const TRectF& R, const TCornerRadii& Radii, TPointF P);

} // namespace qb
