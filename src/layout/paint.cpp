#include "layout/paint.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "css/css_measure.h"
#include "css/element_style.h"
#include "graphics/canvas.h"
#include "graphics/brush.h"
#include "graphics/canvas_objects.h"
#include "graphics/path.h"
#include "layout/corner_radii.h"
#include "layout/document.h"
#include "layout/flow.h"
#include "layout/frame_rules.h"
#include "layout/iframe_element.h"
#include "layout/image_element.h"
#include "layout/inline_fragments.h"
#include "layout/list_marker.h"
#include "layout/paint_background.h"
#include "layout/paint_border.h"
#include "layout/paint_order.h"
#include "layout/paint_scopes.h"
#include "layout/rounded_clip.h"
#include "layout/selection_chars.h"
#include "layout/svg_element.h"
#include "layout/svg_paint.h"
#include "layout/selection_paint.h"
#include "layout/table_element.h"
#include "layout/text_element.h"

namespace qb {

namespace {

TAlphaColor WithOpacity(TAlphaColor C, float Opacity)
{
    if (Opacity >= 1)
        return C;
    uint32_t a = uint32_t(std::lround(float(C >> 24) * std::max(0.f, Opacity)));
    return (C & 0x00FFFFFFu) | (a << 24);
}

bool Transparent(TAlphaColor C) { return (C >> 24) == 0; }

// 0 stays 0, a hairline up to half a pixel becomes 1, larger widths round.
float NormalisedWidth(float W)
{
    if (W <= 0)
        return 0;
    return W <= 0.5f ? 1 : std::round(W);
}

bool IsPageBackground(const THtDocument& Doc, const TElement* Body, const TElement* E)
{
    return E == Body || (E->ElementParent() == &Doc && E->Tag() == u"html");
}

class TPainter {
public:
    TPainter(THtDocument& ADoc, THtCanvas& ACanvas, const TRectF& APageRect)
        : Doc(ADoc)
        , Canvas(ACanvas)
        , PageRect(APageRect)
        , Body(ADoc.Body())
    {
    }

    void Run()
    {
        Order = CollectPaintOrder(Doc);
        // The document's own opacity covers the whole page.
        if (Doc.Opacity < 1)
            for (TPaintItem& item : Order.Items)
                item.Opacity *= std::max(0.f, Doc.Opacity);
        Doc.Selection().ClearRects();
        PaintPageBackground();
        TPaintScopes scopes(Canvas, Order, PageRect);
        for (const TPaintItem& item : Order.Items) {
            scopes.Enter(item);
            FPage = scopes.PageRect();
            if (!item.E->IsText() && OutsidePage(item))
                continue;
            Paint(item);
        }
        scopes.Finish();
        PaintBlendedSelection(Doc, Canvas);
        PaintSelectionHandles(Doc, Canvas);
    }

private:
    static TRectF Moved(const TRectF& R, TPointF D) { return TRectF{R.Left + D.X, R.Top + D.Y, R.Right + D.X, R.Bottom + D.Y}; }

    // Whether all an element paints itself (not its content, which are items
    // of their own) lies outside the page: its box, grown by its shadow, a
    // collapsed cell's edges and antialiasing, and its list marker.
    bool OutsidePage(const TPaintItem& Item) const
    {
        if (!FPage)
            return false;
        TElement& e = *Item.E;
        const TBaseElementStyle& s = *e.Style();
        TRectF r = Moved(BoxOf(e), Item.Scroll);
        float grow = 2;
        if (!s.NoShadow()) {
            TElementShadow shadow = s.BoxShadow();
            grow += std::fabs(MeasureToPx(shadow.HOffset)) + std::fabs(MeasureToPx(shadow.VOffset))
                + 2 * std::fabs(MeasureToPx(shadow.Blur));
        }
        if (auto* cell = dynamic_cast<TTableCell*>(&e))
            for (const TCollapsedEdge& edge : cell->Collapsed)
                grow = std::max(grow, 2 + edge.Width);
        r = TRectF{r.Left - grow, r.Top - grow, r.Right + grow, r.Bottom + grow};
        TListMarker m;
        if (GetListMarker(e, m)) {
            TPointF o = e.AbsoluteContentOrigin();
            TRectF mr = Moved(m.Rect, TPointF{o.X + Item.Scroll.X, o.Y + Item.Scroll.Y});
            r = TRectF{std::min(r.Left, mr.Left - 2), std::min(r.Top, mr.Top - 2), std::max(r.Right, mr.Right + 2),
                std::max(r.Bottom, mr.Bottom + 2)};
        }
        // Not culled when the sums overflow: NaN compares false.
        return r.Bottom < FPage->Top || r.Top > FPage->Bottom || r.Right < FPage->Left || r.Left > FPage->Right;
    }

