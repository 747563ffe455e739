#include "layout/paint_order.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "css/element_style.h"
#include "layout/document.h"
#include "layout/element.h"
#include "layout/image_element.h"
#include "layout/paint_transform.h"

namespace qb {

namespace {

constexpr float kUnbounded = 1000000;

struct TWalkState {
    TElement* E;
    const TPaintKey* Prefix; // the keys of the enclosing stacking context
    int32_t Layer;           // the parent's layer in that context
    int32_t Clip;
    float Opacity; // up to the nearest layer
    float Shown;   // the product of all opacities: 0 hides
    TPointF Scroll;
    int32_t Group;
};

bool ClipsOverflow(const TBaseElementStyle& S)
{
    return S.OverflowX() != eoVisible || S.OverflowY() != eoVisible;
}

// The layer of an element in its stacking context: z-index x 2 when given,
// 1 for other positioned, floated, transformed and translucent elements,
// plus the parent's layer.
int32_t OwnLayer(const TBaseElementStyle& S, int32_t ParentLayer)
{
    if (S.HasProp(cspZIndex))
        return S.ZIndex() * 2 + ParentLayer;
    // A transformed or translucent element paints as a positioned one does.
    bool positioned = (S.Position() != epStatic && S.Position() != epRunning) || S.Float() == fLeft
        || S.Float() == fRight || S.HasTransform() || S.Opacity() < 1;
    return positioned ? ParentLayer + 1 : ParentLayer;
}

TRectF Intersect(const TRectF& A, const TRectF& B)
{
    TRectF r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
        std::min(A.Bottom, B.Bottom)};
    if (r.Right < r.Left)
        r.Right = r.Left;
    if (r.Bottom < r.Top)
        r.Bottom = r.Top;
    return r;
}

// Whether what an element paints can overlap: content, or a border or
// shadow over its background. Only then does its opacity need a layer; the
// colours of a lone box take the opacity themselves.
bool MayOverlap(const TElement& E, const TBaseElementStyle& S, const std::vector<TElement*>& Content)
{
    return !Content.empty() || E.BorderTop > 0 || E.BorderRight > 0 || E.BorderBottom > 0 || E.BorderLeft > 0
        || !S.NoShadow() || dynamic_cast<const TImageElement*>(&E);
}

TRectF Moved(const TRectF& R, TPointF D) { return TRectF{R.Left + D.X, R.Top + D.Y, R.Right + D.X, R.Bottom + D.Y}; }

class TOrderWalk {
public:
    TOrderWalk(THtDocument& ADoc, bool AKeepTransparent)
        : Doc(ADoc)
        , KeepTransparent(AKeepTransparent)
    {
    }

