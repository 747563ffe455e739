/*
 * Draws, hit tests and measures inline SVG by walking an svg element's children with one walker
 * class in one of three modes. The walker tracks the matrix from current user units to the canvas
 * and the viewport percentages refer to, applying each element's transform and nested viewports on
 * the way down and restoring both on the way back; when painting it mirrors the matrix and clips
 * onto the canvas. Use references, clip paths and gradients are resolved through an id index built
 * on first need in each walk, and gradient geometry is cached per walk and viewport. The exported
 * functions at the end set up a walk for a laid-out svg box and read its result.
 */
#include "layout/svg_paint.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/ascii_text.h"
#include "graphics/brush.h"
#include "graphics/canvas.h"
#include "graphics/canvas_kind.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "graphics/path.h"
#include "layout/document.h"
#include "layout/paint_transform.h"
#include "layout/svg_element.h"
#include "layout/svg_foreign.h"
#include "layout/svg_picture.h"
#include "layout/svg_style.h"
#include "layout/text_element.h"
#include "markup/tree_walk.h"

namespace qb {

namespace {

TAlphaColor ScaleAlpha(TAlphaColor C, float F)
{
    // A NaN factor counts as 0. Example: alpha 0xFF with F 0.5 gives lround(127.5) = 128, i.e.
    // 0x80, with the colour bits kept.
    F = std::clamp(std::isfinite(F) ? F : 0.f, 0.f, 1.f);
    uint32_t a = uint32_t(std::lround(float(C >> 24) * F));
    return (C & 0x00FFFFFFu) | (a << 24);
}

// A gradient coordinate: a fraction of the box (objectBoundingBox units)
// or a length in user units.
float GradientCoord(UStringView Text, bool UserSpace, float Reference, float Default)
{
    if (Text.empty())
        return Default;
    if (UserSpace)
        return SvgLength(Text, Reference, Default);
    // In box units "50%" reads as 50 against a reference of 100 and is divided back to 0.5, while
    // a plain "0.5" is taken as it is.
    float v = SvgLength(Text, 100, Default * 100);
    return Text.find(u'%') != UStringView::npos ? v / 100 : v;
}

UString HrefOf(const TElement& E)
{
    // A plain href wins over any prefixed form.
    const UString& h = E.GetAttribute(u"href");
    if (!h.empty())
        return h;
    if (const THtAttributes* attrs = E.Attributes())
        for (const THtAttribute& a : attrs->List) {
            UStringView n = a.Name.View();
            // Any namespace prefix is accepted, such as xlink:href.
            if (n.size() > 5 && AsciiSameText(n.substr(n.size() - 5), u":href"))
                return a.Value;
        }
    return UString();
}

bool HasPaintedKind(TSvgKind K)
{
    // Defs are reached only through use and tspans only through their text's runs; skOther covers
    // stops, gradients and clip paths.
    return K != skOther && K != skDefs && K != skTSpan;
}

TRectF Union(const TRectF& A, const TRectF& B)
{
    // An all-zero rectangle stands for "nothing yet", so the first union takes B as it is.
    if (A.Width() <= 0 && A.Height() <= 0 && A.Left == 0 && A.Top == 0 && A.Right == 0 && A.Bottom == 0)
        return B;
    return TRectF{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
}

TRectF ContentBox(const TElement& E, const TRectF& R)
{
    // The drawing fills the box inside border and padding.
    return TRectF{R.Left + E.BorderLeft + E.PaddingLeft, R.Top + E.BorderTop + E.PaddingTop,
        R.Right - E.BorderRight - E.PaddingRight, R.Bottom - E.BorderBottom - E.PaddingBottom};
}

// wmPaint draws on Canvas, wmHit finds the element under Point, wmBounds finds Target's box; each
// walk does one of them.
enum TWalkMode : uint8_t { wmPaint, wmHit, wmBounds };

// One run over an svg drawing.
class TSvgWalk {
public:
    TSvgWalk(TSVGElement& ARoot, const THtCanvasKind& AKind, TWalkMode AMode)
        : Root(ARoot)
        , Kind(AKind)
        , Mode(AMode)
    {
    }

    THtCanvas* Canvas = nullptr; // painting
    TPointF Point;               // hit testing: in the coordinates of the starting matrix
    // Hit mode's answer: the element hit, or the outermost use that drew it.
    TElement* Hit = nullptr;
    const TElement* Target = nullptr; // bounds: the element measured
    // Bounds mode's answer, in the starting matrix's coordinates; Found stops the walk once it is
    // set.
    TRectF Bounds{};
    bool Found = false;

    // Walks the root's drawing, the viewport W x H placed by M.
    void Run(const THtMatrixData& M, float W, float H, float Opacity)
    {
        // The viewBox mapping applies first, then M.
        FMatrix = MultiplyMatrix(Root.ViewMatrix(W, H), M);
        FViewport = Root.InnerViewport(W, H);
        if (Mode == wmPaint) {
            Canvas->SaveState();
            // The viewport clip is set under M alone, in viewport units, before the viewBox
            // mapping is added.
            Canvas->MatrixTransform(M, false);
            Canvas->IntersectClip(TRectF{0, 0, W, H});
            if (!(FMatrix == M))
                Canvas->MatrixTransform(FMatrix, false);
        }
        if (Mode == wmBounds && Target == &Root) {
            // Measuring the svg itself gives its whole viewport.
            Bounds = TransformRect(M, TRectF{0, 0, W, H});
            Found = true;
        }
        Children(Root, Opacity, 0);
        if (Mode == wmPaint)
            Canvas->RestoreState();
    }

private:
    TSVGElement& Root;
    const THtCanvasKind& Kind;
    TWalkMode Mode;
    THtMatrixData FMatrix;   // user units of the current element to the canvas
    TSvgViewport FViewport;  // what percentages refer to
    std::vector<const TElement*> FUses; // the uses being drawn, outermost first
    // Counts every use entered during this walk, so the work uses cause is capped for the whole
    // walk, not per branch.
    size_t FUseVisits = 0;
    const TElement* FHitUse = nullptr; // the outermost use the walk is inside
    // id to element, filled on the first FindById.
    std::unordered_map<UString, TElement*> FIds;
    bool FIdsIndexed = false;

    static bool IsInside(const TElement& Inner, const TElement& Outer)
    {
        // Strict: an element is not inside itself.
        for (const TElement* e = Inner.ElementParent(); e; e = e->ElementParent())
            if (e == &Outer)
                return true;
        return false;
    }

    // Hit testing stops at the first hit and measuring once the target is found; painting never
    // stops early.
    bool Stopped() const { return (Mode == wmHit && Hit) || (Mode == wmBounds && Found); }

    void Children(TElement& E, float Opacity, int Depth)
    {
        if (Mode == wmHit) {
            // Hit testing goes last child first: later siblings paint on top, so the first hit in
            // this order is the topmost.
            for (int32_t i = E.Count() - 1; i >= 0 && !Stopped(); --i)
                Visit(*E.Child(i), Opacity, Depth + 1);
        } else {
            for (int32_t i = 0; i < E.Count() && !Stopped(); ++i)
                Visit(*E.Child(i), Opacity, Depth + 1);
        }
    }

    // Sets the matrix for E's content; restored by the caller.
    void PushMatrix(const THtMatrixData& Local)
    {
        // Local applies before what is already there, so a child's transform works inside its
        // parent's.
        FMatrix = MultiplyMatrix(Local, FMatrix);
        if (Mode == wmPaint)
            Canvas->MatrixTransform(FMatrix, false);
    }

    void Visit(TElement& E, float Opacity, int Depth)
    {
        // Past kMaxSvgDepth the subtree is ignored; text nodes are read only through their text
        // element's runs.
        if (Depth > kMaxSvgDepth || E.IsText())
            return;
        auto* b = dynamic_cast<TSVGBaseElement*>(&E);
        const TSVGElementStyle* s = SvgStyle(E);
        if (!b || !s || s->Display() == dsNone)
            return;
        TSvgKind kind = b->Kind();
        if (!HasPaintedKind(kind))
            return;
        // Opacity multiplies down the tree: 0.5 inside 0.5 gives 0.25.
        float opacity = Opacity * std::clamp(s->Opacity(), 0.f, 1.f);
        // Invisible subtrees are skipped only when painting; hit and bounds walks still go in.
        if (opacity <= 0 && Mode == wmPaint)
            return;
        // Children may change FMatrix and FViewport through transforms, nested svgs and uses; both
        // are put back at the end whatever happened.
        THtMatrixData saved = FMatrix;
        TSvgViewport savedViewport = FViewport;
        // Only what changes the canvas's matrix or clip needs its own state.
        // A clip needs a saved state; a matrix is set whole and put back.
        bool state = Mode == wmPaint && (kind == skSvg || !s->ClipPathId.empty());
        if (state)
            Canvas->SaveState();
        // The element's own transform goes first, then a nested svg's placement and viewBox inside
        // it.
        if (b->HasTransform())
            PushMatrix(b->Transform());
        bool visible = true;
        // A nested svg without a positive width or height hides itself and its children.
        if (kind == skSvg)
            visible = EnterViewport(static_cast<TSVGElement&>(*b));
        // ApplyClip returns false when a hit point lies outside the clip, so the subtree is not
        // tested.
        if (visible && ApplyClip(*b, *s)) {
            if (Mode == wmBounds && &E == Target) {
                MeasureTarget(*b, *s, kind, Opacity, Depth);
            } else if (Mode == wmBounds && kind == skText && Target && Target->ElementParent() && IsInside(*Target, E)) {
                // A tspan: the runs it holds.
                TRectF r;
                // Target is a tspan of this text: only its runs are boxed and mapped to the walk's
                // coordinates.
                if (TextBox(*b, *s, r, Target))
                    Bounds = TransformRect(FMatrix, r);
                Found = true;
            }
            else
                Draw(*b, *s, kind, opacity, Depth);
        }
        // A saved state puts back matrix and clip together; otherwise only a changed matrix is set
        // back.
        if (state)
            Canvas->RestoreState();
        else if (Mode == wmPaint && !(FMatrix == saved))
            Canvas->MatrixTransform(saved, false);
        FMatrix = saved;
        FViewport = savedViewport;
    }

    void Draw(TSVGBaseElement& E, const TSVGElementStyle& S, TSvgKind Kind_, float Opacity, int Depth)
    {
        // Measuring walks only towards the element measured.
        if (Mode == wmBounds && Kind_ != skGroup && Kind_ != skSvg && Kind_ != skUse)
            return;
        switch (Kind_) {
        case skGroup:
        case skSvg:
            // Children get the opacity already multiplied by this element's own.
            Children(E, Opacity, Depth);
            return;
        case skUse:
            DrawUse(E, Opacity, Depth);
            return;
        case skText:
            DrawText(E, S, Opacity);
            return;
        case skImage:
            DrawImage(E, S, Opacity);
            return;
        case skForeignObject:
            DrawForeign(E, S);
            return;
        default:
            DrawShape(E, S, Kind_, Opacity);
            return;
        }
    }

    // The element to measure: its own box, then nothing more.
    void MeasureTarget(TSVGBaseElement& E, const TSVGElementStyle& S, TSvgKind K, float Opacity, int Depth)
    {
        TRectF r{};
        if (K == skGroup || K == skSvg || K == skUse) {
            // The union of what it draws: measured by walking it as a
            // drawing of its own.
            TRectF acc{};
            bool any = false;
            // Walks the target's content under the current matrix, so the result is in the same
            // coordinates as leaf boxes.
            CollectBounds(E, acc, any, Depth);
            Found = true;
            // Found is set even when nothing is drawn, so the walk ends with an empty box.
            Bounds = any ? acc : TRectF{};
            return;
        }
        (void)S;
        (void)Opacity;
        // A leaf without a box still ends the walk, leaving Bounds empty.
        if (ElementBox(E, K, r))
            Bounds = TransformRect(FMatrix, r);
        Found = true;
    }

    void CollectBounds(TSVGBaseElement& E, TRectF& Acc, bool& Any, int Depth)
    {
        if (Depth > kMaxSvgDepth)
            return;
        TSvgKind k = E.Kind();
        if (k == skUse) {
            // The same guards as DrawUse: a use already open, too many nested uses or too many
            // uses in total add nothing.
            TSVGBaseElement* t = UseTarget(E);
            if (!t || std::find(FUses.begin(), FUses.end(), &E) != FUses.end() || int(FUses.size()) >= kMaxSvgUseDepth
                || ++FUseVisits > kMaxSvgUseVisits)
                return;
            THtMatrixData saved = FMatrix;
            FUses.push_back(&E);
            PushMatrix(TranslationMatrix(SvgLength(E.GetAttribute(u"x"), FViewport.Width),
                SvgLength(E.GetAttribute(u"y"), FViewport.Height)));
            VisitBounds(*t, Acc, Any, Depth + 1);
            FUses.pop_back();
            // FMatrix is restored here because no Visit wraps this call.
            FMatrix = saved;
            return;
        }
        if (k == skGroup || k == skSvg) {
            for (int32_t i = 0; i < E.Count(); ++i)
                if (auto* c = dynamic_cast<TSVGBaseElement*>(E.Child(i)))
                    VisitBounds(*c, Acc, Any, Depth + 1);
            return;
        }
        TRectF r;
        if (ElementBox(E, k, r)) {
            Acc = Any ? Union(Acc, TransformRect(FMatrix, r)) : TransformRect(FMatrix, r);
            Any = true;
        }
    }

    void VisitBounds(TSVGBaseElement& E, TRectF& Acc, bool& Any, int Depth)
    {
        const TSVGElementStyle* s = SvgStyle(E);
        // Mirrors Visit without clips, opacity or painting: hidden elements and kinds never drawn
        // add nothing.
        if (!s || s->Display() == dsNone || !HasPaintedKind(E.Kind()))
            return;
        THtMatrixData saved = FMatrix;
        TSvgViewport savedViewport = FViewport;
        if (E.HasTransform())
            PushMatrix(E.Transform());
        if (E.Kind() != skSvg || EnterViewport(static_cast<TSVGElement&>(E)))
            CollectBounds(E, Acc, Any, Depth);
        FMatrix = saved;
        FViewport = savedViewport;
    }

    // The box of a leaf element in its user units.
    bool ElementBox(TSVGBaseElement& E, TSvgKind K, TRectF& R)
    {
        if (K == skText) {
            const TSVGElementStyle* s = SvgStyle(E);
            return s && TextBox(E, *s, R);
        }
        if (K == skImage || K == skForeignObject) {
            R = K == skImage ? ImageRect(E) : ForeignObjectRect(E, FViewport);
            return R.Width() > 0 && R.Height() > 0;
        }
        // A fresh path each time, so measuring leaves the element's cached outline alone.
        auto path = Kind.CreatePath();
        if (!E.BuildOutline(*path, FViewport))
            return false;
        R = path->GetBounds();
        // Zero width or height is kept, so a horizontal line still has a box.
        return R.Right >= R.Left && R.Bottom >= R.Top;
    }

    // A nested svg: its x, y, width and height make a viewport that clips.
    bool EnterViewport(TSVGElement& E)
    {
        float x = SvgLength(E.GetAttribute(u"x"), FViewport.Width);
        float y = SvgLength(E.GetAttribute(u"y"), FViewport.Height);
        // width and height default to the whole current viewport, x and y to 0.
        float w = SvgLength(E.GetAttribute(u"width"), FViewport.Width, FViewport.Width);
        float h = SvgLength(E.GetAttribute(u"height"), FViewport.Height, FViewport.Height);
        if (!(w > 0) || !(h > 0))
            return false;
        // The clip is set after moving to x, y and before the viewBox mapping, so it covers
        // exactly w x h of the parent's units.
        PushMatrix(TranslationMatrix(x, y));
        if (Mode == wmPaint)
            Canvas->IntersectClip(TRectF{0, 0, w, h});
        PushMatrix(E.ViewMatrix(w, h));
        // Percentages inside now refer to this svg's viewBox or size.
        FViewport = E.InnerViewport(w, h);
        return true;
    }

    // Elements by id, indexed on the first look-up of a walk (the first
    // element of an id wins).
    TElement* FindById(UStringView Id)
    {
        if (Id.empty())
            return nullptr;
        if (!FIdsIndexed) {
            FIdsIndexed = true;
            // Indexes every element of the drawing, SVG or not; emplace keeps the first element of
            // an id.
            WalkTree(&Root, [&](THtNode* n) {
                auto* e = static_cast<TElement*>(n);
                if (!e->IsText() && e->HasAttribute(u"id"))
                    FIds.emplace(e->Id(), e);
                return true;
            }, [](THtNode*) {});
        }
        auto it = FIds.find(UString(Id));
        return it != FIds.end() ? it->second : nullptr;
    }

    // Intersects the canvas clip with the element's clip path; false when
    // a hit test point lies outside it.
    bool ApplyClip(TSVGBaseElement& E, const TSVGElementStyle& S)
    {
        // Measured boxes ignore clipping.
        if (S.ClipPathId.empty() || Mode == wmBounds)
            return true;
        TElement* clip = FindById(S.ClipPathId);
        // An id that is missing or names some other element clips nothing.
        if (!clip || !AsciiSameText(clip->Tag(), u"clippath"))
            return true;
        auto path = Kind.CreatePath(true);
        for (int32_t i = 0; i < clip->Count(); ++i) {
            auto* c = dynamic_cast<TSVGBaseElement*>(clip->Child(i));
            const TSVGElementStyle* cs = c ? SvgStyle(*c) : nullptr;
            if (!c || !cs || cs->Display() == dsNone)
                continue;
            auto piece = Kind.CreatePath(true);
            // Clip shapes use the clipped element's viewport for percentages; children without an
            // outline, such as text, add nothing.
            if (!c->BuildOutline(*piece, FViewport))
                continue;
            // Each piece keeps its own transform.
            if (c->HasTransform())
                piece->Transform(c->Transform());
            path->AddPath(*piece);
        }
        path->EndPath();
        (void)E;
        if (Mode == wmPaint) {
            // The clip lands in the element's user units, since the canvas matrix is FMatrix here.
            Canvas->IntersectClip(*path);
            return true;
        }
        THtMatrixData inverse;
        // A singular matrix leaves the point unmappable, so the subtree counts as missed.
        if (!InvertMatrix(FMatrix, inverse))
            return false;
        TPointF p = TransformPoint(inverse, Point);
        // An empty clip path lets nothing through.
        return !path->Empty() && Kind.PointInPath(p.X, p.Y, *path);
    }

    TSVGBaseElement* UseTarget(TSVGBaseElement& Use)
    {
        UString href = HrefOf(Use);
        // Only local references of the form "#id" with a non-empty id.
        if (href.size() < 2 || href[0] != u'#')
            return nullptr;
        auto* t = dynamic_cast<TSVGBaseElement*>(FindById(UStringView(href).substr(1)));
        // A use pointing at itself resolves to nothing.
        return t && t != &Use ? t : nullptr;
    }

    void DrawUse(TSVGBaseElement& Use, float Opacity, int Depth)
    {
        TSVGBaseElement* target = UseTarget(Use);
        if (!target)
            return;
        // A use that is already drawing further out would draw itself again.
        if (std::find(FUses.begin(), FUses.end(), &Use) != FUses.end() || int(FUses.size()) >= kMaxSvgUseDepth
            || ++FUseVisits > kMaxSvgUseVisits)
            return;
        FUses.push_back(&Use);
        // x and y offset the referenced content; the calling Visit restores FMatrix and the canvas
        // matrix afterwards.
        PushMatrix(TranslationMatrix(SvgLength(Use.GetAttribute(u"x"), FViewport.Width),
            SvgLength(Use.GetAttribute(u"y"), FViewport.Height)));
        const TElement* outerUse = FHitUse;
        // Only the outermost use is recorded, so a hit deep inside nested uses reports the use in
        // the main drawing.
        if (!FHitUse)
            FHitUse = &Use;
        // A symbol or defs entry is drawn through a use like a group.
        if (target->Kind() == skDefs)
            Children(*target, Opacity, Depth);
        else
            Visit(*target, Opacity, Depth + 1);
        // Restored so that siblings after this use report themselves again.
        FHitUse = outerUse;
        FUses.pop_back();
    }

    // --- foreignObject ---

    // Its page painted into its rectangle; a point inside that rectangle
    // hits the element.
    void DrawForeign(TSVGBaseElement& E, const TSVGElementStyle& S)
    {
        if (S.Visibility() == cvHidden)
            return;
        if (Mode == wmPaint) {
            PaintForeignObject(E, *Canvas, FViewport);
            return;
        }
        THtMatrixData inverse;
        // pointer-events none takes the element out of hit testing.
        if (Mode != wmHit || S.PointerEvents() == peNone || !InvertMatrix(FMatrix, inverse))
            return;
        TPointF p = TransformPoint(inverse, Point);
        TRectF r = ForeignObjectRect(E, FViewport);
        // Half-open test: a point on the right or bottom edge misses.
        if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom)
            Hit = FHitUse ? const_cast<TElement*>(FHitUse) : &E;
    }

    // --- Shapes ---

    void DrawShape(TSVGBaseElement& E, const TSVGElementStyle& S, TSvgKind K, float Opacity)
    {
        // The outline is kept on the element per canvas kind and viewport; null when the element
        // has no shape.
        THtPath* path = E.Outline(Kind, FViewport);
        if (!path)
            return;
        // Setting the rule makes a backend build its own path again: only on a change.
        if (path->FillModeWinding() != (S.FillRule != frEvenOdd))
            path->SetFillModeWinding(S.FillRule != frEvenOdd);
        // A fill colour of 0 still fills (black, below); lines never fill.
        bool fills = K != skLine && (S.Fill != kSvgNone || !S.FillUrl.empty());
        // Unlike fill, a stroke colour of 0 counts as no stroke.
        bool strokes = ((S.Stroke != kSvgNone && S.Stroke != 0) || !S.StrokeUrl.empty())
            && S.StrokeWidth(FViewport.Width) > 0;
        if (Mode == wmHit) {
            // Hit testing ignores opacity: a transparent shape can still be hit.
            HitShape(E, *path, S, fills, strokes);
            return;
        }
        if (S.Visibility() == cvHidden)
            return;
        bool crisp = S.ShapeRendering == srCrispEdges;
        if (crisp)
            Canvas->SetSmoothingMode(false);
        if (fills) {
            if (!S.FillUrl.empty()) {
                if (auto brush = GradientBrush(S.FillUrl, *path, S.FillOpacity() * Opacity))
                    Canvas->FillPath(*brush, *path);
            } else {
                // A fill of 0 is taken as opaque black; a fully transparent result draws nothing.
                TAlphaColor c = ScaleAlpha(S.Fill == 0 ? 0xFF000000u : S.Fill, S.FillOpacity() * Opacity);
                if (c >> 24)
                    Canvas->FillPath(Canvas->GetBrush(c), *path);
            }
        }
        if (strokes && !S.StrokeUrl.empty()) {
            // The pen paints with the gradient; its colour only says "visible".
            if (std::shared_ptr<const THtBrush> brush = GradientBrush(S.StrokeUrl, *path, S.StrokeOpacity() * Opacity)) {
                // The pen belongs to the canvas, so its fill brush is taken off again right after
                // drawing.
                THtPen& pen = Pen(S, 0xFF000000u);
                pen.Fill = std::move(brush);
                Canvas->DrawPath(pen, *path);
                pen.Fill.reset();
            }
        } else if (strokes) {
            TAlphaColor c = ScaleAlpha(S.Stroke, S.StrokeOpacity() * Opacity);
            if (c >> 24)
                Canvas->DrawPath(Pen(S, c), *path);
        }
        if (crisp)
            Canvas->SetSmoothingMode(true);
    }

    THtPen& Pen(const TSVGElementStyle& S, TAlphaColor C)
    {
        float w = S.StrokeWidth(FViewport.Width);
        THtPen& pen = Canvas->GetPen(C, w);
        pen.SetLineJoin(S.StrokeLineJoin);
        pen.SetLineCap(S.StrokeLineCap);
        pen.SetStyle(hpsSolid);
        // The pen's dashes count in widths.
        std::vector<float> dashes;
        // Example: width 2 and dasharray "4 2" give 2 and 1; a zero width keeps the raw values.
        for (float d : S.StrokeDashArray)
            dashes.push_back(w > 0 ? d / w : d);
        pen.SetDashPattern(dashes);
        // The offset applies only when there are dashes.
        pen.SetDashOffset(S.StrokeDashArray.empty() ? 0 : S.StrokeDashOffset);
        return pen;
    }

    void HitShape(TSVGBaseElement& E, const THtPath& Path, const TSVGElementStyle& S, bool Fills, bool Strokes)
    {
        if (S.Visibility() == cvHidden || S.PointerEvents() == peNone)
            return;
        THtMatrixData inverse;
        if (!InvertMatrix(FMatrix, inverse))
            return;
        TPointF p = TransformPoint(inverse, Point);
        bool hit = Fills && Kind.PointInPath(p.X, p.Y, Path);
        if (!hit && Strokes) {
            // At least two pixels either side, in user units.
            float scale = std::sqrt(std::fabs(FMatrix.m11 * FMatrix.m22 - FMatrix.m12 * FMatrix.m21));
            // A band 4 device pixels wide in all, so at scale 2 it is 2 user units wide, unless
            // the stroke is wider.
            float w = std::max(S.StrokeWidth(FViewport.Width), scale > 0 ? 4 / scale : 4);
            hit = Kind.PointOnPath(p.X, p.Y, Path, w);
        }
        if (hit)
            Hit = FHitUse ? const_cast<TElement*>(FHitUse) : &E;
    }

    // --- Gradients ---

    // The stops of a gradient, following href to the gradient that has them.
    TElement* StopsOwner(TElement* G)
    {
        // At most 8 href hops; a link to a non-gradient, to itself or to nothing ends the chain
        // without stops.
        for (int hop = 0; G && hop < 8; ++hop) {
            for (int32_t i = 0; i < G->Count(); ++i)
                if (AsciiSameText(G->Child(i)->Tag(), u"stop"))
                    return G;
            UString href = HrefOf(*G);
            TElement* next = href.size() > 1 && href[0] == u'#' ? FindById(UStringView(href).substr(1)) : nullptr;
            G = next && IsSvgGradientTag(next->Tag()) && next != G ? next : nullptr;
        }
        return nullptr;
    }

    // A gradient's geometry and stops as read from its attributes, once per
    // walk and viewport.
    struct TGradient {
        bool Radial = false, User = false;
        float X1 = 0, Y1 = 0, X2 = 1, Y2 = 0;        // linear
        float CX = .5f, CY = .5f, R = .5f, FX = .5f, FY = .5f; // radial
        THtMatrixData Transform;
        std::vector<UString> Offsets;
        std::vector<TAlphaColor> Colours; // at the stops' own opacity
    };
    // Keyed by gradient element; an entry is reused only while the viewport is the same, since
    // user-space percentages depend on it.
    std::unordered_map<const TElement*, std::pair<TSvgViewport, TGradient>> FGradients;

    const TGradient* Gradient(TElement* G)
    {
        auto it = FGradients.find(G);
        if (it != FGradients.end() && it->second.first.Width == FViewport.Width
            && it->second.first.Height == FViewport.Height)
            return &it->second.second;
        TGradient d;
        const UString& units = G->GetAttribute(u"gradientunits");
        // objectBoundingBox is the default: coordinates are then fractions of the shape's bounds.
        d.User = AsciiSameText(units, u"userspaceonuse");
        d.Radial = AsciiSameText(G->Tag(), u"radialgradient");
        float vw = FViewport.Width, vh = FViewport.Height;
        if (d.Radial) {
            d.CX = GradientCoord(G->GetAttribute(u"cx"), d.User, vw, 0.5f);
            d.CY = GradientCoord(G->GetAttribute(u"cy"), d.User, vh, 0.5f);
            // A radial r percentage refers to the normalised diagonal, as for circles.
            d.R = GradientCoord(G->GetAttribute(u"r"), d.User, std::sqrt((vw * vw + vh * vh) / 2), 0.5f);
            // The focus defaults to the centre.
            d.FX = G->HasAttribute(u"fx") ? GradientCoord(G->GetAttribute(u"fx"), d.User, vw, d.CX) : d.CX;
            d.FY = G->HasAttribute(u"fy") ? GradientCoord(G->GetAttribute(u"fy"), d.User, vh, d.CY) : d.CY;
        } else {
            d.X1 = GradientCoord(G->GetAttribute(u"x1"), d.User, vw, 0);
            d.Y1 = GradientCoord(G->GetAttribute(u"y1"), d.User, vh, 0);
            // The default linear vector runs left to right across the box, from 0,0 to 1,0.
            d.X2 = GradientCoord(G->GetAttribute(u"x2"), d.User, vw, 1);
            d.Y2 = GradientCoord(G->GetAttribute(u"y2"), d.User, vh, 0);
        }
        // An absent transform leaves identity.
        ParseSvgTransform(G->GetAttribute(u"gradienttransform"), d.Transform);
        if (TElement* owner = StopsOwner(G))
            for (int32_t i = 0; i < owner->Count(); ++i) {
                TElement* stop = owner->Child(i);
                if (!AsciiSameText(stop->Tag(), u"stop"))
                    continue;
                const TSVGElementStyle* ss = SvgStyle(*stop);
                d.Offsets.push_back(stop->GetAttribute(u"offset"));
                // Offsets stay as text and are read per brush with its extent; a stop without SVG
                // style falls back to opaque black.
                d.Colours.push_back(ss ? ScaleAlpha(ss->StopColor, ss->StopOpacity) : 0xFF000000u);
            }
        auto& slot = FGradients[G];
        slot = {FViewport, std::move(d)};
        return &slot.second;
    }

    // The brush of the gradient Url ("#id") names, over Path's bounds for
    // box units, its stops' alpha scaled by Alpha.
    std::unique_ptr<THtBrush> GradientBrush(const UString& Url, const THtPath& Path, float Alpha)
    {
        // Url is expected as "#id"; its first character is dropped unread.
        TElement* g = FindById(UStringView(Url).substr(1));
        if (!g || !IsSvgGradientTag(g->Tag()))
            return nullptr;
        const TGradient& d = *Gradient(g);
        if (d.Colours.empty())
            return nullptr;
        TRectF box = Path.GetBounds();
        // Box units need a box with area: a horizontal line's bounds have zero height, so it gets
        // no gradient.
        if (!d.User && (!(box.Width() > 0) || !(box.Height() > 0)))
            return nullptr;
        // For box units the unit square is scaled to the box and moved to its top-left: a box at
        // 10,20 of 100 x 50 maps 0.5,0.5 to 60,45.
        THtMatrixData gm;
        if (!d.User)
            gm = MultiplyMatrix(ScalingMatrix(box.Width(), box.Height()), TranslationMatrix(box.Left, box.Top));
        // gradientTransform applies in gradient units, before the box mapping.
        if (d.Transform.Flags != mfIdentity)
            gm = MultiplyMatrix(d.Transform, gm);
        auto brush = Kind.CreateBrush(0);
        float extent;
        if (d.Radial) {
            brush->CreateRadialGradient(0, 0, d.CX, d.CY, d.FX, d.FY, std::max(0.f, d.R),
                gm.Flags == mfIdentity ? nullptr : std::make_unique<THtCustomMatrix>(gm));
            // extent is the gradient's length in user units, used to turn length offsets into
            // fractions.
            extent = d.User ? d.R : d.R * std::max(box.Width(), box.Height());
        } else {
            // The angle is measured clockwise from up: a vector pointing right is 90, one pointing
            // down is atan2(0, -dy) = 180.
            float angle = d.Y1 == d.Y2 ? (d.X1 < d.X2 ? 90.f : 270.f)
                                       : float(std::atan2(d.X2 - d.X1, d.Y1 - d.Y2) * 180 / M_PI);
            brush->CreateGradient(TRectF{d.X1, d.Y1, d.X2, d.Y2}, 0, 0, angle, box);
            if (gm.Flags != mfIdentity)
                brush->Matrix = std::make_unique<THtCustomMatrix>(gm);
            // For box units the length is scaled by the larger box side, so 0 to 1 across a 200 x
            // 50 box is 200.
            extent = std::max(std::fabs(d.X2 - d.X1), std::fabs(d.Y2 - d.Y1));
            if (!d.User)
                extent *= std::max(box.Width(), box.Height());
        }
        std::vector<float> positions(d.Offsets.size());
        std::vector<TAlphaColor> colours(d.Colours.size());
        float alpha = Alpha;
        for (size_t i = 0; i < d.Offsets.size(); ++i) {
            positions[i] = StopOffset(d.Offsets[i], extent);
            // Offsets never go backwards: "0.6" after "0.8" becomes 0.8.
            if (i > 0)
                positions[i] = std::max(positions[i], positions[i - 1]);
            colours[i] = ScaleAlpha(d.Colours[i], alpha);
        }
        brush->SetGradientColors(positions, colours);
        return brush;
    }

    // Each stop at its own index: a percentage or a number is a fraction of
    // the gradient's length, a length in user units is divided by that
    // length; all capped to 0..1 and never before the stop ahead.
public:
    static float StopOffset(UStringView Text, float Extent)
    {
        // A missing offset is 0.
        if (Text.empty())
            return 0;
        float v = SvgLength(Text, 100, 0);
        UStringView t = Text;
        while (!t.empty() && t.back() == u' ')
            t.remove_suffix(1);
        bool percent = !t.empty() && t.back() == u'%';
        bool number = !t.empty() && ((t.back() >= u'0' && t.back() <= u'9') || t.back() == u'.');
        // Examples: "50%" gives 0.5, "0.3" stays 0.3, "20px" with Extent 200 gives 0.1; a unit
        // with no positive extent gives 1.
        if (percent)
            v /= 100;
        else if (!number)
            v = Extent > 0 ? v / Extent : 1;
        // NaN becomes 0 and every value is held to 0..1.
        return std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f);
    }

private:
    // --- Text ---