    // The root's background covers the page; the body's does when the root
    // has none.
    void PaintPageBackground()
    {
        TElement* root = Body ? Body->ElementParent() : nullptr;
        for (TElement* e : {root, Body}) {
            if (!e || e == &Doc || !e->Style() || e->Style()->Display() == dsNone || !HasVisibleBackground(*e))
                continue;
            qb::PaintBackground(Canvas, Doc, *e, PageRect, e->Style()->Opacity() * Doc.Opacity, PageRect, true);
            return;
        }
    }

    void Paint(const TPaintItem& Item)
    {
        FScroll = Item.Scroll;
        if (Item.E->IsText()) {
            PaintText(static_cast<TTextElement&>(*Item.E), Item.Opacity);
            return;
        }
        const TBaseElementStyle& s = *Item.E->Style();
        if (s.Visibility() == cvHidden)
            return;
        if (s.Display() == dsInline) {
            for (const TBoxPiece& piece : InlinePieces(*Item.E))
                PaintBox(*Item.E, s, Moved(piece.R, FScroll), Item.Opacity, piece.Start, piece.End);
        } else {
            PaintBox(*Item.E, s, Moved(Item.E->AbsoluteBorderRect(), FScroll), Item.Opacity, true, true);
        }
        PaintListMarker(*Item.E, s, Item.Opacity);
        if (auto* image = dynamic_cast<TImageElement*>(Item.E)) {
            PaintImage(*image, Moved(BoxOf(*Item.E), FScroll), Item.Opacity);
            PaintReplacedSelection(Doc, Canvas, *image, ContentOf(*image, Moved(BoxOf(*Item.E), FScroll)));
        } else if (auto* svg = dynamic_cast<TSVGElement*>(Item.E)) {
            PaintSvgContent(Canvas, *svg, Moved(BoxOf(*Item.E), FScroll), Item.Opacity);
        } else if (auto* frame = dynamic_cast<TChildDocumentElement*>(Item.E)) {
            PaintFrame(*frame, Moved(BoxOf(*Item.E), FScroll), Item.Opacity);
        } else if (Item.E->IsReplacedElement()) {
            Item.E->PaintContent(Canvas, Moved(BoxOf(*Item.E), FScroll), Item.Opacity);
        }
    }

    // Shadows, background and border of one box of an element (an inline
    // element's: one per line); Start and End: whether the box has the
    // element's start and end edges.
    void PaintBox(TElement& E, const TBaseElementStyle& S, const TRectF& R, float Opacity, bool Start, bool End)
    {
        bool shadow = !S.NoShadow() && !E.HasFlag(efTableCell) && S.Display() != dsTableRow;
        bool inset = shadow && S.BoxShadow().Inset;
        if (shadow && !inset)
            PaintBoxShadow(S, R, Opacity);
        if (SelectionCoversCell(Doc, E))
            PaintSelectedCell(Doc, Canvas, R);
        else if (!IsPageBackground(Doc, Body, &E))
            qb::PaintBackground(Canvas, Doc, E, R, Opacity, FPage ? *FPage : R);
        if (inset)
            PaintBoxShadow(S, R, Opacity);
        auto* cell = dynamic_cast<TTableCell*>(&E);
        if (cell && cell->Table() && cell->Table()->Collapsed())
            PaintCollapsedEdges(*cell, R, Opacity);
        else if (std::unique_ptr<THtPath> clip = E.BorderClipPath(Canvas.Kind(), R)) {
            Canvas.SaveState();
            Canvas.IntersectClip(*clip);
            PaintBorder(E, S, R, Opacity, Start, End);
            Canvas.RestoreState();
        } else
            PaintBorder(E, S, R, Opacity, Start, End);
    }

