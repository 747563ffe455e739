/*
 * Keeps the canvas's saved states in step with the paint order's groups and clips while items are
 * painted one after another. FScopes is a stack whose bottom entry stands for the page outside any
 * group; each entry above it holds one open group, the clip currently set inside it and the page
 * rectangle mapped into its coordinates. Enter closes the scopes the next item is not in, opens
 * those it lacks, then sets its clip. Each group and each clip owns one SaveState, so a clip is
 * always undone before its group's RestoreState.
 */
#include "layout/paint_scopes.h"

#include <algorithm>

#include "graphics/canvas.h"
#include "layout/paint_transform.h"
#include "layout/rounded_clip.h"

namespace qb {

TPaintScopes::TPaintScopes(THtCanvas& ACanvas, const TPaintOrder& AOrder, const TRectF& PageRect)
    : Canvas(ACanvas)
    , Order(AOrder)
{
    FScopes.push_back(TScope{-1, -1, PageRect, true});
}

TPaintScopes::~TPaintScopes()
{
    Finish();
}

void TPaintScopes::Enter(const TPaintItem& Item)
{
    FChain.clear();
    // Parent links give the chain innermost first; the reverse puts the outermost group first,
    // matching the order of FScopes.
    for (int32_t g = Item.Group; g >= 0; g = Order.Groups[size_t(g)].Parent)
        FChain.push_back(g);
    std::reverse(FChain.begin(), FChain.end());
    // FScopes[i] holds the group FChain[i - 1] while they agree.
    size_t keep = 1;
    // Example: scopes [page, group 2, group 5] and chain [2, 7] give keep 2, so group 5 is closed
    // and group 7 opened.
    while (keep < FScopes.size() && keep - 1 < FChain.size() && FScopes[keep].Group == FChain[keep - 1])
        ++keep;
    while (FScopes.size() > keep)
        CloseGroup();
    for (size_t i = keep - 1; i < FChain.size(); ++i)
        OpenGroup(FChain[i]);
    SetClip(Item.Clip);
}

void TPaintScopes::Finish()
{
    while (FScopes.size() > 1)
        CloseGroup();
    SetClip(-1);
}

const TRectF* TPaintScopes::PageRect() const
{
    return FScopes.back().PageKnown ? &FScopes.back().Page : nullptr;
}

void TPaintScopes::OpenGroup(int32_t Group)
{
    const TPaintGroup& g = Order.Groups[size_t(Group)];
    // The clip around a transformed group stays outside its matrix; an
    // untransformed group's items carry their clips themselves.
    SetClip(g.Transformed ? g.OuterClip : -1);
    TScope outer = FScopes.back();
    TScope scope{Group, -1, outer.Page, outer.PageKnown};
    Canvas.SaveState();
    if (g.Transformed) {
        Canvas.MatrixTransform(g.Matrix, true);
        THtMatrixData inverse;
        // PageKnown is copied from the enclosing scope, so one matrix that cannot be inverted
        // leaves PageRect null in every scope nested inside it.
        scope.PageKnown = scope.PageKnown && InvertMatrix(g.Matrix, inverse);
        if (scope.PageKnown)
            scope.Page = TransformRect(inverse, scope.Page);
    }
    if (g.LayerOpacity < 1)
        Canvas.BeginLayer(g.LayerOpacity);
    FScopes.push_back(scope);
}

void TPaintScopes::CloseGroup()
{
    SetClip(-1);
    const TPaintGroup& g = Order.Groups[size_t(FScopes.back().Group)];
    if (g.LayerOpacity < 1)
        Canvas.EndLayer();
    Canvas.RestoreState();
    FScopes.pop_back();
}

void TPaintScopes::SetClip(int32_t Clip)
{
    TScope& scope = FScopes.back();
    if (Clip == scope.Clip)
        return;
    // The previous clip's own saved state is restored first, so clips replace each other instead
    // of narrowing.
    if (scope.Clip >= 0)
        Canvas.RestoreState();
    scope.Clip = Clip;
    if (Clip >= 0) {
        Canvas.SaveState();
        Canvas.IntersectClip(Order.Clips[size_t(Clip)]);
        IntersectRoundedClips(Canvas, Order, Clip);
    }
}

} // namespace qb
