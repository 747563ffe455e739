#pragma once

// An element's `transform` as the matrix painting applies around its box
// and hit testing inverts. The functions apply right to left about the
// transform origin (`transform-origin`, the border box's centre by
// default): translate, translateX, translateY, translate3d (x and y),
// translateZ (nothing), rotate (an optional centre after the angle),
// rotateX (the box seen tilted: its height times the cosine), skew, scale,
// scaleX, scaleY and matrix(a, b, c, d, e, f). Percentages of translations
// and of the origin refer to the border box. A transform that flattens the
// box, or scales it past 100000 times or moves it past 10^7 px, shows
// nothing.

#include "core/geometry.h"
#include "graphics/matrix.h"

namespace qb {

class TElement;

enum TTransformResult : uint8_t {
    trNone,      // no transform, or one that changes nothing
    trMatrix,    // M holds the transform
    trInvisible, // the transform flattens the box (a zero scale): nothing shows
};

// The transform of E whose border box lies at R (in the coordinates it
// paints in). Elements that are not transformable (non-replaced inline
// boxes) have none; running transitions of the transform take part.
TTransformResult ElementTransform(const TElement& E, const TRectF& R, THtMatrixData& M);

// The inverse of M; false when M cannot be inverted.
bool InvertMatrix(const THtMatrixData& M, THtMatrixData& Inverse);

} // namespace qb
