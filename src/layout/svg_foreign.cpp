/*
 * Paints a foreignObject's HTML as a separate document placed in the drawing. ForeignObjectRect
 * reads the element's rectangle in user units, and PaintForeignObject builds, lays out and paints
 * a child page into it, keeping the page on the element between paints.
 */
#include "layout/svg_foreign.h"

#include <cmath>
#include <memory>

#include "graphics/canvas.h"
#include "layout/document.h"
#include "layout/paint.h"

namespace qb {

TRectF ForeignObjectRect(const TSVGBaseElement& E, const TSvgViewport& VP)
{
    float x = SvgLength(E.GetAttribute(u"x"), VP.Width), y = SvgLength(E.GetAttribute(u"y"), VP.Height);
    float w = SvgLength(E.GetAttribute(u"width"), VP.Width), h = SvgLength(E.GetAttribute(u"height"), VP.Height);
    // Zero, negative, NaN or infinite values give an empty rectangle.
    if (!(w > 0) || !(h > 0) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h))
        return TRectF{};
    return TRectF{x, y, x + w, y + h};
}

void PaintForeignObject(TSVGBaseElement& E, THtCanvas& Canvas, const TSvgViewport& VP)
{
    TRectF r = ForeignObjectRect(E, VP);
    if (!(r.Width() > 0) || !E.Document)
        return;
    UString markup = E.InnerHTML();
    // The markup is compared on each paint, so the page is built again only when the content
    // changed.
    if (!E.ForeignPage || markup != E.ForeignMarkup) {
        THtDocument& owner = *E.Document;
        auto page = std::make_unique<THtDocument>(&owner.CanvasKind());
        page->DefaultFontName = owner.DefaultFontName;
        page->HighlightColor = owner.HighlightColor;
        page->LoadHTML(markup);
        E.ForeignPage = std::move(page);
        E.ForeignMarkup = std::move(markup);
    }
    THtDocument& page = *E.ForeignPage;
    // Layout runs again only when the page asks for it or the rectangle's size changed.
    if (page.NeedRecalc || page.StylesChanged || r.Width() != page.ClientWidth() || r.Height() != page.ClientHeight())
        page.Layout(r.Width(), r.Height());
    page.ApplyPendingChanges();
    Canvas.SaveState();
    Canvas.IntersectClip(r);
    Canvas.TranslateTransform(r.Left, r.Top);
    // The state is restored before an exception goes on, so the canvas's clip and matrix stay
    // balanced.
    try {
        PaintDocument(page, Canvas, TRectF{0, 0, r.Width(), r.Height()});
    } catch (...) {
        Canvas.RestoreState();
        throw;
    }
    Canvas.RestoreState();
}

} // namespace qb
