#include "layout/border_box.h"

#include "layout/element.h"
#include "layout/flow.h"

namespace qb {

namespace {

// An inline element's box: the union of its fragments and those of its
// inline content, in its container's flow.
TRectF InlineUnion(TElement* E)
{
    TRectF u{};
    TElement* c = E->LayoutContainer();
    if (E->FragmentsRect(u) && c && c != E) {
        TPointF o = c->AbsoluteContentOrigin();
        u = TRectF{u.Left + o.X, u.Top + o.Y, u.Right + o.X, u.Bottom + o.Y};
    }
    return u;
}

} // namespace

TRectF DocumentBorderBox(TElement* E)
{
    const TBaseElementStyle* s = E->Style();
    if (!E->HasFlag(efVisible) && !(s && s->Visibility() == cvHidden && s->Display() != dsNone))
        return TRectF{};
    if (!s || s->Display() == dsNone || E->LineBlocks.Count() == 0)
        return TRectF{};
    for (TElement* p = E->ElementParent(); p; p = p->ElementParent())
        if (p->Style() && p->Style()->Display() == dsNone)
            return TRectF{};
    if (E->IsText() || s->Display() == dsInline)
        return InlineUnion(E);
    return E->AbsoluteBorderRect();
}

} // namespace qb