    struct TBoxPiece {
        TRectF R;
        bool Start, End;
    };

    // An inline element's box on each of its lines, in document coordinates:
    // the span of its fragments there, grown by its padding and border above
    // and below; only the first line has its start edge (left in left-to-right
    // text, right in right-to-left) and only the last its end edge.
    std::vector<TBoxPiece> InlinePieces(TElement& E) const
    {
        std::vector<TBoxPiece> pieces;
        TElement* owner = E.LayoutContainer();
        if (!owner || owner == &E)
            return pieces;
        TPointF o = owner->AbsoluteContentOrigin();
        TPointF shift = E.InlineShift(owner, true);
        o.X += shift.X;
        o.Y += shift.Y;
        for (const TInlineLine& line : InlineLines(E)) {
            TRectF r{line.R.Left + o.X, line.R.Top + o.Y - E.PaddingTop - E.BorderTop, line.R.Right + o.X,
                line.R.Bottom + o.Y + E.PaddingBottom + E.BorderBottom};
            pieces.push_back(TBoxPiece{r, line.First, line.Last});
        }
        return pieces;
    }

    // The picture fills the content box (the element draws it, or its placeholder).
    void PaintImage(TImageElement& E, const TRectF& R, float Opacity)
    {
        TRectF content{R.Left + E.BorderLeft + E.PaddingLeft, R.Top + E.BorderTop + E.PaddingTop,
            R.Right - E.BorderRight - E.PaddingRight, R.Bottom - E.BorderBottom - E.PaddingBottom};
        E.DrawImage(Canvas, R, content, Opacity);
    }

    static TRectF ContentOf(const TElement& E, const TRectF& R)
    {
        return TRectF{R.Left + E.BorderLeft + E.PaddingLeft, R.Top + E.BorderTop + E.PaddingTop,
            R.Right - E.BorderRight - E.PaddingRight, R.Bottom - E.BorderBottom - E.PaddingBottom};
    }

    // A frame shows its document, an iframe without one its placeholder.
    void PaintFrame(TChildDocumentElement& E, const TRectF& R, float Opacity)
    {
        if (!E.PaintChild(Canvas, R) && dynamic_cast<TIFrameElement*>(&E))
            PaintFramePlaceholder(Canvas, Doc.Fonts(), E.ContentBox(R), Opacity);
    }

    TRectF BoxOf(TElement& E) const
    {
        const TBaseElementStyle& s = *E.Style();
        if (s.Display() != dsInline)
            return E.AbsoluteBorderRect();
        // An inline element: the union of its fragments.
        TRectF u{};
        TElement* c = E.LayoutContainer();
        if (E.FragmentsRect(u) && c && c != &E) {
            TPointF o = c->AbsoluteContentOrigin();
            u = TRectF{u.Left + o.X, u.Top + o.Y, u.Right + o.X, u.Bottom + o.Y};
        }
        return u;
    }

