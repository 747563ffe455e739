// The field set, the label, the comment element and the document's
// registry of native controls.

#include <algorithm>

#include "graphics/path.h"
#include "layout/document.h"
#include "layout/form_elements.h"
#include "markup/tag_id.h"
#include "markup/tree_walk.h"

namespace qb {

// --- THtNativeControls ---

void THtNativeControls::SetFactory(std::shared_ptr<IHtControlFactory> AFactory)
{
    // Each element frees its control; the next layout makes new ones.
    std::vector<TBaseInputElement*> elements = FElements;
    for (TBaseInputElement* e : elements) {
        e->FreeControl();
        e->StyleChanged(true);
    }
    FFactory = std::move(AFactory);
}

void THtNativeControls::Register(TBaseInputElement* E)
{
    if (std::find(FElements.begin(), FElements.end(), E) == FElements.end())
        FElements.push_back(E);
}

void THtNativeControls::Unregister(TBaseInputElement* E)
{
    FElements.erase(std::remove(FElements.begin(), FElements.end(), E), FElements.end());
}

void THtNativeControls::EndPaint()
{
    // Controls of elements that were not painted (scrolled away, hidden,
    // removed from the layout) are not shown.
    for (TBaseInputElement* e : FElements)
        if (e->PlacedPass != FPass && e->Control() && e->Control()->IsVisible())
            e->Control()->SetVisible(false);
}

// --- TFieldSetElement ---

TElement* TFieldSetElement::Legend() const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (Child(i)->TagId() == THtTagId::Legend)
            return Child(i);
    return nullptr;
}

std::unique_ptr<THtPath> TFieldSetElement::BorderClipPath(const THtCanvasKind& Kind, const TRectF& R) const
{
    TElement* legend = Legend();
    if (!legend || !legend->Style() || legend->Style()->Display() == dsNone || legend->LineBlocks.Count() == 0)
        return nullptr;
    TRectF l = legend->AbsoluteBorderRect();
    TRectF own = AbsoluteBorderRect();
    // The legend's box where this border box is painted (R may be scrolled).
    float dx = R.Left - own.Left, dy = R.Top - own.Top;
    l = TRectF{l.Left + dx, l.Top + dy, l.Right + dx, l.Bottom + dy};
    if (l.Width() <= 0 || l.Bottom <= R.Top - 100)
        return nullptr;
    // The box grown by 100 on every side, notched down to the legend's
    // bottom across its width.
    const float m = 100;
    std::unique_ptr<THtPath> path = Kind.CreatePath();
    path->MoveTo(R.Left - m, R.Top - m);
    path->LineTo(l.Left, R.Top - m);
    path->LineTo(l.Left, l.Bottom);
    path->LineTo(l.Right, l.Bottom);
    path->LineTo(l.Right, R.Top - m);
    path->LineTo(R.Right + m, R.Top - m);
    path->LineTo(R.Right + m, R.Bottom + m);
    path->LineTo(R.Left - m, R.Bottom + m);
    path->CloseFigure();
    return path;
}

// --- THtLabelElement ---

TBaseInputElement* THtLabelElement::LabelledControl() const
{
    const UString& target = GetAttribute(u"for");
    TBaseInputElement* found = nullptr;
    THtNode* top = const_cast<THtLabelElement*>(this);
    if (!target.empty()) {
        top = Document ? static_cast<THtNode*>(Document) : top;
        while (top->Parent())
            top = top->Parent();
    }
    WalkTree(top, [&](THtNode* n) {
        if (found)
            return false;
        auto* e = dynamic_cast<TBaseInputElement*>(n);
        if (e && (target.empty() ? e->TagId() == THtTagId::Input : e->GetAttribute(u"id") == target))
            found = e;
        return !found;
    }, [](THtNode*) {});
    return found;
}

bool THtLabelElement::DoMouseDown(bool Down)
{
    TBaseInputElement* control = LabelledControl();
    if (!control)
        return false;
    // A press inside the control itself is the control's.
    for (const THtNode* n = Document ? Document->HoverElement() : nullptr; n; n = n->Parent())
        if (n == control)
            return true;
    control->DoMouseDown(Down);
    return true;
}

// --- THtCommentElement ---

void THtCommentElement::AfterCascade()
{
    TElement::AfterCascade();
    if (Style())
        Style()->SetDisplay(dsNone);
}

} // namespace qb
