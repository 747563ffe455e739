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
    // Script, style, comment, directive and CDATA nodes count as hidden; text nodes and every
    // other element are visible.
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

bool IsParagraphTag(THtTagId tag)
{
    // These tags get trimming and a leading line break in GetInnerText, and a trailing line break
    // in FastInnerText.
    switch (tag) {
    case THtTagId::P:
    case THtTagId::Pre:
    case THtTagId::BlockQuote:
    case THtTagId::Li:
    case THtTagId::Tr:
    case THtTagId::Div:
    case THtTagId::H1:
    case THtTagId::H2:
    case THtTagId::H3:
    case THtTagId::H4:
    case THtTagId::H5:
        return true;
    default:
        return false;
    }
}

bool IsCellTag(THtTagId tag)
{
    return tag == THtTagId::Td || tag == THtTagId::Th;
}

bool IsWhiteSpaceText(const THtNode& node)
{
    // Only untagged text nodes can qualify; an empty text node counts as white space.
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
    // Nothing to shape when the node added no text or is not paragraph-like.
    if (text.size() == start || !IsParagraphTag(node.TagId()))
        return;
    THtNode* parent = node.Parent();
    bool opensBlock = false;
    // The node opens its block when its parent is paragraph-like or body and every earlier sibling
    // is white-space text, so the first p of a body gets no leading break.
    if (parent && (IsParagraphTag(parent->TagId()) || parent->TagId() == THtTagId::Body)) {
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
    // Leading blanks are always removed; trailing blanks are cut and a break inserted only for a
    // node that does not open its block.
    size_t lead = start;
    while (lead < text.size() && IsBlankChar(text[lead]))
        ++lead;
    text.erase(start, lead - start);
    if (opensBlock)
        return;
    while (text.size() > start && IsBlankChar(text.back()))
        text.pop_back();
    // For example, text "a b " with start 1 loses the blank at 1 to give "ab ", then the trailing
    // blank to give "ab", and becomes "a\r\nb".
    text.insert(start, u"\r\n");
}

} // namespace

// Does nothing here; GetInnerText calls it once each node is finished, with the text and the
// length the text had when the node was entered.
void THtmlNode::AdjustInnerText(UString&, size_t)
{
}

void THtmlNode::AppendRawText(UString&)
{
}

UString THtmlNode::GetInnerText()
{
    // Start is the text length when the node was entered; Next is the index of the child to visit
    // next.
    struct TFrame {
        THtNode* Node;
        size_t Start;
        int32_t Next;
    };
    UString text;
    std::vector<TFrame> stack;

    // Runs after a node's children and appends a tab after a td or th unless it is its parent's
    // LastChildTag.
    auto finish = [&](THtNode* node, size_t start) {
        if (!IsHiddenKind(*node)) {
            ShapeParagraph(*node, text, start);
            if (IsCellTag(node->TagId()) && node->Parent() && node->Parent()->LastChildTag() != node)
                text += u'\t';
        }
        if (auto* html = dynamic_cast<THtmlNode*>(node))
            html->AdjustInnerText(text, start);
    };
    // Hidden nodes, noscript and childless nodes are finished at once, so their children are never
    // walked.
    auto enter = [&](THtNode* node) {
        size_t start = text.size();
        THtTagId tag = node->TagId();
        if (tag == THtTagId::Br)
            text += u"\r\n";
        else if (!IsHiddenKind(*node) && tag != THtTagId::Img && tag != THtTagId::A)
            text += node->Content();
        if (IsHiddenKind(*node) || tag == THtTagId::NoScript || node->Count() == 0)
            finish(node, start);
        else
            stack.push_back({node, start, 0});
    };

    enter(this);
    // The walk keeps its own stack, so a deep tree does not deepen the call stack.
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        if (frame.Next >= frame.Node->Count()) {
            // Copied first, because pop_back invalidates the frame reference.
            TFrame done = frame;
            stack.pop_back();
            finish(done.Node, done.Start);
            continue;
        }
        // enter may push_back and reallocate the stack, so frame is not used after this call.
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
        if (IsParagraphTag(node->TagId()) || IsCellTag(node->TagId()))
            FS.Add(u"\r\n");
    };
    auto enter = [&](THtNode* node) {
        THtTagId tag = node->TagId();
        if (tag == THtTagId::Br)
            FS.Add(u"\r\n");
        else if (!IsHiddenKind(*node) && tag != THtTagId::A && tag != THtTagId::Img)
            FS.Add(node->Content());
        // Unlike GetInnerText, children of hidden nodes are still walked; only head's subtree is
        // skipped.
        if (tag != THtTagId::Head && node->Count() > 0)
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
    // A hidden or noscript node gives empty text.
    if (IsHiddenKind(*this) || TagId() == THtTagId::NoScript)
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
        if (IsHiddenKind(*child) || child->TagId() == THtTagId::NoScript)
            continue;
        // Text comes only from AppendRawText of descendants; the node itself adds nothing.
        if (auto* html = dynamic_cast<THtmlNode*>(child))
            html->AppendRawText(out);
        if (child->Count() > 0)
            stack.push_back({child, 0});
    }
    return out;
}

void THtmlNode::SetInnerText(UStringView Value)
{
    // A leading untagged text child is taken out before ClearChildren and reused; otherwise a new
    // untagged child is made, so the node ends with exactly one text child holding Value.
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