    // The canvas blurs and places the shadow; a box under 2 pixels has none.
    void PaintBoxShadow(const TBaseElementStyle& S, const TRectF& R, float Opacity)
    {
        if (R.Width() < 2 || R.Height() < 2)
            return;
        TElementShadow shadow = S.BoxShadow();
        THtShadowProps props;
        props.R = R;
        props.HOffset = MeasureToPx(shadow.HOffset);
        props.VOffset = MeasureToPx(shadow.VOffset);
        props.Blur = MeasureToPx(shadow.Blur);
        props.MaxBorderRadius = std::min({float(S.MaxBorderRadius()), R.Height() / 2, R.Width() / 2});
        float rx = 0, ry = 0;
        S.BorderRadius(rx, ry);
        props.OneBorderRadius = rx == ry && float(S.MaxBorderRadius()) == rx;
        props.Color = shadow.Color;
        props.Opacity = uint8_t(std::lround(std::clamp(shadow.Opacity * Opacity, 0.f, 1.f) * 255));
        props.Inset = shadow.Inset;
        props.HasBackground = Opacity >= 1 && (S.BackgroundColor() >> 24) == 0xFF;
        // Corners of different radii: the shadow takes the box's outline.
        TCornerRadii radii = ResolveCornerRadii(S, R.Width(), R.Height());
        std::unique_ptr<THtPath> outline;
        if (!radii.Empty() && !radii.Uniform())
            outline = RoundedRectPath(Canvas.Kind(), R, radii);
        Canvas.DrawShadow(outline.get(), props);
    }

    // A transparent side keeps its width: its neighbours' corners are
    // mitred against it. Rounded corners apply to a box with both its edges
    // (an inline element on one line).
    void PaintBorder(TElement& E, const TBaseElementStyle& S, const TRectF& R, float Opacity, bool Start, bool End)
    {
        TBorderSides sides;
        const float widths[4] = {E.BorderTop, E.BorderRight, E.BorderBottom, E.BorderLeft};
        bool any = false;
        for (int32_t side = 0; side < 4; ++side) {
            sides.Style[side] = S.BorderSideStyle(TBoxSide(side));
            sides.Colour[side] = WithOpacity(S.BorderSideColor(TBoxSide(side)), Opacity);
            bool none = sides.Style[side] == lsNone || sides.Style[side] == lsHidden;
            sides.Width[side] = none ? 0 : NormalisedWidth(widths[side]);
            any = any || (sides.Width[side] > 0 && !Transparent(sides.Colour[side]));
        }
        bool rtl = S.CalculatedDirection() == cdRTL;
        if (!Start)
            sides.Width[rtl ? bsdRight : bsdLeft] = 0;
        if (!End)
            sides.Width[rtl ? bsdLeft : bsdRight] = 0;
        if (!any || R.Width() <= 0 || R.Height() <= 0)
            return;
        TCornerRadii radii = Start && End ? ResolveCornerRadii(S, R.Width(), R.Height()) : TCornerRadii{};
        if (!radii.Empty())
            PaintRoundedBorderSides(Canvas, R, sides, radii);
        else
            PaintBorderSides(Canvas, R, sides);
    }

    // A collapsed table's cell draws its resolved edges, each centred on the
    // border box's edge; neighbouring cells draw a shared edge alike.
    void PaintCollapsedEdges(TTableCell& Cell, const TRectF& R, float Opacity)
    {
        const TCollapsedEdge* edge = Cell.Collapsed;
        TBorderSides sides;
        for (int32_t side = 0; side < 4; ++side) {
            sides.Width[side] = NormalisedWidth(edge[side].Width);
            sides.Style[side] = edge[side].Style;
            sides.Colour[side] = WithOpacity(edge[side].Color, Opacity);
        }
        TRectF outer{R.Left - sides.Width[bsdLeft] / 2, R.Top - sides.Width[bsdTop] / 2,
            R.Right + sides.Width[bsdRight] / 2, R.Bottom + sides.Width[bsdBottom] / 2};
        PaintBorderSides(Canvas, outer, sides);
    }

