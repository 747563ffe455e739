#include "layout/border_box.h"

#include <algorithm>

#include "layout/element.h"
#include "layout/flow.h"
#include "markup/tree_walk.h"

namespace qb {

namespace {

// Whether nothing visible follows box B on its line.
bool EndsLine(const THtLineBlock* B)
{
    for (const THtLineBlock* n = B->NextBlock; n && n->Line == B->Line; n = n->NextBlock)
        if (!n->Has(trfHidden) && !n->Has(trfInlineEnd) && !n->Has(trfOutofFlow) && !n->Has(trfCollapsible))
            return false;
    return true;
}

TRectF InlineUnion(TElement* E)
{
    TRectF u{};
    bool any = false;
    auto add = [&](const THtLineBlock* b) {
        TRectF r = b->R();
        // The opening and closing boxes hold the margins too: outside the border box.
        if (b->E == E && b->Has(trfInlineStart))
            r.Left = std::min(r.Right, r.Left + E->MarginLeft);
        if (b->E == E && b->Has(trfInlineEnd))
            r.Right = std::max(r.Left, r.Right - E->MarginRight);
        // A blank that ends its line keeps its width for breaking, but takes
        // no room on the line.
        if (b->Has(trfCollapsible) && EndsLine(b))
            r.Right = r.Left;
        u = any ? TRectF{std::min(u.Left, r.Left), std::min(u.Top, r.Top), std::max(u.Right, r.Right),
                      std::max(u.Bottom, r.Bottom)}
                : r;
        any = true;
    };
    WalkTree(E, [&](THtNode* n) {
        auto* e = static_cast<TElement*>(n);
        for (int32_t i = 0; i < e->LineBlocks.Count(); ++i)
            if (!e->LineBlocks[i]->Has(trfHidden) && e->LineBlocks[i]->Flow)
                add(e->LineBlocks[i]);
        return e == E || e->IsText() || (e->Style() && e->Style()->Display() == dsInline);
    }, [](THtNode*) {});
    TElement* c = E->LayoutContainer();
    if (any && c && c != E) {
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