    struct TRun {
        UString Text;
        const TSVGElementStyle* Style;
        float X, Y, Width;
        const TElement* Owner; // the text or tspan the run's text is a child of
    };

    static UString Collapsed(UStringView s)
    {
        // Each run of blanks becomes one space; leading blanks are dropped and trailing ones kept
        // as one, so "  a \n b " gives "a b ".
        UString out;
        bool space = false;
        for (char16_t c : s) {
            if (c == u' ' || c == u'\n' || c == u'\t' || c == u'\r') {
                space = true;
                continue;
            }
            if (space && !out.empty())
                out += u' ';
            space = false;
            out += c;
        }
        if (space && !out.empty())
            out += u' ';
        return out;
    }

    // The runs of a text element placed in user units (y the baseline).
    std::vector<TRun> TextRuns(TSVGBaseElement& E, const TSVGElementStyle& S)
    {
        std::vector<TRun> runs;
        if (!E.Document)
            return runs;
        // dx and dy add to x and y; all four default to 0.
        float x = SvgLength(E.GetAttribute(u"x"), FViewport.Width) + SvgLength(E.GetAttribute(u"dx"), FViewport.Width);
        float y = SvgLength(E.GetAttribute(u"y"), FViewport.Height) + SvgLength(E.GetAttribute(u"dy"), FViewport.Height);
        AddRuns(E, S, x, y, runs, 0);
        if (!runs.empty() && runs.front().Text.size() && runs.front().Text[0] == u' ')
            runs.front().Text.erase(0, 1);
        // The anchor moves the whole line.
        float left = runs.empty() ? x : runs.front().X, right = left;
        for (TRun& r : runs) {
            // Widths are measured again with each run's own style so that the line's right end is
            // known.
            r.Width = Kind.MeasureString(r.Text, StyleFont(*E.Document, *r.Style), THtTextStyle(), 1);
            right = std::max(right, r.X + r.Width);
        }
        // Example: runs from 10 to 110 with text-anchor middle move left by 50.
        float shift = S.TextAnchor == taMiddle ? -(right - left) / 2 : S.TextAnchor == taEnd ? -(right - left) : 0;
        for (TRun& r : runs)
            r.X += shift;
        return runs;
    }

