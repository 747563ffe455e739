/*
 * Both walks start from the innermost rounded clip that Order.ClipRounding gives for a clip index
 * and follow each clip's Outer link until it is negative. One walk narrows a canvas's clip by each
 * rounded box and the other tests a point against each. DrawRoundedPicture clips a picture to its
 * element's radii, moved in to the content edge.
 */
#include "layout/rounded_clip.h"

#include "graphics/canvas.h"
#include "graphics/path.h"
#include "css/element_style.h"
#include "layout/corner_radii.h"
#include "layout/element.h"
#include "layout/paint_order.h"

namespace qb {

namespace {

// A Clip that is negative or past the table gives -1, so the walks below do nothing and
// RoundedClipsHold returns true.
int32_t Innermost(const TPaintOrder& Order, int32_t Clip)
{
    return Clip >= 0 && size_t(Clip) < Order.ClipRounding.size() ? Order.ClipRounding[size_t(Clip)] : -1;
}

} // namespace

void IntersectRoundedClips(THtCanvas& Canvas, const TPaintOrder& Order, int32_t Clip)
{
    for (int32_t r = Innermost(Order, Clip); r >= 0; r = Order.Rounded[size_t(r)].Outer) {
        const TRoundedClip& c = Order.Rounded[size_t(r)];
        Canvas.IntersectClip(*RoundedRectPath(Canvas.Kind(), c.Box, c.Radii));
    }
}

bool RoundedClipsHold(const TPaintOrder& Order, int32_t Clip, TPointF P)
{
    for (int32_t r = Innermost(Order, Clip); r >= 0; r = Order.Rounded[size_t(r)].Outer) {
        const TRoundedClip& c = Order.Rounded[size_t(r)];
        if (!RoundedRectContains(c.Box, c.Radii, P))
            return false;
    }
    return true;
}

void DrawRoundedPicture(THtCanvas& Canvas, TElement& E, THtImage& Picture, const TRectF& Box, const TRectF& Content,
    float Opacity)
{
    TCornerRadii radii;
    // The radii are resolved for the border box and then moved in by border plus padding on each
    // side, so they follow the content edge.
    if (E.Style())
        radii = ResolveCornerRadii(*E.Style(), Box.Width(), Box.Height())
                    .Inset(E.BorderTop + E.PaddingTop, E.BorderRight + E.PaddingRight, E.BorderBottom + E.PaddingBottom,
                        E.BorderLeft + E.PaddingLeft);
    // With no rounding left, the picture is drawn without saving or changing the canvas state.
    if (radii.Empty()) {
        Canvas.DrawImage(Picture, Content, Opacity);
        return;
    }
    Canvas.SaveState();
    // The catch restores the saved state before rethrowing, so a failed clip or draw cannot leave
    // it on the canvas.
    try {
        Canvas.IntersectClip(*RoundedRectPath(Canvas.Kind(), Content, radii));
        Canvas.DrawImage(Picture, Content, Opacity);
    } catch (...) {
        Canvas.RestoreState();
        throw;
    }
    Canvas.RestoreState();
}

} // namespace qb
