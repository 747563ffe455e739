/*
 * Measures how far a laid-out document reaches. It starts from the document's outer width and
 * content height, with negatives clamped to 0. It then walks the elements depth-first on an
 * explicit stack and stretches the extent to each visible box's right and bottom edge. Text nodes
 * and display:none elements are skipped together with their descendants, and the children of
 * clipping elements are not visited.
 */
#include "view/page_extent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "css/element_style.h"
#include "layout/document.h"

namespace qb {

TPageExtent PageExtent(THtDocument& Doc)
{
    TPageExtent extent;
    extent.Width = std::max(Doc.OuterRect.Width(), 0.0f);
    extent.Height = std::max(Doc.ContentHeight, 0.0f);
    std::vector<TElement*> stack;
    Doc.PushContent(stack);
    while (!stack.empty()) {
        TElement* e = stack.back();
        stack.pop_back();
        const TBaseElementStyle* s = e->Style();
        if (e->IsText() || !s || s->Display() == dsNone)
            continue;
        // Elements without line blocks have no laid-out box to measure, but their children are
        // still walked.
        if (e->LineBlocks.Count() > 0) {
            TRectF r = e->AbsoluteBorderRect();
            // Non-finite edges are ignored, so one unresolved box cannot make the extent infinite.
            if (std::isfinite(r.Right) && std::isfinite(r.Bottom)) {
                extent.Width = std::max(extent.Width, r.Right);
                extent.Height = std::max(extent.Height, r.Bottom);
            }
        }
        // What a clipping element holds shows inside it alone.
        if (s->OverflowX() == eoVisible && s->OverflowY() == eoVisible)
            e->PushContent(stack);
    }
    return extent;
}

} // namespace qb
