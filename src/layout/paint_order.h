#pragma once

// The order in which a laid-out page paints, shared by painting and hit
// testing: every element and text that has a box, with the clip its
// overflowing ancestors give it, its effective opacity and how far scrolled
// ancestors moved it, sorted so that what paints later lies on top.
//
// Elements paint in layers: each has a layer value (z-index x 2 for a
// positioned element that gives a non-zero z-index, 1 for other positioned,
// floated, transformed and translucent elements, else its parent's), the layers in ascending
// order, each in document order. A stacking context's content paints with
// its box, before what follows the context in its parent's layer.

#include <cstdint>
#include <utility>
#include <vector>

#include "core/geometry.h"
#include "graphics/matrix.h"
#include "layout/corner_radii.h"

namespace qb {

class TElement;
class THtDocument;

// A (layer, document order) step for each stacking context the item is
// inside and one for itself; items sort as these sequences do.
using TPaintKey = std::vector<std::pair<int32_t, int32_t>>;

struct TPaintItem {
    TElement* E;
    TPaintKey Key;
    int32_t Clip;      // an index into TPaintOrder::Clips, -1 for none
    float Opacity;     // the product of the opacities down the tree, up to the nearest layer
    TPointF Scroll;    // how far scrolled ancestors moved the item
    int32_t Group = -1; // the innermost group the item is in (its own when it starts one)
};

// An element that paints with its descendants as one: transformed (the
// canvas's matrix takes the transform around them) and/or an opacity group
// (a layer composited at its opacity, when it has content that could
// overlap). A group is a stacking context, so its items follow each other
// in the order, its element's first.
//
// Coordinates: the items of a transformed group, their clips included, are
// in the group's own coordinates, which Matrix maps to the enclosing
// group's; OuterClip, the clip around the group, is in the enclosing
// group's. An untransformed group shares its enclosing group's coordinates
// and its items keep their clips.
struct TPaintGroup {
    TElement* E;
    int32_t Parent;    // the enclosing group, -1 for none
    bool Transformed;
    THtMatrixData Matrix;
    int32_t OuterClip; // transformed groups
    float LayerOpacity; // below 1: the group composites at it
};

// The rounded padding box of an element that clips on both axes, inside
// the rounded clip Outer (-1: none).
struct TRoundedClip {
    TRectF Box;
    TCornerRadii Radii;
    int32_t Outer;
};

struct TPaintOrder {
    std::vector<TPaintItem> Items; // bottom first
    std::vector<TRectF> Clips;     // in the coordinates of their items' group
    // By clip: the innermost rounded clip (in Rounded) it lies in, -1 for
    // none; the clip is its rectangle and each rounded clip out from there.
    std::vector<int32_t> ClipRounding;
    std::vector<TRoundedClip> Rounded;
    std::vector<TPaintGroup> Groups;
};

// Walks Doc (laid out). Elements with display none, and content that lies
// inside an empty clip, are left out; so are fully transparent elements
// unless KeepTransparent (they take the mouse though they do not show).
// Hidden elements are kept (their visible descendants paint).
TPaintOrder CollectPaintOrder(THtDocument& Doc, bool KeepTransparent = false);

// The padding box of E relative to the document (scroll offsets not applied).
TRectF DocumentPaddingBox(const TElement& E);

} // namespace qb
