/*
 * Builds the page's style sheet and computes every element's style from it. CollectStyleSheets
 * fills Styles in a fixed order: the compatibility sheet in quirks mode, then global text, then
 * host text, then style elements and linked sheets in tree order. LoadSheet fetches linked and
 * imported sheets through OnGetURL under depth, count and cycle limits. CalcStyles walks the tree,
 * keeps an ancestor filter in step with the walk, and hands each element whose style is not
 * current to CalcElement. CalcElement matches the default, page and own sheets into one weight
 * list and reports layout and repaint needs. Own sheets come from a keyed cache that holds one
 * reference per sheet.
 */
#include "css/cascade.h"

#include <algorithm>

#include "core/ascii_text.h"
#include "core/text_functions.h"
#include "core/url_functions.h"
#include "css/builtin_sheets.h"
#include "css/selector_matching.h"
#include "markup/tree_walk.h"

namespace qb {

namespace {

// FLoadedSheets counts every attempt that reaches OnGetURL, failed fetches included. The count is
// not reset between collections, so this limit covers every collection made with this cascade.
constexpr int32_t kMaxLinkedSheets = 256; // linked and imported sheets of one page
// Linked sheets load at depth 0 and imports named in style text at depth 1. Each nested import
// adds one, and a sheet deeper than 16 is not fetched.
constexpr int32_t kMaxImportDepth = 16;

// CalcElement recomputes these bits on every pass from the element's place in the tree and its
// href. The other bits of the current set, such as those SetPseudoClass sets, are carried over.
constexpr TCSSPseudo kStructural = PseudoBit(pcLink) | PseudoBit(pcFirstChild) | PseudoBit(pcLastChild)
    | PseudoBit(pcOnlyChild) | PseudoBit(pcFirstOfType) | PseudoBit(pcOnlyOfType) | PseudoBit(pcEmpty);

// Nodes of these kinds get display none without any rule being matched, and their subtrees are
// skipped.
bool IsInvisibleKind(const TStyledHTMLNode* n)
{
    return n->TagType == htScript || n->TagType == htStyle || n->TagType == htComment || n->TagType == htDirective;
}

} // namespace

// A leading "<!--" is dropped along with the last three characters, which are taken as the closing
// "-->". A leading "<![CDATA[" is handled the same way, with "]]>" as the last three. Example:
// "<!-- a{} -->" has 12 characters, so substr(4, 5) leaves " a{} ". Text shorter than 7 (or 12)
// characters that starts with the wrapper yields an empty string.
UString StyleElementText(UStringView Content)
{
    UStringView text = TrimBlanks(Content);
    if (text.substr(0, 4) == u"<!--")
        text = text.substr(4, text.size() >= 7 ? text.size() - 7 : 0);
    else if (text.substr(0, 9) == u"<![CDATA[")
        text = text.substr(9, text.size() >= 12 ? text.size() - 12 : 0);
    return UString(text);
}

TCSSCascade::TCSSCascade()
{
    // This function is handed to BuildSelfStyleSheet, so elements build their own sheets through
    // the cache. It captures this, and because copying is deleted the pointer always names the
    // cascade that owns the function.
    FCacheFunction = [this](const UString& key) { return CachedOwnSheet(key); };
}

TCSSCascade::~TCSSCascade()
{
    // Drops the cache's own reference to each sheet, which was taken when the sheet was created.
    for (auto& entry : FOwnCache)
        StyleSheetRelease(entry.second);
}

// Key joins the virtual style and the style attribute text with U+0001. The first request for a
// key parses both halves, as declarations of a universal rule, into a new sheet; later requests
// reuse that sheet. Returns null while CacheOwnStyles is off.
TCSSStyleSheet* TCSSCascade::CachedOwnSheet(const UString& Key)
{
    if (!CacheOwnStyles)
        return nullptr;
    auto it = FOwnCache.find(Key);
    if (it == FOwnCache.end()) {
        auto* sheet = new TCSSStyleSheet;
        sheet->RefCounter = 1; // the cache's reference
        // Without a U+0001, split is npos. virtualStyle is then the whole key, and split + 1 wraps
        // to 0, so style is the whole key as well.
        size_t split = Key.find(u'\x01');
        UStringView virtualStyle = UStringView(Key).substr(0, split);
        UStringView style = UStringView(Key).substr(split + 1);
        sheet->Parse(u"*{" + UString(virtualStyle) + u"}", 0xFF000000);
        sheet->Parse(u"*{" + UString(style) + u"}", 0xFF000000);
        it = FOwnCache.emplace(Key, sheet).first;
    }
    // Adds a reference for the caller on top of the cache's, so a new sheet leaves with a count of
    // 2.
    StyleSheetAddRef(it->second);
    return it->second;
}

// Styles.URL is set during the parse so relative URLs in the text resolve against ABaseURL, or
// against BaseURL when ABaseURL is empty. It is restored before imports load. Only the imports
// this text added, counted from the list's size beforehand, are fetched, at depth 1.
void TCSSCascade::ParseStyles(UStringView StyleText, UStringView ABaseURL)
{
    UString saved = Styles.URL;
    Styles.URL.assign(ABaseURL.empty() ? UStringView(BaseURL) : ABaseURL);
    size_t imports = Styles.Imports().size();
    Styles.Parse(StyleText);
    // Imports are fetched where the sheet that names them was parsed.
    std::vector<UString> added(Styles.Imports().begin() + ptrdiff_t(imports), Styles.Imports().end());
    Styles.URL = saved;
    for (const UString& url : added)
        LoadSheet(url, 1);
}

// Nothing is fetched when there is no callback, the depth or sheet limit is reached, the URL is
// empty, or the URL is already on FImportChain. Example: a imports b and b imports a. While b's
// imports load the chain is [a, b], so a is not read again. The same URL reached on separate
// chains is fetched each time.
void TCSSCascade::LoadSheet(UStringView URL, int32_t Depth)
{
    if (!OnGetURL || Depth > kMaxImportDepth || FLoadedSheets >= kMaxLinkedSheets || URL.empty())
        return;
    // A sheet that imports itself, directly or through others, is read once
    // on that chain.
    if (std::find(FImportChain.begin(), FImportChain.end(), URL) != FImportChain.end())
        return;
    // The count is taken before the fetch, so a URL that OnGetURL cannot supply still uses up one
    // of the 256.
    ++FLoadedSheets;
    UString text;
    if (!OnGetURL(URL, text))
        return;
    UString saved = Styles.URL;
    Styles.URL.assign(URL);
    size_t imports = Styles.Imports().size();
    Styles.Parse(text);
    std::vector<UString> added(Styles.Imports().begin() + ptrdiff_t(imports), Styles.Imports().end());
    Styles.URL = saved;
    // The URL stays on the chain only while its imports load, so their own imports can find it
    // there.
    FImportChain.emplace_back(URL);
    for (const UString& url : added)
        LoadSheet(url, Depth + 1);
    FImportChain.pop_back();
}

// Returning false keeps the walk out of a style or link element's children. Media sets are tested
// only once every sheet is in.
void TCSSCascade::CollectStyleSheets(TStyledHTMLNode* Root)
{
    if (Root->QuirksMode())
        Styles.Assign(CompatibilityStyleSheet());
    if (!GlobalStyles.empty())
        ParseStyles(GlobalStyles);
    if (!HostStyles.empty())
        ParseStyles(HostStyles);
    WalkTree(Root, [&](THtNode* n) {
        if (n->TagId() == THtTagId::Style) {
            UStringView type = n->GetAttribute(u"type");
            if (type.empty() || AsciiSameText(type, u"text/css"))
                ParseStyles(StyleElementText(n->Content()));
            return false;
        }
        if (n->TagId() == THtTagId::Link) {
            UStringView type = n->GetAttribute(u"type");
            UStringView rel = n->GetAttribute(u"rel");
            UStringView media = TrimBlanks(n->GetAttribute(u"media"));
            // A link is read as a sheet when its type is text/css or its rel is stylesheet, and
            // its media is empty, "all" or the name of the current medium. Its rel must also not
            // start with "alternate" (so "alternate stylesheet" is skipped), and it must have an
            // href, which is resolved against BaseURL when one is set.
            bool sheet = AsciiSameText(type, u"text/css") || AsciiSameText(rel, u"stylesheet");
            bool mediaOk = media.empty() || AsciiSameText(media, u"all")
                || (TCSSMediaInfo.Find(media) == int32_t(Media));
            const UString& href = n->GetAttribute(u"href");
            if (sheet && mediaOk && !AsciiStartsText(rel, u"alternate") && !href.empty())
                LoadSheet(BaseURL.empty() ? UStringView(href) : UStringView(CombineURL(BaseURL, href)), 0);
            return false;
        }
        return true;
    }, [](THtNode*) {});
    Styles.TestMediaSets(Media, MediaWidth, DeviceWidth);
}

// The medium and widths are stored before the test, so they stay even when it returns false and no
// node is marked.
bool TCSSCascade::SetMedia(TStyledHTMLNode* Root, TCSSMedia AMedia, int32_t AWidth, int32_t ADeviceWidth)
{
    Media = AMedia;
    MediaWidth = AWidth;
    DeviceWidth = ADeviceWidth;
    if (!Styles.TestMediaSets(Media, MediaWidth, DeviceWidth))
        return false;
    WalkTree(Root, [](THtNode* n) {
        static_cast<TStyledHTMLNode*>(n)->StyleChanged(true);
        return true;
    }, [](THtNode*) {});
    return true;
}

// EnsureStyle gives E a style if it has none; the result is whatever ApplyPseudoClass reports.
bool TCSSCascade::SetPseudoClass(TStyledHTMLNode* E, TCSSPseudoClass PC, bool Add)
{
    return E->EnsureStyle()->ApplyPseudoClass(PC, Add);
}

// The root's font size is set to DefaultFontSize only before its first calculation. The filter is
// rebuilt on every call and used only when the page sheet has at least kMinFilteredChains ancestor
// chains.
bool TCSSCascade::CalcStyles(TStyledHTMLNode* Root, bool* NeedRecalc)
{
    bool recalc = false, repaint = false;
    if (!Root->HasFlag(efStyleCalculated))
        Root->EnsureStyle()->SetIntFontSize(DefaultFontSize);
    // The filter holds the ancestors of the element being styled, those
    // above Root included.
    FFiltering = UseAncestorFilter && Styles.Main.AncestorChains >= kMinFilteredChains;
    FAncestors = TAncestorFilter();
    std::vector<const TStyledHTMLNode*> above;
    // Element ancestors of Root are gathered nearest first and pushed from the far end, so the
    // outermost goes in first. For html > body > Root the vector is [body, html], and html is
    // pushed before body.
    for (const TStyledHTMLNode* p = Root->StyledParent(); p; p = p->StyledParent())
        if (p->IsElement())
            above.push_back(p);
    for (size_t i = above.size(); i-- > 0 && FFiltering;)
        FAncestors.Push(above[i]);
    TSelectorMatchMemo memo;
    WalkTree(
        Root,
        [&](THtNode* n) {
            auto* e = static_cast<TStyledHTMLNode*>(n);
            // These nodes are reset to display none and marked invisible and calculated, and their
            // children are not visited.
            if (IsInvisibleKind(e)) {
                TBaseElementStyle* s = e->EnsureStyle();
                s->Reset();
                s->SetDisplay(dsNone);
                e->SetFlagBit(efVisible, false);
                e->SetFlagBit(efStyleCalculated, true);
                return false;
            }
            if (!e->IsElement()) {
                // An untagged root only holds the page.
                if (e->Parent())
                    return false;
                // Untagged nodes with a parent are skipped. The untagged root is shown as a
                // visible block and its children are walked.
                e->EnsureStyle()->SetDisplay(dsBlock);
                e->SetFlagBit(efVisible, true);
                e->UpdateChildPositions();
                return true;
            }
            auto* parent = e->StyledParent();
            // The parent becomes an ancestor in the filter when its first
            // element child comes: elements without any are no one's ancestor.
            if (FFiltering && parent && parent->IsElement())
                FAncestors.PushOnce(parent);
            // A parent's efStyleCalculated is set only when the walk leaves it. A parent restyled
            // in this pass therefore still lacks the flag while its children are visited, so they
            // are restyled too, against its new style.
            bool current = e->HasFlag(efStyleCalculated) && (!parent || parent->HasFlag(efStyleCalculated));
            if (!current)
                CalcElement(e, recalc, repaint);
            e->UpdateChildPositions();
            return true;
        },
        [this](THtNode* n) {
            auto* e = static_cast<TStyledHTMLNode*>(n);
            if (FFiltering)
                FAncestors.PopIf(e);
            // Setting the flag after the subtree is what keeps the children of a restyled parent
            // from counting as current.
            if (e->IsElement())
                e->SetFlagBit(efStyleCalculated, true);
        });
    if (NeedRecalc)
        *NeedRecalc = recalc;
    return repaint;
}

// Restyles one element. It recomputes the pseudo-class set, resets the style and inherits the
// parent's, then matches the three sheets. From the result it derives opacity, writing direction,
// box edges, block display for out-of-flow boxes and visibility, and it reports changes against
// the saved last properties.
void TCSSCascade::CalcElement(TStyledHTMLNode* E, bool& NeedRecalc, bool& NeedRepaint)
{
    TBaseElementStyle* style = E->EnsureStyle();
    TStyledHTMLNode* parent = E->StyledParent();
    const TBaseElementStyle* parentStyle = style->ParentStyle();

    // Structural pseudo-classes.
    TCSSPseudo pc = (style->CurrentPC() & ~kStructural) | (parent ? E->StructuralPseudo() : 0);
    // Structural bits apply only under a parent. The link and empty bits are set even on a
    // parentless element, and empty on any element without child nodes.
    if (E->TagId() == THtTagId::A && E->HasAttribute(u"href"))
        pc |= PseudoBit(pcLink);
    if (E->Count() == 0)
        pc |= PseudoBit(pcEmpty);
    style->SetCurrentPC(pc);

    TDisplayStyle oldDisplay = style->Display();
    TCSSVisibility oldVisibility = style->Visibility();
    // An element counts as calculated before when it has properties or was visible. Its last
    // properties are saved once here, so StyleChanged can compare the new style with them below;
    // they are dropped at the end.
    bool wasCalculated = style->HasProps() || E->HasFlag(efVisible);
    if (wasCalculated && !style->HasLastProps())
        style->SaveLastProps();
    E->ResetStyle();
    style->Inherit(parentStyle);

    if (!E->HasFlag(efSelfStyleProcessed))
        E->BuildSelfStyleSheet(FCacheFunction);

    // FWL is reused across elements, so it is cleared before rules are collected from the default,
    // page and own sheets, in that order.
    FWL.Clear();
    const TCSSStyleSheet& defaults = DefaultStyleSheet();
    const TAncestorFilter* filter = FFiltering ? &FAncestors : nullptr;
    defaults.GetElementSelectors(E, FWL, defaults.Main, 0, filter);
    Styles.GetElementSelectors(E, FWL, Styles.Main, 0, filter);
    if (const TCSSStyleSheet* own = E->SelfStyleSheet())
        own->GetElementSelectors(E, FWL, own->Main, 0, filter);
    style->ApplyWeightList(FWL);
    if (Animations)
        ApplyKeyFrames(E, *style);

    // A new container binds the style; otherwise it is bound here, so that
    // the font size is computed once.
    TStyledHTMLNode* oldContainer = E->Container;
    if (E->FindContainer() == oldContainer)
        E->BindStyle();
    // Opacity compounds down the tree: 0.5 under a parent at 0.5 gives 0.25. Without a parent
    // style the factor is 1.
    style->SetCalculatedOpacity((parentStyle ? parentStyle->CalculatedOpacity() : 1) * style->Opacity());
    E->SetFlagBit(efVertical, style->WritingMode() != wmHorizontalTB);
    E->ComputeBoxEdges();

    // Floats and out-of-flow boxes are blocks; a flex container stays one
    // (an inline one becomes a block-level one).
    bool outOfFlow = style->Float() != fNone || style->Position() == epAbsolute || style->Position() == epFixed
        || style->Position() == epRunning;
    TDisplayStyle shown = style->Display();
    // Example: a float with display inline or inline-block becomes block, and one with inline-flex
    // becomes flex. The values none, table and flex are kept.
    if (outOfFlow && shown != dsNone && shown != dsTable && shown != dsFlex)
        style->SetDisplay(shown == dsInlineFlex ? dsFlex : dsBlock);

    // Change reporting is skipped for parentless elements. A changed display needs both layout and
    // repaint, while a changed visibility needs only a repaint. A style that differs from the last
    // properties also starts transitions when animations run.
    if (parent) {
        if (style->Display() != dsNone && style->HasLastProps()) {
            bool recalc = false, repaint = false;
            bool changed = style->StyleChanged(recalc, repaint);
            NeedRecalc |= recalc;
            NeedRepaint |= repaint;
            if (changed && Animations)
                style->StartTransitions(*Animations);
        }
        if (wasCalculated && style->Display() != oldDisplay) {
            NeedRecalc = true;
            NeedRepaint = true;
        } else if (wasCalculated && style->Visibility() != oldVisibility) {
            NeedRepaint = true;
        }
    }
    style->DropLastProps();

    // The parent was restyled before its children in this pass, or kept its flag from an earlier
    // one. An untagged parent counts as visible, and running-position elements are never visible.
    bool parentVisible = !parent || parent->HasFlag(efVisible) || !parent->IsElement();
    E->SetFlagBit(efVisible, style->Display() != dsNone && style->Visibility() != cvHidden && parentVisible
            && style->Position() != epRunning);
    E->SetFlagBit(efHasBackground, style->BackgroundPresent());
    E->SetFlagBit(efHasBorder, style->BorderPresent());
    E->UpdateRelativeEdges();
}

// Only called when Animations is set. Steps are looked up once per name, and with at least two a
// stepper for the element is added to Animations. The current frame's key-frame rules are then
// applied over the element's matched rules.
void TCSSCascade::ApplyKeyFrames(TStyledHTMLNode* E, TBaseElementStyle& Style)
{
    Style.DropAbsentAnimation();
    TCSSAnimation* animation = Style.Animation();
    if (!animation)
        return;
    if (!animation->StepsLoaded()) {
        TCSSAnimationSteps steps;
        Styles.GetAnimationSteps(animation->Name(), steps);
        animation->SetSteps(steps);
        if (steps.size() >= 2) {
            auto stepper = std::make_unique<TAnimatedElement>();
            stepper->Element = E;
            stepper->Style = &Style;
            stepper->Animation = Style.SharedAnimation();
            stepper->ChangeStyle = true;
            stepper->NeedRecalc = true;
            Animations->Add(std::move(stepper));
        }
    }
    if (animation->Steps().size() < 2)
        return; // no key frames of that name: it never runs
    int32_t frame = animation->GetFrameIndex();
    FKeyFrameWL.Clear();
    Styles.GetAnimationSelectors(animation->Name(), frame, FKeyFrameWL);
    Style.ApplyWeightList(FKeyFrameWL, true);
}

} // namespace qb