    void AddRuns(TElement& E, const TSVGElementStyle& S, float& X, float& Y, std::vector<TRun>& Runs, int Depth)
    {
        // Nested tspans deeper than 32 are ignored.
        if (Depth > 32)
            return;
        for (int32_t i = 0; i < E.Count(); ++i) {
            TElement* c = E.Child(i);
            if (c->IsText()) {
                UString t = Collapsed(c->TextContent());
                if (t.empty())
                    continue;
                float w = Kind.MeasureString(t, StyleFont(*E.Document, S), THtTextStyle(), 1);
                Runs.push_back(TRun{t, &S, X, Y, w, &E});
                // X carries on across runs and out of tspans, so text after a tspan continues
                // where the tspan ended.
                X += w;
                continue;
            }
            auto* span = dynamic_cast<TSVGBaseElement*>(c);
            const TSVGElementStyle* cs = SvgStyle(*c);
            if (!span || !cs || span->Kind() != skTSpan || cs->Display() == dsNone)
                continue;
            // An absolute x or y on a tspan moves the pen for it and for everything after it; dx
            // and dy then shift it further.
            if (span->HasAttribute(u"x"))
                X = SvgLength(span->GetAttribute(u"x"), FViewport.Width);
            if (span->HasAttribute(u"y"))
                Y = SvgLength(span->GetAttribute(u"y"), FViewport.Height);
            X += SvgLength(span->GetAttribute(u"dx"), FViewport.Width);
            Y += SvgLength(span->GetAttribute(u"dy"), FViewport.Height);
            AddRuns(*span, *cs, X, Y, Runs, Depth + 1);
        }
    }

