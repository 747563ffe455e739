#include "css/styled_node.h"

#include "core/string_hash.h"
#include "markup/html_parser.h"
#include "markup/implied_end.h"
#include "markup/node_list.h"

namespace qb {

namespace {

bool IsBlank(char16_t c)
{
    return c <= u' ';
}

} // namespace

TStyledHTMLNode::TStyledHTMLNode()
    : FStyle(std::make_unique<TBaseElementStyle>())
{
    FStyle->FElement = this;
}

TStyledHTMLNode::~TStyledHTMLNode() = default;

THtNodeClass TStyledHTMLNode::NodeClass() const
{
    return Class();
}

void TStyledHTMLNode::UpdateClassHashes()
{
    FClassHashes.clear();
    UStringView text = GetAttribute(u"class");
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    if (begin == end)
        return;
    auto add = [this](UStringView name) {
        TCSSClassRec rec;
        rec.s.assign(name);
        for (char16_t& c : rec.s)
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c + 32);
        rec.hash = HashStringRS(rec.s);
        FClassHashes.push_back(std::move(rec));
    };
    if (!HasFlag(efMultiClass)) {
        add(text.substr(begin, end - begin));
        return;
    }
    size_t i = begin;
    while (i < end) {
        size_t start = i;
        while (i < end && !IsBlank(text[i]))
            ++i;
        add(text.substr(start, i - start));
        while (i < end && IsBlank(text[i]))
            ++i;
    }
}

TStyledHTMLNode* TStyledHTMLNode::PreviousElementSibling() const
{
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
    THtNodeList* children = FNodes;
    if (!children)
        return;
    TStyledHTMLNode* previous = nullptr;
    int32_t index = 0;
    for (THtNode* node : *children) {
        auto* child = static_cast<TStyledHTMLNode*>(node);
        child->FPrevElement = previous;
        if (child->TagType == htIdent) {
            child->FElementIndex = ++index;
            previous = child;
        } else {
            child->FElementIndex = 0;
        }
    }
}

THtmlNode* TStyledHTMLNode::FindImpliedClose(UStringView ATag, THtmlNode* ARoot)
{
    return HtmlImpliedClose(this, ATag, ARoot);
}

void TStyledHTMLNode::AfterInternalParse()
{
    RenameParsedNode(*this, [](THtmlNode& node, UStringView color) { node.SetAttribute(u"color", color); });
}

void TStyledHTMLNode::ParseAttributes(THtmlParser& HP)
{
    THtmlNode::ParseAttributes(HP);
    if (!FAttributes)
        return;
    for (const THtAttribute& a : FAttributes->List)
        ParseAttribute(a.Name.View(), a.Value);
}

bool TStyledHTMLNode::SetAttribute(UStringView Name, UStringView Value)
{
    if (!THtmlNode::SetAttribute(Name, Value))
        return false;
    UString name = AsciiLower(Name);
    ParseAttribute(name, Value);
    return true;
}

void TStyledHTMLNode::ParseAttribute(UStringView Param, UStringView Value)
{
    if (Param == u"class") {
        for (char16_t c : Value)
            if (IsBlank(c)) {
                SetFlagBit(efMultiClass, true);
                break;
            }
        UpdateClassHashes();
    }
}

TStyledHTMLNode* TStyledHTMLNode::RootElement() const
{
    const TStyledHTMLNode* node = this;
    for (;;) {
        if (node->Tag() == u"html")
            return const_cast<TStyledHTMLNode*>(node);
        if (!node->FParent)
            return const_cast<TStyledHTMLNode*>(node);
        node = node->StyledParent();
    }
}

} // namespace qb
