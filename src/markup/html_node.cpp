/*
 * Gives THtmlNode its HTML getters and setters, parsing into a node, moving of children, and
 * element numbering. The getters fill a TFastString through FastInnerHTML or FastFormattedHTML.
 * The setters and Parse build a THtmlParser over the text, make the node or a temporary div child
 * its root and the tree's root its global root, and then call InternalParse. The class and style
 * hooks and FindImpliedClose do nothing here, so their behaviour comes only from subclasses.
 */
#include "markup/html_node.h"

#include <string>

#include "markup/html_parser.h"
#include "markup/markup_errors.h"
#include "markup/node_list.h"

namespace qb {

// A non-empty tag marks the node as an identifier tag; an empty one leaves TagType unset here.
THtmlNode::THtmlNode(UStringView ATag)
{
    SetTag(ATag);
    if (!ATag.empty())
        TagType = htIdent;
}

THtNodeClass THtmlNode::NodeClass() const
{
    return Class();
}

// These nine tags are void; every other id, unknown ones included, is not.
bool THtmlNode::IsVoidTag(THtTagId ATag)
{
    switch (ATag) {
    case THtTagId::Br:
    case THtTagId::Hr:
    case THtTagId::Img:
    case THtTagId::Col:
    case THtTagId::Wbr:
    case THtTagId::Link:
    case THtTagId::Meta:
    case THtTagId::Frame:
    case THtTagId::Input:
        return true;
    default:
        return false;
    }
}

// With the hooks as defined here, HasClass is false and AddClass does nothing, so the toggle has
// an effect only in subclasses that override them.
void THtmlNode::ToggleClass(UStringView CSSClass)
{
    if (HasClass(CSSClass))
        RemoveClass(CSSClass);
    else
        AddClass(CSSClass);
}

void THtmlNode::AfterParse()
{
}

void THtmlNode::AfterInternalParse()
{
}

void THtmlNode::CSS(UStringView)
{
}

void THtmlNode::AddClass(UStringView)
{
}

void THtmlNode::RemoveClass(UStringView)
{
}

bool THtmlNode::HasClass(UStringView)
{
    return false;
}

THtmlNode* THtmlNode::FindImpliedClose(const THtName&, THtmlNode*)
{
    return nullptr;
}

// An empty value removes the attribute rather than leaving an empty class.
void THtmlNode::SetStyleClass(UStringView Value)
{
    if (Value.empty())
        RemoveAttribute(u"class");
    else
        SetAttribute(u"class", Value);
}

void THtmlNode::SetSelfStyle(UStringView Value)
{
    SetAttribute(u"style", Value);
}

// --- HTML in and out ---

UString THtmlNode::GetInnerHTML()
{
    TFastString FS(65500);
    // Each child writes itself with its own tags, so the result is the children's outer HTML in
    // order. Children that are not THtmlNode are skipped.
    for (int32_t i = 0; i < Count(); ++i)
        if (auto* child = dynamic_cast<THtmlNode*>(ChildNodes(i)))
            child->FastInnerHTML(FS);
    return FS.AsString();
}

UString THtmlNode::GetOuterHTML()
{
    TFastString FS(65500);
    // FastInnerHTML writes the node with its own tags, which makes this the outer HTML.
    FastInnerHTML(FS);
    return FS.AsString();
}

UString THtmlNode::FormattedHTML(int32_t Spaces)
{
    TFastString FS(65500);
    bool afterBlock = false;
    FastFormattedHTML(FS, 0, Spaces, afterBlock);
    return FS.AsString();
}

void THtmlNode::SetInnerHTML(UStringView s)
{
    ClearChildren();
    // The text is parsed into a div that takes no tag from it, so an end
    // tag in the text cannot end the parse early.
    auto* div = static_cast<THtmlNode*>(AddChild(GetElementClass(u"div", nullptr)));
    div->SetTag(u"div");
    div->TagType = htIdent;
    THtmlParser HP{UString(s), false};
    HP.SetRoot(div);
    HP.SetGlobalRoot(static_cast<THtmlNode*>(Root()));
    div->InternalParse(HP);
    // The parsed children move in front of the div, and the div is then deleted. Because the
    // children were cleared first, the parsed nodes become this node's only children.
    div->MoveChildrentoParent(false);
    DeleteChild(div);
}

void THtmlNode::SetOuterHTML(UStringView s)
{
    ClearChildren();
    // Attributes are dropped too, so only what the parsed tag carries remains.
    TakeAttributes({});
    THtmlParser HP{UString(s), false};
    HP.SetRoot(this);
    HP.SetGlobalRoot(static_cast<THtmlNode*>(Root()));
    // Empty text leaves the node with no children and no attributes.
    if (!HP.NextItem())
        return;
    // A document type and the white space after it are not the element.
    while (HP.TagType() == htCustom) {
        if (!HP.NextItem())
            return;
        // One whitespace item is skipped after each declaration, and the loop checks the next item
        // again, so several declarations in a row are all passed over.
        if ((HP.TagType() == htSpace || HP.TagType() == htString) && HP.IsWhiteSpaceItem() && !HP.NextItem())
            return;
    }
    InternalParse(HP);
}

void THtmlNode::Parse(UStringView HTML)
{
    ClearChildren();
    THtmlParser HP{UString(HTML), false};
    HP.SetRoot(this);
    HP.SetGlobalRoot(static_cast<THtmlNode*>(Root()));
    InternalParse(HP);
    // Only a parentless node is made a document. If no top-level child is html or body, the node
    // itself takes the tag body: parsing "<p>x</p>" gives a body that holds the p.
    if (!Parent()) {
        for (int32_t i = 0; i < Count(); ++i) {
            THtTagId tag = ChildNodes(i)->TagId();
            if (tag == THtTagId::Body || tag == THtTagId::Html)
                return;
        }
        SetTag(u"body");
    }
}

THtmlNode* THtmlNode::AddHTML(UStringView HTML)
{
    auto* div = static_cast<THtmlNode*>(AddChild(GetElementClass(u"div", nullptr)));
    div->SetTag(u"div");
    div->TagType = htIdent;
    // The div has a parent, so Parse does not retag it as body.
    div->Parse(HTML);
    // Read before the move; null when HTML yields no node.
    THtmlNode* first = div->Count() > 0 ? div->Node(0) : nullptr;
    div->MoveChildrentoParent(false);
    DeleteChild(div);
    return first;
}

void THtmlNode::ParseAttributes(THtmlParser& HP)
{
    // A null list from the parser leaves the current attributes untouched.
    if (std::unique_ptr<THtAttributes> attributes = HP.ExtractAttributes())
        TakeAttributes(std::move(attributes));
}

void THtmlNode::ParseAttributes(UStringView s)
{
    UString text;
    // The five extra units are for "<x " and "/>". Example: id="a" is parsed as <x id="a"/>, and
    // the attributes of that first item are taken.
    text.reserve(s.size() + 5);
    text.append(u"<x ").append(s).append(u"/>");
    THtmlParser HP(std::move(text), false);
    if (HP.NextItem())
        ParseAttributes(HP);
}

// --- Moving children ---

void THtmlNode::MoveChildrentoParent(bool)
{
    // ABefore is not used. The children always go to this node's index, in front of it, and keep
    // their order.
    if (!FParent || Count() == 0)
        return;
    THtNodeList* siblings = FParent->GetNodes();
    int32_t at = siblings->IndexOf(this);
    if (at < 0)
        throw EHtNodeError("Child node not found");
    // TakeItems empties this node's list. Each child's parent is reset before the block is
    // inserted among the siblings.
    std::vector<TObject*> moved = FNodes->TakeItems();
    for (TObject* item : moved)
        static_cast<THtNode*>(item)->SetParent(FParent);
    siblings->InsertItems(at, moved);
}

void THtmlNode::MoveChildrento(THtNode* E, int32_t Index)
{
    if (Count() == 0)
        return;
    // E stays among this node's children if it is one, so it is never moved into itself; the other
    // children keep their order.
    std::vector<TObject*> moved, kept;
    for (TObject* item : FNodes->TakeItems())
        (item == E ? kept : moved).push_back(item);
    FNodes->InsertItems(0, kept);
    for (TObject* item : moved)
        static_cast<THtNode*>(item)->SetParent(E);
    E->GetNodes()->InsertItems(Index, moved);
}

void THtmlNode::MoveNode(THtNode* OldNode, THtNode* NewNode)
{
    int32_t from = FNodes ? FNodes->IndexOf(OldNode) : -1;
    int32_t to = FNodes ? FNodes->IndexOf(NewNode) : -1;
    // Both nodes must be children of this node; a missing list or a missing child throws.
    if (from < 0 || to < 0)
        throw EHtNodeError("Child node not found");
    FNodes->Move(from, to);
}

// --- Numbering ---

int32_t THtmlNode::AbsoluteTagIndex()
{
    int32_t n = 0;
    // Counts tagged nodes in document order from the root up to and including this one, so a
    // tagged node gets a 1-based index. If this node is never reached, every tagged node is
    // counted.
    for (THtNode* node = Root(); node; node = node->NextNode()) {
        if (!node->Tag().empty())
            ++n;
        if (node == this)
            break;
    }
    return n;
}

void THtmlNode::EnumerateElements()
{
    int32_t n = 0;
    for (THtNode* node = this; node; node = node->NextNode()) {
        // Untagged nodes, comments and directives get no number and do not use one up.
        if (node->Tag().empty() || node->TagType == htComment || node->TagType == htDirective)
            continue;
        std::string number = std::to_string(n++);
        UString text(number.begin(), number.end());
        node->SetAttribute(u"_id", text);
        const THtName& tag = node->Tag();
        // A datapacket element without an id also gets its number as its id; the tag is compared
        // case-insensitively in ASCII.
        if (AsciiSameText(tag, u"datapacket") && !node->HasAttribute(u"id"))
            node->SetAttribute(u"id", text);
    }
}

} // namespace qb
