/*
 * Implements the node tree: each node may own a list of children, an attribute list, a tag and
 * text content, and it points to its parent. Child lists own their members; FreeMembers frees them
 * leaves first, and the traversals keep explicit stacks, so the depth of a tree never becomes the
 * depth of the call stack. Moving a node goes through Adopt, which detaches it from its old parent
 * before it joins another list. NextNode follows FNextSibling links, which the edits here clear
 * when a node leaves a list.
 */
#include "markup/node.h"

#include <memory>
#include <string>

#include "markup/markup_errors.h"
#include "markup/node_list.h"

namespace qb {

namespace {

const UString& EmptyString()
{
    static const UString empty;
    return empty;
}

// Frees the members of an owning child list and their subtrees, leaves
// first, so that no node's destructor has children of its own left to free
// and the depth of the tree never becomes the depth of the call stack.
void FreeMembers(THtNodeList& list)
{
    // A list that does not own its members only forgets them; the nodes stay alive.
    if (!list.OwnsObjects()) {
        list.THtObjectList::Clear();
        return;
    }
    std::vector<THtNodeList*> stack{&list};
    while (!stack.empty()) {
        THtNodeList* current = stack.back();
        int32_t count = current->Count();
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        THtNode* last = current->GetNode(count - 1);
        // The walk visits nodes in an order memory does not predict.
        if (count > 1)
            __builtin_prefetch(current->GetNode(count - 2));
        THtNodeList* grandchildren = last->ChildNodeList();
        // Only an owning, non-empty list of grandchildren is descended into; otherwise the last
        // node can be freed now, and its destructor has no owned children left to free.
        if (grandchildren && grandchildren->Count() > 0 && grandchildren->OwnsObjects()) {
            stack.push_back(grandchildren);
            continue;
        }
        // The member leaves the list before it is freed, so the list never holds a freed pointer.
        current->THtNodeList::Delete(count - 1);
        delete last;
    }
}

} // namespace

void THtNodeListDeleter::operator()(THtNodeList* List) const
{
    delete List;
}

THtNode::~THtNode()
{
    // The children go first, leaves first; the lists themselves with the members.
    if (FNodes)
        FreeMembers(*FNodes);
}

THtNodeClass THtNode::NodeClass() const
{
    return Class();
}

int32_t THtNode::Count() const
{
    return FNodes ? FNodes->Count() : 0;
}

THtNode* THtNode::ChildNodes(int32_t Index) const
{
    // A node without children throws here too, whatever the index.
    if (!FNodes || Index < 0 || Index >= FNodes->Count())
        throw ERangeError("Child index out of range (" + std::to_string(Index) + ")");
    return FNodes->GetNode(Index);
}

THtNodeList* THtNode::GetNodes()
{
    // The list is created on first need and owns the nodes added to it.
    if (!FNodes) {
        FNodes.reset(new THtNodeList(true));
        // Two thirds of a page's elements have one child, most of the rest
        // two or many: room for two takes the smallest block there is.
        FNodes->SetCapacity(2);
    }
    return FNodes.get();
}

void THtNode::SetParent(THtNode* AParent)
{
    FParent = AParent;
}

void THtNode::SetContent(UString Value)
{
    FContent = std::move(Value);
}

void THtNode::RunScriptFunction(TObject*)
{
}

int32_t THtNode::RunScriptHandler(TObject*, TObject*)
{
    return 0;
}

THtNodeClass THtNode::GetElementClass(UStringView ATag, THtNode* ARoot)
{
    // A given root other than this node answers; otherwise a node without a parent answers itself
    // and any other node asks the root of its tree.
    if (ARoot && ARoot != this)
        return ARoot->GetElementClass(ATag, nullptr);
    if (!FParent)
        return NodeClass();
    return Root()->GetElementClass(ATag, nullptr);
}

std::unique_ptr<THtAttributes> THtNode::CreateAttributes()
{
    return std::make_unique<THtAttributes>(false);
}

THtNode* THtNode::AddChild(THtNodeClass NodeClass)
{
    // The unique_ptr frees the new node if Add throws; once the list holds it, ownership passes to
    // the list.
    std::unique_ptr<THtNode> node(NodeClass());
    node->SetParent(this);
    GetNodes()->Add(node.get());
    return node.release();
}

void THtNode::DeleteChild(THtNode* E)
{
    // E is freed after it leaves the list, so the caller's pointer is dangling afterwards.
    int32_t index = FNodes ? FNodes->IndexOf(E) : -1;
    if (index < 0)
        throw EHtNodeError("Child node not found");
    FNodes->Delete(index);
    delete E;
}

THtNodeList* THtNode::GetJQueryList(UStringView, bool)
{
    return nullptr;
}

UString THtNode::TextContent() const
{
    // The content of this node, then of every tagged descendant in document
    // order; an untagged node contributes its content but not its children.
    UString out = FContent;
    const THtNode* top = this;
    struct TFrame {
        const THtNode* Node;
        int32_t Next;
    };
    // Each frame holds a node and the index of its next child. For a node with content "a" whose
    // tagged child has content "b" and a child of its own with "c", the result is "abc".
    std::vector<TFrame> stack{{top, 0}};
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        if (frame.Next >= frame.Node->Count()) {
            stack.pop_back();
            continue;
        }
        // A frame is only pushed for a node with children, so FNodes is set here.
        const THtNode* child = frame.Node->FNodes->GetNode(frame.Next++);
        out += child->FContent;
        if (!child->FTag.empty() && child->Count() > 0)
            stack.push_back({child, 0});
    }
    return out;
}