    // The box of E's runs; with Part, of the runs inside that tspan only.
    bool TextBox(TSVGBaseElement& E, const TSVGElementStyle& S, TRectF& R, const TElement* Part = nullptr)
    {
        std::vector<TRun> runs = TextRuns(E, S);
        bool any = false;
        for (const TRun& r : runs) {
            if (Part) {
                const TElement* o = r.Owner;
                // Climbs from the run's owner towards E; runs outside Part stop at E or at the top
                // and are skipped.
                while (o && o != Part && o != &E)
                    o = o->ElementParent();
                if (o != Part)
                    continue;
            }
            THtFont& font = StyleFont(*E.Document, *r.Style);
            // A run's box spans one line height from baseline minus ascent.
            TRectF b{r.X, r.Y - font.Ascent, r.X + r.Width, r.Y - font.Ascent + font.LineHeight};
            R = any ? Union(R, b) : b;
            any = true;
        }
        return any;
    }

    void DrawText(TSVGBaseElement& E, const TSVGElementStyle& S, float Opacity)
    {
        if (Mode == wmHit) {
            TRectF box;
            THtMatrixData inverse;
            // Hit testing uses the whole text's box, not each run's, and reports the text element.
            if (S.Visibility() != cvHidden && TextBox(E, S, box) && InvertMatrix(FMatrix, inverse)) {
                TPointF p = TransformPoint(inverse, Point);
                if (p.X >= box.Left && p.X < box.Right && p.Y >= box.Top && p.Y < box.Bottom)
                    Hit = FHitUse ? const_cast<TElement*>(FHitUse) : &E;
            }
            return;
        }
        for (const TRun& r : TextRuns(E, S)) {
            const TSVGElementStyle& rs = *r.Style;
            // fill none hides a run; a fill of 0 paints black below, as for shapes.
            if (rs.Visibility() == cvHidden || rs.Fill == kSvgNone)
                continue;
            THtFont& font = StyleFont(*E.Document, rs);
            TAlphaColor c = ScaleAlpha(rs.Fill == 0 ? 0xFF000000u : rs.Fill, rs.FillOpacity() * Opacity);
            if (!(c >> 24))
                continue;
            THtTextStyle ts;
            ts.Color = c;
            // The colour is set on both the font and the text style.
            font.SetColor(c);
            Canvas->DrawString(r.Text, TRectF{r.X, r.Y - font.Ascent, r.X + r.Width, r.Y - font.Ascent + font.LineHeight},
                font, ts);
        }
    }

