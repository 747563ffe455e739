/*
 * Builds styled pages and keeps the per-node state that the cascade and selector matching read.
 * That state covers the root's quirks flag, reference counts of shared own-style sheets, a
 * computed style made on first use, and lower-cased class names with their hashes. It also covers
 * element-sibling numbering with structural pseudo-classes, and the attribute hooks that feed
 * presentational CSS and invalidate the computed style. Class edits funnel into SetStyleClass,
 * which rewrites the attribute, sets the multi-class flag, rebuilds the hashes and invalidates.
 * Until UpdateChildPositions has run on the parent, PreviousElementSibling falls back to scanning
 * the siblings.
 */
#include "css/styled_node.h"

#include "core/ascii_text.h"
#include "core/char_classes.h"
#include "core/string_hash.h"
#include "css/css_style_sheet.h"
#include "markup/html_parser.h"
#include "markup/implied_end.h"
#include "markup/node_list.h"

namespace qb {

namespace {

// Decides efMultiClass: a value with no blank is a single class and needs no splitting.
bool HasBlank(UStringView s)
{
    for (char16_t c : s)
        if (IsBlankChar(c))
            return true;
    return false;
}

} // namespace

THtmlPage ParseStyledPage(THtmlText Text)
{
    THtmlPage page = ParseHtmlPage(std::move(Text), TStyledHTMLNode::Class());
    // The page is built from TStyledHTMLNode::Class, so its root can be cast. The flag goes on the
    // root because QuirksMode reads it only there.
    static_cast<TStyledHTMLNode*>(page.Root.get())->SetQuirksMode(page.QuirksMode());
    return page;
}

THtmlPage ParseStyledBytes(std::string_view Bytes)
{
    return ParseStyledPage(DecodeHtmlBytes(Bytes));
}

void StyleSheetAddRef(TCSSStyleSheet* Sheet)
{
    // Relaxed ordering is enough for adding, because taking a reference needs no ordering with the
    // sheet's contents.
    if (Sheet)
        Sheet->RefCounter.fetch_add(1, std::memory_order_relaxed);
}

void StyleSheetRelease(TCSSStyleSheet* Sheet)
{
    // Acquire-release on the drop makes earlier users' writes visible to the thread that sees the
    // count reach zero and deletes the sheet. Null is ignored.
    if (Sheet && Sheet->RefCounter.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete Sheet;
}

TStyledHTMLNode::TStyledHTMLNode() = default;

TStyledHTMLNode::~TStyledHTMLNode()
{
    StyleSheetRelease(FSelfStyleSheet);
}

void TStyledHTMLNode::SetBefore(std::unique_ptr<TStyledHTMLNode> ABefore)
{
    FBefore = std::move(ABefore);
    // Assigning frees any pseudo-element it replaces. Setting the parent lets upward walks from
    // the new one reach this node, even though it is not among the children.
    if (FBefore)
        FBefore->SetParent(this);
}

void TStyledHTMLNode::SetAfter(std::unique_ptr<TStyledHTMLNode> AAfter)
{
    FAfter = std::move(AAfter);
    if (FAfter)
        FAfter->SetParent(this);
}

bool TStyledHTMLNode::QuirksMode() const
{
    const TStyledHTMLNode* root = this;
    // Walks up to the parentless node; only that root's flag counts.
    while (root->FParent)
        root = root->StyledParent();
    return root->FQuirksMode;
}

THtNodeClass TStyledHTMLNode::NodeClass() const
{
    return Class();
}

std::unique_ptr<TBaseElementStyle> TStyledHTMLNode::CreateStyle()
{
    return std::make_unique<TBaseElementStyle>();
}

TBaseElementStyle* TStyledHTMLNode::EnsureStyle()
{
    // The style is made through the virtual CreateStyle, so derived nodes supply their own style
    // type, and it is linked back to this node.
    if (!FStyle) {
        FStyle = CreateStyle();
        FStyle->SetElement(this);
    }
    return FStyle.get();
}

// --- Classes ---

void TStyledHTMLNode::UpdateClassHashes()
{
    // Cleared first, so an empty or blank-only attribute leaves no classes.
    FClassHashes.clear();
    UStringView text = GetAttribute(u"class");
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlankChar(text[begin]))
        ++begin;
    while (end > begin && IsBlankChar(text[end - 1]))
        --end;
    if (begin == end)
        return;
    // Each name is lower-cased before hashing, so "Foo" is stored as "foo" and HasClass compares
    // against that lower-case text.
    auto add = [this](UStringView name) {
        TCSSClassRec rec;
        rec.s = AsciiLower(name);
        rec.hash = HashStringRS(rec.s);
        FClassHashes.push_back(std::move(rec));
    };
    // Without efMultiClass, the whole trimmed text is taken as one class.
    if (!HasFlag(efMultiClass)) {
        add(text.substr(begin, end - begin));
        return;
    }
    size_t i = begin;
    // Splits on runs of blanks. Example: "  a  b " is trimmed to "a  b" and gives "a" and "b".
    while (i < end) {
        size_t start = i;
        while (i < end && !IsBlankChar(text[i]))
            ++i;
        add(text.substr(start, i - start));
        while (i < end && IsBlankChar(text[i]))
            ++i;
    }
}

void TStyledHTMLNode::SetStyleClass(UStringView Value)
{
    THtmlNode::SetAttribute(u"class", Value);
    // The flag is set before UpdateClassHashes, which reads it to choose between one class and
    // splitting.
    SetFlagBit(efMultiClass, HasBlank(Value));
    UpdateClassHashes();
    StyleChanged(true);
}

void TStyledHTMLNode::AddClass(UStringView CSSClass)
{
    // Padding both sides with a blank makes the search find whole names only. Example: in "ab c",
    // " a " is not found, so "a" gets added.
    UString padded = u" " + GetAttribute(u"class") + u" ";
    UString wanted = u" " + UString(CSSClass) + u" ";
    if (padded.find(wanted) != UString::npos)
        return;
    const UString& old = GetAttribute(u"class");
    // An empty attribute gets just the name; otherwise the name is appended after one blank.
    SetStyleClass(old.empty() ? UString(CSSClass) : old + u" " + UString(CSSClass));
    StyleChanged(true);
}

void TStyledHTMLNode::RemoveClass(UStringView CSSClass)
{
    if (!HasAttribute(u"class"))
        return;
    UStringView text = GetAttribute(u"class");
    std::vector<UString> parts;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlankChar(text[i]))
            ++i;
        size_t start = i;
        while (i < text.size() && !IsBlankChar(text[i]))
            ++i;
        if (i > start)
            parts.emplace_back(text.substr(start, i - start));
    }
    // Only the first exact match is removed.
    for (size_t k = 0; k < parts.size(); ++k) {
        if (parts[k] == CSSClass) {
            parts.erase(parts.begin() + ptrdiff_t(k));
            break;
        }
    }
    UString joined;
    for (const UString& p : parts)
        joined += (joined.empty() ? u"" : u" ") + p;
    // The remaining names are rejoined with single blanks, and SetStyleClass rebuilds the flag and
    // the hashes from them.
    SetStyleClass(joined);
    StyleChanged(true);
    UpdateUsedPseudoClasses();
}