bool THtNode::SetAttribute(UStringView Name, UStringView Value)
{
    // An empty value creates no attribute list; false is returned then.
    if (!FAttributes) {
        if (Value.empty())
            return false;
        FAttributes = CreateAttributes();
    }
    return FAttributes->SetAttribute(Name, Value);
}

// --- Building and changing the tree ---

// Takes Node out of its parent's children, so that it can join this node's.
void THtNode::Adopt(THtNode* Node)
{
    // Without this check the tree could gain a cycle: HasAsParent(Node) means Node is an ancestor
    // of this node.
    if (Node == this || HasAsParent(Node))
        throw EHtNodeError("A node cannot become a child of itself or of its descendants");
    // The parent pointer is left to the caller, which sets it once the node is in its new list.
    if (THtNode* old = Node->FParent; old && old->FNodes && old->FNodes->Remove(Node) >= 0)
        Node->FNextSibling = nullptr;
}

THtNode* THtNode::AddNode(THtNode* Node)
{
    Adopt(Node);
    GetNodes()->Add(Node);
    Node->SetParent(this);
    return Node;
}

THtNode* THtNode::InsertNode(int32_t Index, THtNode* Node)
{
    Adopt(Node);
    THtNodeList* nodes = GetNodes();
    // An index outside 0..Count is taken as the end: with 3 children, both -1 and 10 insert at 3.
    if (Index < 0 || Index > nodes->Count())
        Index = nodes->Count();
    nodes->Insert(Index, Node);
    Node->SetParent(this);
    return Node;
}

THtNode* THtNode::ExtractChild(THtNode* Node)
{
    // The node survives; the caller owns it from now on.
    if (!FNodes || FNodes->Remove(Node) < 0)
        throw EHtNodeError("Child node not found");
    Node->FNextSibling = nullptr;
    Node->SetParent(nullptr);
    return Node;
}

void THtNode::Exchange(THtNode* Node1, THtNode* Node2)
{
    int32_t i1 = FNodes ? FNodes->IndexOf(Node1) : -1;
    int32_t i2 = FNodes ? FNodes->IndexOf(Node2) : -1;
    // Both nodes must be children of this node.
    if (i1 < 0 || i2 < 0)
        throw EHtNodeError("Child node not found");
    FNodes->Exchange(i1, i2);
}

void THtNode::ClearChildren()
{
    // The list itself stays, empty, for later children.
    if (FNodes)
        FreeMembers(*FNodes);
}

// --- Navigation ---

THtNode* THtNode::GetNode(int32_t Index) const
{
    // No children gives null, but a bad index with children throws from ChildNodes.
    if (!FNodes)
        return nullptr;
    return ChildNodes(Index);
}

THtNode* THtNode::PreviousSibling() const
{
    if (!FParent || !FParent->FNodes)
        return nullptr;
    // IndexOf scans the parent's list, so the cost grows with the number of siblings.
    int32_t index = FParent->FNodes->IndexOf(this);
    return index > 0 ? FParent->FNodes->GetNode(index - 1) : nullptr;
}

THtNode* THtNode::NextNode() const
{
    // Document order: the first child, else the next sibling of this node or of its nearest
    // ancestor that has one.
    if (Count() > 0)
        return FNodes->GetNode(0);
    for (const THtNode* node = this; node; node = node->FParent)
        if (node->FNextSibling)
            return node->FNextSibling;
    return nullptr;
}