    // --- Images ---

    TRectF ImageRect(TSVGBaseElement& E)
    {
        float x = SvgLength(E.GetAttribute(u"x"), FViewport.Width);
        float y = SvgLength(E.GetAttribute(u"y"), FViewport.Height);
        float w = SvgLength(E.GetAttribute(u"width"), FViewport.Width);
        float h = SvgLength(E.GetAttribute(u"height"), FViewport.Height);
        // A missing or non-positive width or height takes the picture's own size when a picture is
        // available.
        if (w <= 0 || h <= 0)
            if (THtImage* img = SvgElementImage(E)) {
                if (w <= 0)
                    w = float(img->Width());
                if (h <= 0)
                    h = float(img->Height());
            }
        // Negative sizes are held to 0 so the rectangle is never inverted.
        return TRectF{x, y, x + std::max(0.f, w), y + std::max(0.f, h)};
    }

    void DrawImage(TSVGBaseElement& E, const TSVGElementStyle& S, float Opacity)
    {
        TRectF r = ImageRect(E);
        // Both modes need a non-empty rectangle; hit testing does not need the picture itself.
        if (r.Width() <= 0 || r.Height() <= 0)
            return;
        if (Mode == wmHit) {
            THtMatrixData inverse;
            if (S.Visibility() != cvHidden && InvertMatrix(FMatrix, inverse)) {
                TPointF p = TransformPoint(inverse, Point);
                if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom)
                    Hit = FHitUse ? const_cast<TElement*>(FHitUse) : &E;
            }
            return;
        }
        THtImage* img = SvgElementImage(E);
        if (S.Visibility() == cvHidden || !img || img->Width() <= 0 || img->Height() <= 0)
            return;
        // Opacity here already includes the element's own.
        Canvas->DrawImage(*img, r, Opacity);
    }
};

} // namespace

