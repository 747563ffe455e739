#pragma once

// How far a laid-out page reaches, in document pixels: what the view
// scrolls over. The document's own content height misses positioned
// content and its content width misses wide blocks, so the visible boxes
// are walked too (not into elements that clip their content).

#include "core/geometry.h"

namespace qb {

class THtDocument;

struct TPageExtent {
    float Width = 0, Height = 0;
};

TPageExtent PageExtent(THtDocument& Doc);

} // namespace qb
