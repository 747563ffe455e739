#pragma once

// Painting the four sides of a border. Each side is its own polygon
// between the box's outer edge and its inner edge (the box less the side
// widths): where two sides of different colours or styles meet, the corner
// is split along the diagonal from the outer to the inner corner (mitred);
// where they are alike, the top or bottom side takes the corner square, so
// nothing is painted twice. Styles:
// - solid: the polygon filled;
// - double: two bands of a third of the width each, the outer and the inner;
// - inset, outset: the top and left sides shaded (inset) or lit (outset),
//   the bottom and right the other way; groove and ridge: two halves, the
//   outer like inset (groove) or outset (ridge) and the inner the opposite.
//   A lit side has the colour itself, a shaded side the colour at two
//   thirds; a colour too dark to shade lights its lit sides instead;
// - dashed: dashes three widths long with gaps of two, dotted: round dots
//   a width across with gaps of one, spread evenly so that both ends of the
//   side start with one; clipped to the side's polygon;
// - none, hidden: nothing.

#include <cstdint>

#include "core/geometry.h"
#include "css/css_enums.h"
#include "graphics/canvas_types.h"

namespace qb {

class THtCanvas;
struct TCornerRadii;

// The sides in the order top, right, bottom, left (TBoxSide).
struct TBorderSides {
    float Width[4] = {0, 0, 0, 0};
    TLineStyle Style[4] = {lsNone, lsNone, lsNone, lsNone};
    TAlphaColor Colour[4] = {0, 0, 0, 0};
};

// Shared by the straight and the rounded painters: R less Fraction of each
// side's width; the corner of the box
// where Side starts (End: where it ends), going clockwise, numbered 0 top
// left, 1 top right, 2 bottom right, 3 bottom left; that corner of R; and
// whether a side paints anything (a width, a style other than none and
// hidden, a colour not transparent).
TRectF InsetBySides(const TRectF& R, const TBorderSides& S, float Fraction);
int32_t CornerOf(int32_t Side, bool End);
TPointF CornerPoint(const TRectF& R, int32_t Corner);
bool SideDrawn(const TBorderSides& S, int32_t Side);

// The colour a side of an inset, outset, groove or ridge border shows in
// (Outer: the outer half of a groove or ridge); other styles keep Colour.
TAlphaColor BorderShade(TLineStyle Style, int32_t Side, bool Outer, TAlphaColor Colour);

// Paints the sides inside the border box R. Sides of no width, no colour
// or style none or hidden are left out.
void PaintBorderSides(THtCanvas& Canvas, const TRectF& R, const TBorderSides& Sides);

// The same with rounded corners, Radii the border box's (fitted): each band
// lies between the rounded outline and the one inside it (the radii less
// the widths), and each side is clipped to its part of the box, split at a
// corner along the line from the box's corner through the inner corner.
// Sides all solid or all double in one colour fill their bands whole;
// dashed and dotted sides stroke the outline along their middle.
void PaintRoundedBorderSides(THtCanvas& Canvas, const TRectF& R, const TBorderSides& Sides, const TCornerRadii& Radii);

} // namespace qb