float SvgStopOffset(UStringView Text, float Extent)
{
    return TSvgWalk::StopOffset(Text, Extent);
}

void PaintSvgContent(THtCanvas& Canvas, TSVGElement& Svg, const TRectF& Box, float Opacity)
{
    // Box is the svg's border box; only its content box is drawn into.
    TRectF content = ContentBox(Svg, Box);
    if (!(content.Width() > 0) || !(content.Height() > 0))
        return;
    TSvgWalk walk(Svg, Canvas.Kind(), wmPaint);
    walk.Canvas = &Canvas;
    // The drawing's origin is the content's top-left in the canvas's current coordinates.
    THtMatrixData m = MultiplyMatrix(TranslationMatrix(content.Left, content.Top), Canvas.CurrentMatrix());
    walk.Run(m, content.Width(), content.Height(), Opacity);
}

TElement* SvgElementAt(TSVGElement& Svg, const TRectF& Box, TPointF P)
{
    TRectF content = ContentBox(Svg, Box);
    if (!Svg.Document || !(content.Width() > 0) || !(content.Height() > 0))
        return nullptr;
    // P and Box share coordinates; points outside the content box miss without a walk.
    if (P.X < content.Left || P.X >= content.Right || P.Y < content.Top || P.Y >= content.Bottom)
        return nullptr;
    TSvgWalk walk(Svg, Svg.Document->CanvasKind(), wmHit);
    walk.Point = P;
    // Hit mode needs no canvas, and opacity plays no part in it.
    walk.Run(TranslationMatrix(content.Left, content.Top), content.Width(), content.Height(), 1);
    return walk.Hit;
}

TRectF SvgDocumentBox(const TElement& E)
{
    TSVGElement* svg = OwnerSvg(E);
    if (!svg || !svg->Document)
        return TRectF{};
    // Boxes come in the document's absolute coordinates, as the svg's border rect does.
    TRectF border = svg->AbsoluteBorderRect();
    if (svg == &E)
        return border;
    TRectF content = ContentBox(*svg, border);
    TSvgWalk walk(*svg, svg->Document->CanvasKind(), wmBounds);
    walk.Target = &E;
    walk.Run(TranslationMatrix(content.Left, content.Top), content.Width(), content.Height(), 1);
    // Empty when E is never drawn, e.g. inside defs and not referenced by any use.
    return walk.Bounds;
}

} // namespace qb