THtNode* THtNode::PreviousNode() const
{
    // The node before this one in document order is the deepest last descendant of the previous
    // sibling, or else the parent.
    if (THtNode* previous = PreviousSibling())
        return previous->Last();
    return FParent;
}

THtNode* THtNode::Last()
{
    THtNode* node = this;
    while (node->Count() > 0)
        node = node->FNodes->GetNode(node->FNodes->Count() - 1);
    return node;
}

THtNode* THtNode::LastChild() const
{
    return Count() > 0 ? FNodes->GetNode(FNodes->Count() - 1) : nullptr;
}

THtNode* THtNode::FirstChildTag() const
{
    for (int32_t i = 0; i < Count(); ++i) {
        THtNode* child = FNodes->GetNode(i);
        // Text nodes, which have no tag, are skipped, and so are nodes tagged "!".
        if (!child->FTag.empty() && child->FTag != u"!")
            return child;
    }
    return nullptr;
}

THtNode* THtNode::LastChildTag() const
{
    for (int32_t i = Count() - 1; i >= 0; --i) {
        THtNode* child = FNodes->GetNode(i);
        if (!child->FTag.empty())
            return child;
    }
    return nullptr;
}

THtNode* THtNode::Root()
{
    THtNode* node = this;
    // The walk also stops at a node that is its own parent.
    while (node->FParent && node->FParent != node)
        node = node->FParent;
    return node;
}

UString THtNode::Path() const
{
    // The chain is gathered leaf to root and then reversed. An untagged root with a child "a" and
    // a grandchild "b" gives "/a/b".
    std::vector<const THtNode*> chain;
    for (const THtNode* node = this; node; node = node->FParent)
        chain.push_back(node);
    UString path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin())
            path += u'/';
        path += (*it)->FTag.View();
    }
    return path;
}

THtNode* THtNode::UpTo(UStringView ATag) const
{
    // The search starts at the parent, never at this node.
    for (THtNode* node = FParent; node; node = node->FParent)
        if (node->FTag == ATag)
            return node;
    return nullptr;
}

THtNode* THtNode::UpTo(std::initializer_list<UStringView> ATags) const
{
    // Each ancestor is tried against every tag, so the nearest ancestor that matches any of them
    // wins.
    for (THtNode* node = FParent; node; node = node->FParent)
        for (UStringView tag : ATags)
            if (node->FTag == tag)
                return node;
    return nullptr;
}

bool THtNode::HasAsParent(const THtNode* E) const
{
    for (const THtNode* node = FParent; node; node = node->FParent)
        if (node == E)
            return true;
    return false;
}

bool THtNode::HasParentTag(UStringView ATag) const
{
    return UpTo(ATag) != nullptr;
}

int32_t THtNode::ChildIndex() const
{
    if (!FParent || !FParent->FNodes)
        return 0;
    int32_t n = 0;
    // Counts the tagged siblings before this node: after a text node, an "a" and another text
    // node, the result is 1.
    for (THtNode* sibling : *FParent->FNodes) {
        if (sibling == this)
            break;
        if (!sibling->FTag.empty())
            ++n;
    }
    return n;
}

int32_t THtNode::TagIndex() const
{
    if (!FParent || !FParent->FNodes)
        return 0;
    int32_t n = 0;
    for (THtNode* sibling : *FParent->FNodes) {
        if (sibling == this)
            break;
        // Counts the earlier siblings that have this node's tag.
        if (sibling->FTag == FTag)
            ++n;
    }
    return n;
}

int32_t THtNode::NodeIndex() const
{
    if (!FParent || !FParent->FNodes)
        return -1;
    // Without a parent this gives -1, while ChildIndex and TagIndex give 0.
    return FParent->FNodes->IndexOf(this);
}

int32_t THtNode::Countof(UStringView ATag) const
{
    int32_t n = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if (FNodes->GetNode(i)->FTag == ATag)
            ++n;
    return n;
}

// --- Search ---

THtNode* THtNode::NodebyName(UStringView NodeName) const
{
    const THtNode* node = this;
    for (;;) {
        // Each step of "a/b/c" picks the first child with that tag; the walk stops with null at
        // the first step that finds none.
        size_t slash = NodeName.find(u'/');
        UStringView step = NodeName.substr(0, slash);
        THtNode* found = nullptr;
        for (int32_t i = 0; i < node->Count(); ++i) {
            THtNode* child = node->FNodes->GetNode(i);
            if (child->FTag == step) {
                found = child;
                break;
            }
        }
        if (!found || slash == UStringView::npos)
            return found;
        node = found;
        NodeName.remove_prefix(slash + 1);
    }
}

