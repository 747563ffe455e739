// The document: parsing into itself, style sheets, styles and the layout pass.

#include "layout/document.h"

#include <cmath>

#include "core/exception.h"
#include "css/css_style_sheet.h"
#include "layout/floats.h"
#include "layout/overflow_data.h"
#include "layout/text_element.h"
#include "markup/html_encoding.h"
#include "markup/html_page.h"
#include "markup/tree_walk.h"

namespace qb {

// Falls back to DefaultCanvasKind() and throws when neither gives a kind. The document acts as its
// own Document and Container and always lays out as a block.
THtDocument::THtDocument(const THtCanvasKind* AKind)
    : FKind(AKind ? AKind : DefaultCanvasKind())
{
    if (!FKind)
        throw EHtException("No canvas class provided to HTML document");
    Document = this;
    Container = this;
    EnsureStyle()->SetDisplay(dsBlock);
    FRootFlow = std::make_unique<TFlow>(this);
    FScrollBars = std::make_shared<THeadlessScrollBars>();
    Animations.SetKeepEnded(true); // for OnAnimationEnd
    FSelection = std::make_unique<TDocSelection>(*this);
}

THtDocument::~THtDocument()
{
    // No tick, queued update or picture load reaches the document once these return.
    DetachImageLoads();
    LeaveAnimationThread();
    Animations.Clear();
    OverflowData.reset();
    SetBefore(nullptr);
    SetAfter(nullptr);
    // The children's boxes leave the flows before anything is freed.
    FRootFlow->Reset();
    ClearChildren();
}

void THtDocument::LoadHTML(UStringView Text)
{
    LoadText(THtmlText{UString(Text)});
}

void THtDocument::LoadText(THtmlText Text)
{
    // A new page has no file until LoadfromFile gives it its own.
    CurrentFile.clear();
    // The flows are reset before ClearChildren, so no flow keeps boxes of freed children.
    FRootFlow->Reset();
    if (SelfFlow)
        SelfFlow->Reset();
    ClearChildren();
    SetTag(THtName());
    Index = 0;
    std::vector<UString> declarations = ParseHtmlInto(this, std::move(Text), &Encoding, &Codepage);
    RecordParse(declarations);
    // Clearing this flag makes the next CalcStyles collect the sheets again from the new tree.
    FSheetsCollected = false;
    StyleChanged(true);
    NeedRecalc = true;
}

void THtDocument::LoadBytes(std::string_view Bytes)
{
    LoadText(DecodeHtmlBytes(Bytes));
}

void THtDocument::ParseStyles(UStringView StyleText)
{
    // ConnectResources runs first so that imports in StyleText can be fetched through GetURL.
    ConnectResources();
    Cascade.ParseStyles(StyleText);
    RegisterCustomFonts();
    StyleChanged(true);
}

TElement* THtDocument::Body() const
{
    TElement* found = nullptr;
    WalkTree(const_cast<THtDocument*>(this), [&](THtNode* n) {
        if (found)
            return false;
        if (n->TagId() == THtTagId::Body && n != this) {
            found = static_cast<TElement*>(n);
            return false;
        }
        // Only the document itself and html elements return true, so a body found anywhere else is
        // not returned, and the document itself stands in when no body is found.
        return n == this || n->TagId() == THtTagId::Html;
    }, [](THtNode*) {});
    return found ? found : const_cast<THtDocument*>(this);
}

bool THtDocument::CalcStyles()
{
    if (!FSheetsCollected) {
        ConnectResources();
        Cascade.CollectStyleSheets(this);
        RegisterCustomFonts();
        FSheetsCollected = true;
    }
    Cascade.MediaWidth = int32_t(std::lround(FClientWidth));
    bool recalc = false;
    // Paged output, or EnableAnimations being off, gives the cascade no animation list.
    Cascade.Animations = EnableAnimations && !Paged ? &Animations : nullptr;
    FInCascade = true;
    // FInCascade is reset even when the cascade throws, so InCascade() never stays true after an
    // error.
    try {
        Cascade.CalcStyles(this, &recalc);
    } catch (...) {
        FInCascade = false;
        throw;
    }
    FInCascade = false;
    StylesChanged = false;
    // The pass counter is bumped again after the cascade, so values resolved during it are not
    // reused.
    NewResolvePass();
    AfterCascadeAll();
    if (!Animations.Empty())
        AnimationsStarted();
    return recalc;
}

void THtDocument::NewResolvePass()
{
    // 0 stands for "none" in the resolved values.
    if (++FResolvePass == 0)
        FResolvePass = 1;
}

void THtDocument::AfterCascadeAll()
{
    SetFlagBit(efVisible, true);
    WalkTree(this, [](THtNode* n) {
        auto* e = static_cast<TElement*>(n);
        // The document has no parent, so AfterCascade runs for every element except the document
        // itself.
        if (e->Parent())
            e->AfterCascade();
        return true;
    }, [](THtNode*) {});
}

void THtDocument::Layout(float Width, float Height)
{
    FClientWidth = Width;
    FClientHeight = Height;
    NeedRecalc = false;
    // The media width is set before CalcStyles so that media queries see the new viewport.
    Cascade.SetMedia(this, Cascade.Media, int32_t(std::lround(Width)));
    CalcStyles();
    NewResolvePass();
    // The root: the viewport's size.
    OuterRect = TRectF{0, 0, Width, Height};
    InnerWidth = Width;
    InnerHeight = Height;
    SizeFlags = sfWidthFixed | sfWidthDefinite | sfHeightFixed | sfHeightDefinite;
    FRootFlow->Reset();
    // Restores the TakeExtraLayout budget for this pass.
    FExtraLayouts = 0;
    CalcBoxes(*FRootFlow);
    BeforeCalcLayout();
    if (THtLineBlock* box = LineBlocks.First()) {
        box->Left = 0;
        box->Top = 0;
    }
    CalcLayout();
    // CalcLayout may move the root's box, so the root is put back at the origin.
    OuterRect.Left = OuterRect.Top = 0;
    // The scroll bars go where their elements ended up.
    for (TOverflowData* o : FOverflows)
        o->Updatepos();
}

void THtDocument::SetScrollBars(std::shared_ptr<IHtScrollBarFactory> AFactory)
{
    FScrollBars = std::move(AFactory);
    // Each reset frees that element's scroll data, which is expected to remove it from FOverflows;
    // the loop runs until the list is empty.
    while (!FOverflows.empty())
        FOverflows.back()->Element->OverflowData.reset();
}

void THtDocument::RegisterOverflow(TOverflowData* O)
{
    FOverflows.push_back(O);
}

void THtDocument::UnregisterOverflow(TOverflowData* O)
{
    // std::erase removes every occurrence of O, so an entry registered twice is removed
    // completely.
    std::erase(FOverflows, O);
}

} // namespace qb