    void PaintListMarker(TElement& E, const TBaseElementStyle& S, float Opacity)
    {
        TListMarker m;
        if (!GetListMarker(E, m))
            return;
        TPointF o = E.AbsoluteContentOrigin();
        TRectF r = Moved(m.Rect, TPointF{o.X + FScroll.X, o.Y + FScroll.Y});
        TAlphaColor c = WithOpacity(S.TextColor(), Opacity);
        switch (m.Kind) {
        case lmkCircle:
            Canvas.DrawEllipse(Canvas.GetPen(c, 1), r.Left, r.Top, r.Width(), r.Height());
            break;
        case lmkDisc:
            Canvas.FillEllipse(Canvas.GetBrush(c), r.Left, r.Top, r.Width(), r.Height());
            break;
        case lmkSquare:
            Canvas.FillRectangle(Canvas.GetBrush(c), r);
            break;
        case lmkText: {
            THtTextStyle ts;
            ts.Color = c;
            DrawText(m.Text, r, StyleFont(Doc, S), ts, 1, -1);
            break;
        }
        case lmkNone:
            break;
        }
    }

    // The decorations that reach a text: its inline ancestors' up to the
    // nearest block, which gives its own too.
    static void Decorations(const TElement& Text, bool& Underline, bool& LineThrough, TAlphaColor& Colour)
    {
        Underline = LineThrough = false;
        Colour = 0;
        for (const TElement* p = Text.ElementParent(); p && p->Style(); p = p->ElementParent()) {
            TCSSTextDecorationLine line = p->Style()->TextDecorationLine();
            if (line == tlUnderline || line == tlLineThrough) {
                (line == tlUnderline ? Underline : LineThrough) = true;
                if (!Colour)
                    Colour = p->Style()->TextDecorationColor();
            }
            if (p->Style()->Display() != dsInline)
                break;
        }
    }

    // Backends draw text in the font's colour; the font is shared, so each
    // drawing sets it.
    void DrawText(UStringView Text, const TRectF& R, THtFont& Font, const THtTextStyle& Style, int32_t First,
        int32_t Length)
    {
        Font.SetColor(Style.Color);
        Canvas.DrawString(Text, R, Font, Style, First, Length);
    }

    static bool OnlySpace(UStringView s)
    {
        return std::all_of(s.begin(), s.end(), [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; });
    }

    // Whether every line box of T, moved down by Dy, lies wholly above or
    // below the page in the current group's coordinates (never when they
    // cannot tell).
    bool OutsidePage(const TTextElement& T, float Dy) const
    {
        if (!FPage)
            return false;
        for (int32_t i = 0; i < T.LineBlocks.Count(); ++i) {
            const TRectF r = T.LineBlocks[i]->R();
            if (r.Bottom + Dy > FPage->Top && r.Top + Dy < FPage->Bottom)
                return false;
        }
        return true;
    }

