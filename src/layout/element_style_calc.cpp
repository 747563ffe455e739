// After the cascade: display fix-ups, stacking contexts and z-index, flags,
// and the ::before and ::after pseudo-elements.

#include <algorithm>

#include "css/builtin_sheets.h"
#include "css/css_style_sheet.h"
#include "layout/document.h"
#include "layout/generated_content.h"
#include "layout/image_element.h"
#include "layout/text_element.h"

namespace qb {

namespace {

bool IsPositionedOut(TElementPosition p)
{
    return p == epAbsolute || p == epFixed || p == epRunning;
}

} // namespace

void TElement::AfterCascade()
{
    if (IsText()) {
        FindContainer();
        auto* p = static_cast<TElement*>(StyledParent());
        SetFlagBit(efVisible, p && p->HasFlag(efVisible));
        return;
    }
    TBaseElementStyle* s = Style();
    if (!s)
        return;
    TDisplayStyle d = s->Display();
    TElementPosition pos = s->Position();

    // A stacking context: opacity, transform, z-index, a root, the body.
    bool stacking = s->Opacity() < 1 || s->HasTransform() || s->HasProp(cspZIndex) || IsLayoutRoot()
        || IsReplacedElement() || TagId() == THtTagId::Body;
    SetFlagBit(efStackingContext, stacking);
    if (stacking)
        ZIndexList.assign(1, 0);
    else
        ZIndexList.clear();

    // A floated inline becomes a block (the cascade did floats and out-of-flow boxes).
    if (s->Float() != fNone && (d == dsInline || d == dsInlineBlock || d == dsInlineFlex || d == dsInlineTable)
        && d != dsNone)
        s->SetDisplay(d = dsBlock);
    FindContainer();
    auto* parent = static_cast<TElement*>(StyledParent());
    const TBaseElementStyle* ps = parent ? parent->Style() : nullptr;
    if (d == dsTableRowGroup && !(ps && (ps->Display() == dsTable || ps->Display() == dsInlineTable)))
        s->SetDisplay(d = dsBlock);
    // Table cells are laid out by table layout; without it a cell is an inline-block.
    if (d == dsTableCell) {
        s->SetDisplay(d = dsInlineBlock);
        SetFlagBit(efTableCell, true);
    }
    if (d == dsInline && ps && (ps->Display() == dsFlex || ps->Display() == dsInlineFlex))
        s->SetDisplay(d = dsInlineBlock);

    // Z-index: doubled when given, 1 for positioned and floated elements; a
    // non-zero value goes into the nearest stacking context's list.
    if (!IsLayoutRoot()) {
        int32_t z = s->ZIndex();
        bool positioned = pos != epStatic || s->Float() != fNone;
        if (s->HasProp(cspZIndex))
            z *= 2;
        else if (positioned)
            z = 1;
        if (z != 0) {
            for (TStyledHTMLNode* c = StyledParent(); c; c = c->StyledParent()) {
                auto* ce = static_cast<TElement*>(c);
                if (ce->HasFlag(efStackingContext)) {
                    auto it = std::lower_bound(ce->ZIndexList.begin(), ce->ZIndexList.end(), z);
                    if (it == ce->ZIndexList.end() || *it != z)
                        ce->ZIndexList.insert(it, z);
                    break;
                }
            }
        }
    }

    if (s->Float() == fLeft || s->Float() == fRight)
        if (auto* bc = static_cast<TElement*>(BlockContainer()))
            bc->SetFlagBit(efHasFloatElements, true);
    // Hidden boxes are placed too (they keep their room and can be shown).
    if ((IsPositionedOut(pos) || pos == epRelative) && parent)
        parent->SetFlag(efHasOutOfFlowElements, true, nullptr, false, true);
}

void TElement::BindStyle()
{
    TStyledHTMLNode::BindStyle();
    // While the cascade walks the tree in document order: the counters hold
    // the values this element sees, so its generated content is made now.
    if (Document && Document->InCascade() && !IsText() && !FPseudo && Style())
        UpdatePseudoElements();
}

void TElement::UpdatePseudoElements()
{
    const TBaseElementStyle* s = Style();
    TDisplayStyle d = s->Display();
    // Only when some sheet has rules for them.
    if (Document && Document->GenerateContent) {
        const TCSSStyleSheet& defaults = DefaultStyleSheet();
        const TCSSStyleSheet& page = Document->Cascade.Styles;
        for (bool before : {true, false}) {
            bool any = before ? defaults.HasBeforeRules() || page.HasBeforeRules()
                              : defaults.HasAfterRules() || page.HasAfterRules();
            if (!any || d == dsNone) {
                UpdatePseudoElement(before, nullptr);
                continue;
            }
            TCSSWeightList wl(8);
            TCSSPseudo pc = PseudoBit(before ? pcBefore : pcAfter);
            defaults.GetElementSelectors(this, wl, before ? defaults.Before : defaults.After, pc);
            page.GetElementSelectors(this, wl, before ? page.Before : page.After, pc);
            UpdatePseudoElement(before, wl.Count() > 0 ? &wl : nullptr);
        }
    }
}

void TElement::UpdatePseudoElement(bool IsBefore, const TCSSWeightList* Rules)
{
    TElement* pe = IsBefore ? BeforeElement() : AfterElement();
    if (!Rules) {
        if (pe) {
            if (TFlow* f = ContainerFlow())
                f->Reset();
            if (SelfFlow)
                SelfFlow->Reset();
            if (IsBefore)
                SetBefore(nullptr);
            else
                SetAfter(nullptr);
        }
        return;
    }
    if (!pe) {
        auto made = std::make_unique<TElement>();
        made->SetTag(IsBefore ? u"::before" : u"::after");
        made->TagType = htIdent;
        made->FPseudo = true;
        pe = made.get();
        if (IsBefore)
            SetBefore(std::move(made));
        else
            SetAfter(std::move(made));
    }
    pe->Index = Index;
    pe->Document = Document;
    TBaseElementStyle* ps = pe->EnsureStyle();
    pe->ResetStyle();
    ps->Inherit(Style());
    ps->ApplyWeightList(*Rules);
    pe->BindStyle();
    ps->SetCalculatedOpacity(Style()->CalculatedOpacity() * ps->Opacity());
    pe->FindContainer();
    pe->ComputeBoxEdges();
    const TCSSValue* content = ps->OwnProp(cspContent);
    bool none = !content;
    UString text;
    if (content)
        none = !GeneratedContentText(*this, *content, text);
    if (none) {
        ps->SetDisplay(dsNone);
        pe->SetFlagBit(efVisible, false);
        pe->ClearChildren();
        return;
    }
    if ((pe->OutofFlow()) && ps->Display() != dsNone)
        ps->SetDisplay(dsBlock);
    // Positioned pseudo-elements are looked for when boxes are placed.
    if (ps->Position() != epStatic && ps->Display() != dsNone)
        SetFlag(efHasOutOfFlowElements, true, nullptr, false, true);
    pe->SetFlagBit(efVisible, ps->Display() != dsNone && ps->Visibility() != cvHidden && HasFlag(efVisible));
    pe->SetFlagBit(efHasBackground, ps->BackgroundPresent());
    pe->SetFlagBit(efHasBorder, ps->BorderPresent());
    pe->SetFlagBit(efStyleCalculated, true);
    // A data: image becomes an image child of the picture's size.
    if (IsDataImage(text)) {
        if (pe->Count() != 1 || pe->Child(0)->NodeClass() != TImageElement::Class()) {
            pe->ClearChildren();
            pe->AddChild(TImageElement::Class());
        }
        auto* img = static_cast<TImageElement*>(pe->Child(0));
        img->FPseudo = true; // no pseudo-elements of its own
        img->Index = Index;
        img->EnsureStyle();
        img->ResetStyle();
        img->Style()->Inherit(ps);
        img->BindStyle();
        img->FindContainer();
        img->ComputeBoxEdges();
        img->SetFlagBit(efVisible, pe->HasFlag(efVisible));
        img->SetFlagBit(efStyleCalculated, true);
        img->SetDataSource(text);
        pe->UpdateRelativeEdges();
        return;
    }
    if (pe->Count() != 1 || !pe->Child(0)->IsText()) {
        pe->ClearChildren();
        pe->AddChild(TTextElement::Class());
    }
    auto* t = static_cast<TTextElement*>(pe->Child(0));
    if (t->Content() != text)
        t->SetContent(text);
    t->AfterCascade();
    pe->UpdateRelativeEdges();
}

} // namespace qb