bool TStyledHTMLNode::HasClass(UStringView CSSClass)
{
    for (const TCSSClassRec& c : FClassHashes)
        if (c.s == CSSClass)
            return true;
    return false;
}

// --- Structure ---

TStyledHTMLNode* TStyledHTMLNode::PreviousElementSibling() const
{
    // Fast path through the link set by UpdateChildPositions. Otherwise it scans the parent's
    // children, remembering the last htIdent node before this one.
    if (FElementIndex > 0)
        return FPrevElement;
    THtNodeList* siblings = FParent ? FParent->ChildNodeList() : nullptr;
    if (!siblings)
        return nullptr;
    TStyledHTMLNode* previous = nullptr;
    for (THtNode* node : *siblings) {
        if (node == this)
            return previous;
        if (node->TagType == htIdent)
            previous = static_cast<TStyledHTMLNode*>(node);
    }
    return nullptr;
}

void TStyledHTMLNode::UpdateChildPositions()
{
    THtNodeList* children = FNodes.get();
    if (!children)
        return;
    struct TTagCount {
        const THtStringRec* Tag;
        TStyledHTMLNode* Last;
        int32_t Count;
    };
    std::vector<TTagCount> tags;
    TStyledHTMLNode* previous = nullptr;
    int32_t index = 0;
    for (THtNode* node : *children) {
        auto* child = static_cast<TStyledHTMLNode*>(node);
        // Every child, text included, gets its previous-element link and cleared structural bits.
        // Non-elements get index 0, which sends PreviousElementSibling to the scan.
        child->FPrevElement = previous;
        child->FStructural = 0;
        if (child->TagType != htIdent) {
            child->FElementIndex = 0;
            continue;
        }
        child->FElementIndex = ++index;
        previous = child;
        const THtStringRec* tag = &child->Tag().Rec();
        TTagCount* entry = nullptr;
        // Tags match by record pointer or by equal value. The search is linear over the distinct
        // tags seen so far.
        for (TTagCount& t : tags)
            if (t.Tag == tag || t.Tag->Value == tag->Value) {
                entry = &t;
                break;
            }
        if (!entry) {
            tags.push_back({tag, child, 1});
            // The first occurrence of a tag is first-of-type, and only-of-type until the second
            // pass sees the tag repeat.
            child->FStructural |= PseudoBit(pcFirstOfType) | PseudoBit(pcOnlyOfType);
        } else {
            ++entry->Count;
            entry->Last = child;
        }
    }
    // Only-of-type goes from every element whose tag repeats.
    for (THtNode* node : *children) {
        auto* child = static_cast<TStyledHTMLNode*>(node);
        if (child->TagType != htIdent)
            continue;
        for (const TTagCount& t : tags)
            if ((t.Tag == &child->Tag().Rec() || t.Tag->Value == child->Tag().Str()) && t.Count > 1)
                child->FStructural &= ~PseudoBit(pcOnlyOfType);
        // Here index is the final element count. Example: with three elements, index 1 is
        // first-child, index 3 is last-child, and none is only-child.
        if (child->FElementIndex == 1)
            child->FStructural |= PseudoBit(pcFirstChild);
        if (child->FElementIndex == index)
            child->FStructural |= PseudoBit(pcLastChild);
        if (index == 1)
            child->FStructural |= PseudoBit(pcOnlyChild);
    }
}