    void PaintText(TTextElement& T, float Opacity)
    {
        const TBaseElementStyle* s = T.TextStyleSource();
        TElement* owner = T.LayoutContainer();
        if (!s || !T.Font() || !owner || s->Visibility() == cvHidden)
            return;
        TPointF o = owner->AbsoluteContentOrigin();
        TPointF shift = T.InlineShift(owner, false);
        shift.X += FScroll.X;
        shift.Y += FScroll.Y;
        // A text wholly above or below the page, with no shadow to reach
        // into it, is left before its style is read.
        if (OutsidePage(T, o.Y + shift.Y) && s->NoTextShadow())
            return;
        THtTextStyle ts = T.TextStyle;
        ts.Color = WithOpacity(s->TextColor(), Opacity);
        bool underline, lineThrough;
        TAlphaColor decoration;
        Decorations(T, underline, lineThrough, decoration);
        decoration = WithOpacity(decoration ? decoration : s->TextColor(), Opacity);
        const UString& text = T.DisplayText();
        bool shadow = !s->NoTextShadow();
        TElementShadow textShadow = shadow ? s->TextShadow() : TElementShadow{};
        int32_t selStart = 0, selEnd = 0;
        const bool selected = !Doc.HideSelection && Doc.Selection().GetSelectionRange(T, selStart, selEnd);
        for (int32_t i = 0; i < T.LineBlocks.Count(); ++i) {
            THtLineBlock* b = T.LineBlocks[i];
            if (!b->Flow || b->IsLineBreak() || b->Count <= 0 || b->LogicalWidth <= 0 || b->Start < 1
                || size_t(b->Start - 1) >= text.size() || (FLine && (b->Flow != FLine->Flow || b->Line != FLine->Line)))
                continue;
            UStringView run = UStringView(text).substr(size_t(b->Start - 1), size_t(b->Count));
            TRectF r = b->R();
            r = TRectF{r.Left + o.X + shift.X, r.Top + o.Y + shift.Y, std::ceil(r.Right + o.X + shift.X),
                r.Bottom + o.Y + shift.Y};
            bool space = OnlySpace(run);
            if (space && !underline && !lineThrough)
                continue;
            // Runs wholly above or below the page are left out: each page of
            // paged output would otherwise carry the whole document's text.
            float shadowDy = shadow ? MeasureToPx(textShadow.VOffset) : 0;
            if (FPage
                && (std::max(r.Bottom, r.Bottom + shadowDy) <= FPage->Top
                    || std::min(r.Top, r.Top + shadowDy) >= FPage->Bottom))
                continue;
            if (float x0, x1; selected && SelectedPartOfBox(T, *b, selStart, selEnd, x0, x1))
                Canvas.FillRectangle(Canvas.GetBrush((Doc.HighlightColor & 0x00FFFFFF) | 0x40000000),
                    TRectF{r.Left + x0, r.Top, r.Left + x1, r.Bottom});
            if (!space && shadow) {
                THtTextStyle shadowStyle = ts;
                shadowStyle.Color = WithOpacity(textShadow.Color, Opacity * textShadow.Opacity);
                float dx = MeasureToPx(textShadow.HOffset), dy = MeasureToPx(textShadow.VOffset);
                DrawText(text, Moved(r, TPointF{dx, dy}), *T.Font(), shadowStyle, b->Start, b->Count);
            }
            if (!space)
                DrawText(text, r, *T.Font(), ts, b->Start, b->Count);
            float baseline = r.Top + b->Ascent;
            if (underline)
                Canvas.DrawLine(Canvas.GetPen(decoration, 1), r.Left, baseline + 1.5f, r.Right, baseline + 1.5f);
            if (lineThrough) {
                float y = baseline - T.Font()->Height() * 0.3f;
                Canvas.DrawLine(Canvas.GetPen(decoration, 1), r.Left, y, r.Right, y);
            }
        }
    }

public:
    // Paints the text boxes of B's line only.
    void RunLine(const THtLineBlock& B)
    {
        FLine = &B;
        THtLineBlock* first = B.Flow->GetLine(B.Line).FirstBox;
        const TElement* last = nullptr;
        for (THtLineBlock* b = first ? first : const_cast<THtLineBlock*>(&B); b && b->Line == B.Line; b = b->NextBlock)
            if (b->E != last && b->E && b->E->IsText()) {
                last = b->E;
                PaintText(static_cast<TTextElement&>(*b->E), 1);
            }
        FLine = nullptr;
    }

private:
    THtDocument& Doc;
    THtCanvas& Canvas;
    const THtLineBlock* FLine = nullptr; // RunLine's box: only its line is painted
    TRectF PageRect;
    TElement* Body; // the page's body, asked once
    TPaintOrder Order;
    const TRectF* FPage = nullptr; // the page in the current group's coordinates; none: unknown
    TPointF FScroll{0, 0};
};

} // namespace

void PaintDocument(THtDocument& Doc, THtCanvas& Canvas, const TRectF& PageRect)
{
    TPainter(Doc, Canvas, PageRect).Run();
}

void RepaintLine(THtDocument& Doc, THtCanvas& Canvas, const THtLineBlock& B)
{
    if (B.Flow && B.Line >= 0 && B.Line < B.Flow->LineCount())
        TPainter(Doc, Canvas, TRectF{}).RunLine(B);
}

} // namespace qb