    TPaintOrder Run()
    {
        Collect();
        // Sorting indexes moves 4 bytes where an item would move its key
        // and fields; the items are then moved once into place.
        std::vector<uint32_t> index(Order.Items.size());
        for (uint32_t i = 0; i < index.size(); ++i)
            index[i] = i;
        const std::vector<TPaintItem>& items = Order.Items;
        std::stable_sort(index.begin(), index.end(),
            [&items](uint32_t A, uint32_t B) { return items[A].Key < items[B].Key; });
        std::vector<TPaintItem> sorted;
        sorted.reserve(items.size());
        for (uint32_t i : index)
            sorted.push_back(std::move(Order.Items[i]));
        Order.Items = std::move(sorted);
        return std::move(Order);
    }

private:
    void Collect()
    {
        std::vector<TWalkState> stack;
        std::vector<TElement*> content;
        // Stacking contexts' keys, kept while their descendants are walked.
        std::vector<std::unique_ptr<TPaintKey>> prefixes;
        prefixes.push_back(std::make_unique<TPaintKey>());
        Doc.PushContent(content);
        for (TElement* c : content)
            stack.push_back({c, prefixes.back().get(), 0, -1, 1, 1, TPointF{0, 0}, -1});
        int32_t order = 0;
        while (!stack.empty()) {
            TWalkState w = stack.back();
            stack.pop_back();
            TElement* e = w.E;
            auto keyOf = [&](int32_t Layer) {
                TPaintKey key = *w.Prefix;
                key.emplace_back(Layer, order++);
                return key;
            };
            if (e->IsText()) {
                if (e->LineBlocks.Count() > 0)
                    Order.Items.push_back({e, keyOf(w.Layer), w.Clip, w.Opacity, w.Scroll, w.Group});
                continue;
            }
            const TBaseElementStyle* s = e->Style();
            if (!s || s->Display() == dsNone)
                continue;
            float shown = w.Shown * s->Opacity();
            if (shown <= 0 && !KeepTransparent)
                continue;
            // An absolutely positioned element escapes the clips between it
            // and its containing block; a fixed one all of them.
            if (s->Position() == epFixed) {
                w.Clip = -1;
            } else if (s->Position() == epAbsolute) {
                TElement* block = e->PositionedAncestor();
                auto it = block ? FContentClip.find(block) : FContentClip.end();
                w.Clip = it != FContentClip.end() ? it->second : -1;
            }
            int32_t layer = OwnLayer(*s, w.Layer);
            TPaintKey key = keyOf(layer);
            const TPaintKey* prefix = w.Prefix;
            int32_t childLayer = layer;
            if (e->HasFlag(efStackingContext)) {
                prefixes.push_back(std::make_unique<TPaintKey>(key));
                prefix = prefixes.back().get();
                childLayer = 0;
            }
            content.clear();
            // A replaced element paints what it holds itself (an svg's drawing).
            if (!e->IsReplacedElement())
                e->PushContent(content);
            float opacity = w.Opacity * s->Opacity();
            int32_t group = w.Group;
            int32_t clip = w.Clip;
            if (e->LineBlocks.Count() > 0) {
                THtMatrixData m;
                TTransformResult transform = ElementTransform(*e, Moved(e->AbsoluteBorderRect(), w.Scroll), m);
                if (transform == trInvisible)
                    continue;
                bool composite = s->Opacity() > 0 && s->Opacity() < 1 && MayOverlap(*e, *s, content);
                if (transform == trMatrix || composite) {
                    Order.Groups.push_back(TPaintGroup{e, w.Group, transform == trMatrix,
                        transform == trMatrix ? m : THtMatrixData{}, w.Clip, composite ? s->Opacity() : 1});
                    group = int32_t(Order.Groups.size()) - 1;
                    if (composite)
                        opacity = w.Opacity;
                    if (transform == trMatrix)
                        clip = -1;
                }
                Order.Items.push_back({e, std::move(key), clip, opacity, w.Scroll, group});
            }
            if (ClipsOverflow(*s) && e->LineBlocks.Count() > 0) {
                TRectF r = Moved(DocumentPaddingBox(*e), w.Scroll);
                if (s->OverflowX() == eoVisible) {
                    r.Left = -kUnbounded;
                    r.Right = kUnbounded;
                }
                if (s->OverflowY() == eoVisible) {
                    r.Top = -kUnbounded;
                    r.Bottom = kUnbounded;
                }
                if (clip >= 0)
                    r = Intersect(r, Order.Clips[size_t(clip)]);
                // Nothing inside shows through an empty clip.
                if (r.Width() <= 0 || r.Height() <= 0)
                    continue;
                int32_t rounding = clip >= 0 ? Order.ClipRounding[size_t(clip)] : -1;
                if (s->OverflowX() != eoVisible && s->OverflowY() != eoVisible)
                    rounding = AddRoundedClip(*e, *s, w.Scroll, rounding);
                Order.Clips.push_back(r);
                Order.ClipRounding.push_back(rounding);
                clip = int32_t(Order.Clips.size()) - 1;
            }
            if (s->Position() != epStatic)
                FContentClip[e] = clip;
            TPointF scroll{w.Scroll.X - float(e->ScrollLeft()), w.Scroll.Y - float(e->ScrollTop())};
            for (TElement* c : content)
                stack.push_back({c, prefix, childLayer, clip, opacity, shown, scroll, group});
        }
    }

    // The rounded padding box of E, when its corners are rounded, as a
    // rounded clip inside Outer; its index, else Outer.
    int32_t AddRoundedClip(TElement& E, const TBaseElementStyle& S, TPointF Scroll, int32_t Outer)
    {
        TRectF border = Moved(E.AbsoluteBorderRect(), Scroll);
        TCornerRadii radii = ResolveCornerRadii(S, border.Width(), border.Height())
                                 .Inset(E.BorderTop, E.BorderRight, E.BorderBottom, E.BorderLeft);
        if (radii.Empty())
            return Outer;
        Order.Rounded.push_back(TRoundedClip{Moved(DocumentPaddingBox(E), Scroll), radii, Outer});
        return int32_t(Order.Rounded.size()) - 1;
    }

    THtDocument& Doc;
    bool KeepTransparent;
    TPaintOrder Order;
    // The clip of a positioned element's content, for absolutely positioned
    // descendants.
    std::unordered_map<const TElement*, int32_t> FContentClip;
};

} // namespace

TPaintOrder CollectPaintOrder(THtDocument& Doc, bool KeepTransparent)
{
    return TOrderWalk(Doc, KeepTransparent).Run();
}

TRectF DocumentPaddingBox(const TElement& E)
{
    TRectF r = E.AbsoluteBorderRect();
    return TRectF{r.Left + E.BorderLeft, r.Top + E.BorderTop, r.Right - E.BorderRight, r.Bottom - E.BorderBottom};
}

} // namespace qb
