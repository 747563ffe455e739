// Readable text of an HTML subtree: InnerText, the streaming FastInnerText,
// RawInnerText, and SetInnerText.

#include <vector>

#include "core/char_classes.h"
#include "markup/html_node.h"
#include "markup/node_list.h"

namespace qb {

namespace {

// Nodes whose content is not text a reader sees, and whose children are skipped.
bool IsHiddenKind(const THtNode& node)
{
    switch (node.TagType) {
    case htScript:
    case htStyle:
    case htComment:
    case htDirective:
    case htCData:
        return true;
    default:
        return false;
    }
}

bool IsParagraphTag(UStringView tag)
{
    static constexpr UStringView kTags[] = {u"p", u"pre", u"blockquote", u"li", u"tr", u"div", u"h1", u"h2", u"h3", u"h4", u"h5"};
    for (UStringView t : kTags)
        if (t == tag)
            return true;
    return false;
}

bool IsWhiteSpaceText(const THtNode& node)
{
    if (!node.Tag().empty())
        return false;
    for (char16_t c : node.Content())
        if (!IsBlankChar(c))
            return false;
    return true;
}

// Step 4 of the readable text of a paragraph-like node: its text, which
// starts at text[start], is trimmed, and a line break put in front unless
// it opens its block.
void ShapeParagraph(THtNode& node, UString& text, size_t start)
{
    if (text.size() == start || !IsParagraphTag(node.Tag()))
        return;
    THtNode* parent = node.Parent();
    bool opensBlock = false;
    if (parent && (IsParagraphTag(parent->Tag()) || parent->Tag() == u"body")) {
        opensBlock = true;
        for (THtNode* sibling : *parent->ChildNodeList()) {
            if (sibling == &node)
                break;
            if (!IsWhiteSpaceText(*sibling)) {
                opensBlock = false;
                break;
            }
        }
    }
    size_t lead = start;
    while (lead < text.size() && IsBlankChar(text[lead]))
        ++lead;
    text.erase(start, lead - start);
    if (opensBlock)
        return;
    while (text.size() > start && IsBlankChar(text.back()))
        text.pop_back();
    text.insert(start, u"\r\n");
}

} // namespace

void THtmlNode::AdjustInnerText(UString&, size_t)
{
}

void THtmlNode::AppendRawText(UString&)
{
}

UString THtmlNode::GetInnerText()
{
    struct TFrame {
        THtNode* Node;
        size_t Start;
        int32_t Next;
    };
    UString text;
    std::vector<TFrame> stack;

    auto finish = [&](THtNode* node, size_t start) {
        if (!IsHiddenKind(*node)) {
            ShapeParagraph(*node, text, start);
            const THtName& tag = node->Tag();
            if ((tag == u"td" || tag == u"th") && node->Parent() && node->Parent()->LastChildTag() != node)
                text += u'\t';
        }
        if (auto* html = dynamic_cast<THtmlNode*>(node))
            html->AdjustInnerText(text, start);
    };
    auto enter = [&](THtNode* node) {
        size_t start = text.size();
        const THtName& tag = node->Tag();
        if (tag == u"br")
            text += u"\r\n";
        else if (!IsHiddenKind(*node) && tag != u"img" && tag != u"a")
            text += node->Content();
        if (IsHiddenKind(*node) || tag == u"noscript" || node->Count() == 0)
            finish(node, start);
        else
            stack.push_back({node, start, 0});
    };

    enter(this);
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        if (frame.Next >= frame.Node->Count()) {
            TFrame done = frame;
            stack.pop_back();
            finish(done.Node, done.Start);
            continue;
        }
        enter(frame.Node->ChildNodes(frame.Next++));
    }
    return text;
}

void THtmlNode::FastInnerText(TFastString& FS)
{
    struct TFrame {
        THtNode* Node;
        int32_t Next;
    };
    std::vector<TFrame> stack;
    auto closing = [&](THtNode* node) {
        static constexpr UStringView kTags[] = {u"p", u"pre", u"blockquote", u"li", u"tr", u"div", u"h1", u"h2",
            u"h3", u"h4", u"h5", u"td", u"th"};
        for (UStringView t : kTags)
            if (node->Tag() == t) {
                FS.Add(u"\r\n");
                return;
            }
    };
    auto enter = [&](THtNode* node) {
        const THtName& tag = node->Tag();
        if (tag == u"br")
            FS.Add(u"\r\n");
        else if (!IsHiddenKind(*node) && tag != u"a" && tag != u"img")
            FS.Add(node->Content());
        if (tag != u"head" && node->Count() > 0)
            stack.push_back({node, 0});
        else
            closing(node);
    };
    enter(this);
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        if (frame.Next >= frame.Node->Count()) {
            THtNode* done = frame.Node;
            stack.pop_back();
            closing(done);
            continue;
        }
        enter(frame.Node->ChildNodes(frame.Next++));
    }
}

UString THtmlNode::GetRawInnerText()
{
    UString out;
    if (IsHiddenKind(*this) || FTag == u"noscript")
        return out;
    struct TFrame {
        THtNode* Node;
        int32_t Next;
    };
    std::vector<TFrame> stack{{this, 0}};
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        if (frame.Next >= frame.Node->Count()) {
            stack.pop_back();
            continue;
        }
        THtNode* child = frame.Node->ChildNodes(frame.Next++);
        if (IsHiddenKind(*child) || child->Tag() == u"noscript")
            continue;
        if (auto* html = dynamic_cast<THtmlNode*>(child))
            html->AppendRawText(out);
        if (child->Count() > 0)
            stack.push_back({child, 0});
    }
    return out;
}

void THtmlNode::SetInnerText(UStringView Value)
{
    THtNode* keep = Count() > 0 && ChildNodes(0)->Tag().empty() ? ChildNodes(0) : nullptr;
    if (keep)
        FNodes->Delete(0);
    ClearChildren();
    if (keep)
        GetNodes()->Add(keep);
    else
        keep = AddChild(GetElementClass(u"", nullptr));
    keep->SetContent(UString(Value));
}

} // namespace qb
