#pragma once

// The canvas state painting keeps while it walks the paint order: the
// groups (transforms, opacity layers) and clips of the item being painted.
// Going from one item to the next closes the groups and clips the next is
// not in and opens those it is in, each with its own saved state, so a
// clip set outside a transformed group is not transformed with it.

#include <cstdint>
#include <vector>

#include "core/geometry.h"
#include "layout/paint_order.h"

namespace qb {

class THtCanvas;

class TPaintScopes {
public:
    // PageRect: the area being painted, in document coordinates.
    TPaintScopes(THtCanvas& ACanvas, const TPaintOrder& AOrder, const TRectF& PageRect);
    ~TPaintScopes();
    TPaintScopes(const TPaintScopes&) = delete;
    TPaintScopes& operator=(const TPaintScopes&) = delete;

    // Sets the canvas up for Item.
    void Enter(const TPaintItem& Item);
    // Closes every group and clip.
    void Finish();
    // The page rectangle in the coordinates of the current group; none when
    // a transform on the way cannot be inverted.
    const TRectF* PageRect() const;

private:
    struct TScope {
        int32_t Group;
        int32_t Clip;
        TRectF Page;
        bool PageKnown;
    };
    void OpenGroup(int32_t Group);
    void CloseGroup();
    void SetClip(int32_t Clip);

    THtCanvas& Canvas;
    const TPaintOrder& Order;
    std::vector<TScope> FScopes;
    std::vector<int32_t> FChain;
};

} // namespace qb
