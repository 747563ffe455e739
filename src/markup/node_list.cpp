/*
 * Implements the node list in its two roles: the owning child list of a node, and the non-owning
 * list a query returns. It also holds the counted reference that keeps reference-counted lists
 * alive. Each membership change on an owning list rewrites the FNextSibling links of the nodes it
 * touches, either locally (Add, Insert, Delete, Exchange, Move) or over the whole list
 * (RelinkSiblings, InsertItems, sorting). The chained operations either act on each member and
 * return the same list, or replace a query list's members with related nodes, which an owning list
 * refuses. SortElements also writes the new order back into the parents' children.
 */
#include "markup/node_list.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <memory>

#include "core/ascii_text.h"
#include "core/date_by_mask.h"
#include "core/number_functions.h"
#include "markup/html_node.h"
#include "markup/markup_errors.h"

namespace qb {

// --- Enumerator ---

bool THtNodeListEnumerator::MoveNext()
{
    // FIndex starts at -1, so the first call moves to 0. On an empty list -1 >= -1 holds and it
    // stops at once; past the last member it keeps answering false.
    if (FIndex >= FList->Count() - 1)
        return false;
    ++FIndex;
    return true;
}

THtNode* THtNodeListEnumerator::GetCurrent() const
{
    return FList->GetNode(FIndex);
}

// --- Counted reference ---

IHtNodeList::IHtNodeList(THtNodeList* AList)
    : FList(AList)
{
    if (FList)
        ++FList->FRefCount;
}

IHtNodeList& IHtNodeList::operator=(const IHtNodeList& other)
{
    // The new list is counted before the old one is released, so assigning a reference to itself
    // never drops the count to zero and frees the list in between.
    if (other.FList)
        ++other.FList->FRefCount;
    Reset();
    FList = other.FList;
    return *this;
}

void IHtNodeList::Reset()
{
    // The reference is cleared before the list may be freed. A list not made reference-counted is
    // never deleted here, even at count zero.
    THtNodeList* list = std::exchange(FList, nullptr);
    if (list && --list->FRefCount == 0 && list->IsRefCounted)
        delete list;
}

// --- The list ---

THtNodeList::THtNodeList(bool AOwnsObjects, bool AIsRefCounted)
    : THtObjectList(AOwnsObjects)
    , IsRefCounted(AIsRefCounted)
{
}

THtNodeList::~THtNodeList()
{
    // Free() is the checked way to free a list; a referenced list must not get here.
    assert(FRefCount == 0);
    // Frees the members of an owning list; a query list only forgets them.
    Clear();
}

void THtNodeList::Free(THtNodeList* AList)
{
    if (!AList)
        return;
    // A null list is ignored; a list still referenced raises instead of being freed under its
    // references.
    if (AList->FRefCount != 0)
        throw EInvalidPointer("THtNodeList");
    delete AList;
}

void THtNodeList::Clear()
{
    if (!OwnsObjects() || FItems.empty()) {
        FItems.clear();
        return;
    }
    // Through a node that takes the members over, so that deep subtrees are
    // freed without recursion (see THtNode's destructor).
    THtNode holder;
    // After the swap this list is empty and the holder's list owns the members, which are freed
    // when holder goes out of scope at the end of Clear.
    holder.FNodes.reset(new THtNodeList(true));
    holder.FNodes->FItems.swap(FItems);
}

// Sets the link of the member before Index and of the member at Index.
void THtNodeList::LinkAround(int32_t Index)
{
    if (!OwnsObjects())
        return;
    int32_t count = Count();
    // Example: inserting at 2 in a list of four relinks members 1 and 2, so 1 leads to the new
    // member and it leads to the old member 2, now at 3. At Index 0 only member 0 is relinked.
    for (int32_t i = std::max(Index - 1, 0); i <= Index && i < count; ++i)
        GetNode(i)->FNextSibling = i + 1 < count ? GetNode(i + 1) : nullptr;
}

void THtNodeList::RelinkSiblings()
{
    if (!OwnsObjects())
        return;
    // Used after changes that move many members at once; it costs one pass over the list.
    for (int32_t i = 0; i < Count(); ++i)
        GetNode(i)->FNextSibling = i + 1 < Count() ? GetNode(i + 1) : nullptr;
}

std::vector<TObject*> THtNodeList::TakeItems()
{
    std::vector<TObject*> items;
    // The list is empty afterwards and the caller holds the members; their sibling links stay as
    // they were.
    items.swap(FItems);
    return items;
}

void THtNodeList::InsertItems(int32_t Index, const std::vector<TObject*>& Items)
{
    // For example, Index -1 and Count()+1 both append.
    if (Index < 0 || Index > Count())
        Index = Count();
    FItems.insert(FItems.begin() + Index, Items.begin(), Items.end());
    // Every link is recomputed, because a block of members was inserted rather than one.
    RelinkSiblings();
}

int32_t THtNodeList::Add(THtNode* Node)
{
    FItems.push_back(Node);
    int32_t index = Count() - 1;
    if (OwnsObjects()) {
        // The appended node ends the chain, dropping any link left from an earlier position; the
        // former last member now leads to it.
        Node->FNextSibling = nullptr;
        if (index > 0)
            GetNode(index - 1)->FNextSibling = Node;
    }
    return index;
}

void THtNodeList::Insert(int32_t Index, THtNode* Item)
{
    THtObjectList::Insert(Index, Item);
    LinkAround(Index);
}

void THtNodeList::Delete(int32_t Index)
{
    // When the last position was removed, the new last member gets a null link; at Index 0 there
    // is no predecessor to change.
    THtObjectList::Delete(Index);
    // The removed node keeps its own link; its predecessor now leads to its successor.
    if (OwnsObjects() && Index > 0)
        GetNode(Index - 1)->FNextSibling = Index < Count() ? GetNode(Index) : nullptr;
}

int32_t THtNodeList::Remove(THtNode* Item)
{
    // -1 when Item is not a member. Nothing changes then, and Extract answers nullptr.
    int32_t index = IndexOf(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

THtNode* THtNodeList::Extract(THtNode* Item)
{
    return Remove(Item) >= 0 ? Item : nullptr;
}

void THtNodeList::Exchange(int32_t Index1, int32_t Index2)
{
    THtObjectList::Exchange(Index1, Index2);
    // Each call relinks a swapped position and the member before it. Example: swapping 1 and 3 of
    // five members relinks 0, 1, 2 and 3.
    LinkAround(Index1);
    LinkAround(Index2);
}

void THtNodeList::Move(int32_t CurIndex, int32_t NewIndex)
{
    THtObjectList::Move(CurIndex, NewIndex);
    if (!OwnsObjects())
        return;
    // Only the span between the two positions shifts, plus the member before it. Example: moving 4
    // to 1 among six members relinks 0 to 4.
    int32_t from = std::max(std::min(CurIndex, NewIndex) - 1, 0);
    int32_t to = std::min(std::max(CurIndex, NewIndex), Count() - 1);
    for (int32_t i = from; i <= to; ++i)
        GetNode(i)->FNextSibling = i + 1 < Count() ? GetNode(i + 1) : nullptr;
}

int32_t THtNodeList::IndexOf(const THtNode* Item) const
{
    return THtObjectList::IndexOf(Item);
}

// --- Chained operations ---

namespace {

THtmlNode* AsHtml(THtNode* node)
{
    return dynamic_cast<THtmlNode*>(node);
}

void RequireQueryList(const THtNodeList& list)
{
    // Swapping in other nodes would make an owning list hold, and later free, nodes it does not
    // own.
    if (list.OwnsObjects())
        throw EHtNodeError("A child list cannot be replaced by other nodes");
}

} // namespace

THtNodeList& THtNodeList::First()
{
    RequireQueryList(*this);
    // An empty list stays empty.
    if (Count() > 1)
        FItems.resize(1);
    return *this;
}

THtNodeList& THtNodeList::Last()
{
    RequireQueryList(*this);
    if (Count() > 1)
        FItems.erase(FItems.begin(), FItems.end() - 1);
    return *this;
}

THtNodeList& THtNodeList::Parent()
{
    RequireQueryList(*this);
    std::vector<TObject*> parents;
    // Members without a parent are dropped; siblings each add their parent, so the same parent can
    // appear more than once.
    for (THtNode* node : *this)
        if (node->Parent())
            parents.push_back(node->Parent());
    FItems.swap(parents);
    return *this;
}

THtNodeList& THtNodeList::Children()
{
    RequireQueryList(*this);
    std::vector<TObject*> children;
    for (THtNode* node : *this)
        for (int32_t i = 0; i < node->Count(); ++i)
            children.push_back(node->ChildNodes(i));
    FItems.swap(children);
    return *this;
}

THtNodeList& THtNodeList::Each(TObject* Func)
{
    for (THtNode* node : *this)
        node->RunScriptFunction(Func);
    return *this;
}

THtNodeList& THtNodeList::on(UStringView EventName, UStringView Func)
{
    // For example, on("click", F) sets the attribute "onclick" to F on every member.
    UString name = u"on" + UString(EventName);
    for (THtNode* node : *this)
        node->SetAttribute(name, Func);
    return *this;
}

THtNodeList& THtNodeList::Attribute(UStringView Name, UStringView Value)
{
    for (THtNode* node : *this)
        node->SetAttribute(Name, Value);
    return *this;
}

UString THtNodeList::GetAttr(UStringView Name) const
{
    UString out;
    bool first = true;
    for (THtNode* node : *this) {
        // A comma goes between every two members, even around empty values: "a", "" and "c" give
        // "a,,c". An empty list gives an empty string.
        if (!first)
            out += u',';
        first = false;
        out += node->GetAttribute(Name);
    }
    return out;
}

THtNodeList& THtNodeList::Style(UStringView StyleName, UStringView StyleValue)
{
    // For example, Style("color", "red") passes "color: red". Members that are not THtmlNode are
    // skipped, as in the class operations below.
    UString declaration = UString(StyleName) + u": " + UString(StyleValue);
    for (THtNode* node : *this)
        if (THtmlNode* html = AsHtml(node))
            html->CSS(declaration);
    return *this;
}

UString THtNodeList::GetCSS(UStringView) const
{
    // No member is asked; the answer is always empty.
    return UString();
}

THtNodeList& THtNodeList::AddClass(UStringView ClassName)
{
    for (THtNode* node : *this)
        if (THtmlNode* html = AsHtml(node))
            html->AddClass(ClassName);
    return *this;
}

THtNodeList& THtNodeList::RemoveClass(UStringView ClassName)
{
    for (THtNode* node : *this)
        if (THtmlNode* html = AsHtml(node))
            html->RemoveClass(ClassName);
    return *this;
}

THtNodeList& THtNodeList::ToggleClass(UStringView ClassName)
{
    for (THtNode* node : *this)
        if (THtmlNode* html = AsHtml(node))
            html->ToggleClass(ClassName);
    return *this;
}

THtNodeList& THtNodeList::Append(UStringView Tag)
{
    RequireQueryList(*this);
    std::vector<TObject*> added;
    for (THtNode* node : *this) {
        // With a null root the class comes from the member's tree root, or from the member itself
        // when it has no parent, so the child fits its tree.
        THtNode* child = node->AddChild(node->GetElementClass(Tag, nullptr));
        child->SetTag(Tag);
        if (!Tag.empty())
            child->TagType = htIdent;
        added.push_back(child);
    }
    FItems.swap(added);
    return *this;
}

THtNodeList& THtNodeList::SetText(UStringView Value)
{
    RequireQueryList(*this);
    std::vector<TObject*> added;
    for (THtNode* node : *this) {
        // The empty tag asks for the class of a tagless node, whose content becomes the text.
        THtNode* child = node->AddChild(node->GetElementClass(u"", nullptr));
        child->SetContent(UString(Value));
        added.push_back(child);
    }
    FItems.swap(added);
    return *this;
}

UString THtNodeList::GetText() const
{
    UString out;
    for (THtNode* node : *this) {
        // Texts are joined with no separator.
        if (THtmlNode* html = AsHtml(node))
            out += html->GetInnerText();
        else
            out += node->TextContent();
    }
    return out;
}

UString THtNodeList::GetHTML() const
{
    if (Count() == 0)
        return UString();
    // Only the first member is read. An empty list, or a first member that is not a THtmlNode,
    // gives an empty string.
    THtmlNode* html = AsHtml(GetNode(0));
    return html ? html->GetInnerHTML() : UString();
}

THtNodeList& THtNodeList::SetHTML(UStringView Value)
{
    for (THtNode* node : *this)
        if (THtmlNode* html = AsHtml(node))
            html->SetInnerHTML(Value);
    return *this;
}

// --- Sorting ---

namespace {

struct TSortKey {
    UString Name;
    bool Descending;
};

// A value that does not read as a date sorts as an empty one.
double DateOrZero(const UString& value)
{
    try {
        return DateByMask(value);
    } catch (const EConvertError&) {
        return 0;
    }
}

int CompareValues(const UString& a, const UString& b, THtSortCompareType compare)
{
    switch (compare) {
    case scCaseSensitive:
        // Returns exactly -1, 0 or 1, however far the strings differ.
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    case scCaseInsensitive:
        return AsciiCompareText(a, b);
    case scFloat: {
        double x = StrToFloatStrict(a), y = StrToFloatStrict(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case scDate: {
        double x = DateOrZero(a), y = DateOrZero(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
    // Reached only for a value outside the enum; every pair then compares equal.
    return 0;
}

} // namespace

THtNodeList& THtNodeList::SortbyAttr(UStringView AttrName, THtSortCompareType Compare, bool Asc)
{
    std::vector<TSortKey> keys;
    // Example: "name, ^age" with Asc true sorts by name ascending, then by age descending. Blank
    // keys, as in "a,,b", are skipped.
    while (!AttrName.empty()) {
        size_t comma = AttrName.find(u',');
        UStringView key = AttrName.substr(0, comma);
        while (!key.empty() && key.front() == u' ')
            key.remove_prefix(1);
        while (!key.empty() && key.back() == u' ')
            key.remove_suffix(1);
        bool reversed = !key.empty() && key.front() == u'^';
        if (reversed)
            key.remove_prefix(1);
        if (!key.empty())
            keys.push_back({UString(key), reversed == Asc});
        if (comma == UStringView::npos)
            break;
        AttrName.remove_prefix(comma + 1);
    }
    std::stable_sort(FItems.begin(), FItems.end(), [&](TObject* x, TObject* y) {
        auto* a = static_cast<THtNode*>(x);
        auto* b = static_cast<THtNode*>(y);
        for (const TSortKey& key : keys) {
            // Every key uses the same Compare mode; a later key decides only when all earlier
            // values are equal.
            int c = CompareValues(a->GetAttribute(key.Name), b->GetAttribute(key.Name), Compare);
            if (c != 0)
                return key.Descending ? c > 0 : c < 0;
        }
        return false;
    });
    // On a child list this carries the new order into the sibling links; on a query list it does
    // nothing.
    RelinkSiblings();
    return *this;
}

THtNodeList& THtNodeList::SortElements(TObject* Compare, bool)
{
    std::stable_sort(FItems.begin(), FItems.end(), [&](TObject* x, TObject* y) {
        // x goes before y only when the handler answers below zero.
        return static_cast<THtNode*>(x)->RunScriptHandler(Compare, y) < 0;
    });
    // Siblings among the members take each other's places in their parent,
    // in their new order.
    std::map<THtNode*, std::vector<THtNode*>> byParent;
    for (THtNode* node : *this)
        if (node->Parent() && node->Parent()->ChildNodeList())
            byParent[node->Parent()].push_back(node);
    for (auto& [parent, members] : byParent) {
        if (members.size() < 2)
            continue;
        THtNodeList* children = parent->ChildNodeList();
        std::vector<int32_t> slots;
        for (THtNode* member : members)
            slots.push_back(children->IndexOf(member));
        // Example: children A, B, C, D with members sorted as D, B fill slots 1 and 3 in that
        // order, giving A, D, C, B; non-member children stay put.
        std::sort(slots.begin(), slots.end());
        for (size_t i = 0; i < members.size(); ++i)
            children->FItems[size_t(slots[i])] = members[i];
        // The slots were written directly into FItems, bypassing the linking operations, so the
        // parent's links are rebuilt here.
        children->RelinkSiblings();
    }
    RelinkSiblings();
    return *this;
}

} // namespace qb