// --- Parsing ---

THtmlNode* TStyledHTMLNode::FindImpliedClose(const THtName& ATag, THtmlNode* ARoot)
{
    return HtmlImpliedClose(this, ATag, ARoot);
}

void TStyledHTMLNode::AfterInternalParse()
{
    // RenameParsedNode hands over a colour value, which becomes a "color" declaration in the
    // node's virtual CSS.
    RenameParsedNode(*this, [](THtmlNode& node, UStringView color) {
        static_cast<TStyledHTMLNode&>(node).AddVirtualCSS2(u"color", color);
    });
}

void TStyledHTMLNode::ParseAttributes(THtmlParser& HP)
{
    // The base class fills FAttributes first; each attribute is then mapped to CSS.
    THtmlNode::ParseAttributes(HP);
    if (!FAttributes)
        return;
    // Reacting to an attribute never changes the attribute list.
    for (const THtAttribute& a : FAttributes->List)
        ParseAttribute(a.Name.View(), a.Value);
}

bool TStyledHTMLNode::SetAttribute(UStringView Name, UStringView Value)
{
    // When the base class rejects the value, nothing is reparsed or invalidated.
    if (!THtmlNode::SetAttribute(Name, Value))
        return false;
    // Lower-cased, so ParseAttribute sees one spelling of each name.
    UString name = AsciiLower(Name);
    ParseAttribute(name, Value);
    UpdateUsedPseudoClasses();
    StyleChanged(false); // attribute selectors may see the change
    return true;
}

void TStyledHTMLNode::StyleChanged(bool ForceRecalc)
{
    // Clears only this node's flag, so the next cascade recomputes it.
    SetFlagBit(efStyleCalculated, false);
    // A rule "a + b" may depend on this node: its next sibling is styled again too.
    if (ForceRecalc && FNextSibling)
        static_cast<TStyledHTMLNode*>(FNextSibling)->SetFlagBit(efStyleCalculated, false);
}

} // namespace qb