THtNode* THtNode::NodebyNameIndex(UStringView AName, int32_t Index) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        THtNode* child = FNodes->GetNode(i);
        // Index counts only the matching children: 1 gives the second child tagged AName.
        if (child->FTag == AName && Index-- == 0)
            return child;
    }
    return nullptr;
}

namespace {

// The first proper descendant of top, in document order, that matches.
template<typename Match>
THtNode* FindDescendant(const THtNode* top, Match match)
{
    struct TFrame {
        const THtNode* Node;
        int32_t Next;
    };
    // Preorder walk; top itself is never tested.
    std::vector<TFrame> stack{{top, 0}};
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        THtNodeList* children = frame.Node->ChildNodeList();
        if (!children || frame.Next >= children->Count()) {
            stack.pop_back();
            continue;
        }
        THtNode* child = children->GetNode(frame.Next++);
        if (match(child))
            return child;
        // Only a child with children of its own gets a frame.
        if (child->Count() > 0)
            stack.push_back({child, 0});
    }
    return nullptr;
}

} // namespace

THtNode* THtNode::FindNode(UStringView NodeName) const
{
    return FindDescendant(this, [&](const THtNode* node) { return node->Tag() == NodeName; });
}

THtNode* THtNode::NodebyAttr(UStringView AttrName, UStringView AttrValue) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        THtNode* child = FNodes->GetNode(i);
        // The attribute must exist, so an empty AttrValue does not match children that lack it.
        if (child->HasAttribute(AttrName) && child->GetAttribute(AttrName) == AttrValue)
            return child;
    }
    return nullptr;
}

THtNode* THtNode::NodebyNameAttr(UStringView NodeName, UStringView AttrName, UStringView AttrValue) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        THtNode* child = FNodes->GetNode(i);
        if (child->FTag == NodeName && child->HasAttribute(AttrName) && child->GetAttribute(AttrName) == AttrValue)
            return child;
    }
    return nullptr;
}

THtNode* THtNode::FindNodebyAttr(UStringView NodeName, UStringView AttrName, UStringView AttrValue) const
{
    return FindDescendant(this, [&](const THtNode* node) {
        // An empty NodeName matches any tag. A missing attribute reads as empty, so an empty
        // AttrValue also matches nodes that lack the attribute.
        return (NodeName.empty() || node->Tag() == NodeName) && node->GetAttribute(AttrName) == AttrValue;
    });
}

// --- Attributes ---

const UString& THtNode::GetAttribute(UStringView Name) const
{
    // Without an attribute list the reference is to one shared empty string, which lives as long
    // as the process.
    return FAttributes ? FAttributes->GetAttribute(Name) : EmptyString();
}

void THtNode::SetAttr(UStringView Name, UStringView Value)
{
    if (!FAttributes) {
        if (Value.empty())
            return;
        FAttributes = CreateAttributes();
    }
    FAttributes->SetAttribute(Name, Value);
}

bool THtNode::HasAttribute(UStringView AttrName) const
{
    return FAttributes && FAttributes->HasAttribute(AttrName);
}

bool THtNode::HasAttributeValue(UStringView AttrName, UStringView AttrValue) const
{
    int32_t index;
    // An absent attribute counts as an empty value: asking for "" is true when the attribute is
    // missing.
    if (FAttributes && FAttributes->Find(AttrName, index))
        return FAttributes->List[size_t(index)].Value == AttrValue;
    return AttrValue.empty();
}

void THtNode::RemoveAttribute(UStringView Name)
{
    if (FAttributes)
        FAttributes->ClearAttr(Name);
}

void THtNode::CopyAttributesFrom(const THtNode* Source)
{
    // Copying from nothing, from a node without attributes, or onto itself changes nothing.
    if (!Source || !Source->FAttributes || Source == this)
        return;
    const THtAttributes& from = *Source->FAttributes;
    // The whole-list copy is taken only when this node has no attributes yet; otherwise each
    // attribute goes through SetAttr and is merged into the existing list.
    if (!FAttributes && !from.List.empty()) {
        FAttributes = CreateAttributes();
        // A list of the same kind is copied whole, already sorted.
        if (FAttributes->CaseSensitive == from.CaseSensitive) {
            FAttributes->List = from.List;
            return;
        }
    }
    for (const THtAttribute& a : from.List)
        SetAttr(a.Name.View(), a.Value);
}

} // namespace qb
