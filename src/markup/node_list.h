#pragma once

// THtNodeList: the children of a node, or the result of a query.
//
// A child list owns its nodes: clearing or destroying it frees them, and it
// keeps each member's next-sibling link pointing at the member after it. A
// query result only refers to nodes and never touches their links. A list
// made reference-counted lives as long as an IHtNodeList refers to it.

#include <cstdint>
#include <iterator>

#include "core/object_list.h"
#include "core/ustring.h"
#include "markup/node_pool.h"
#include "markup/node.h"

namespace qb {

class THtNodeList;

enum THtSortCompareType : uint8_t { scCaseSensitive, scCaseInsensitive, scFloat, scDate };

// Classic enumerator over a list: MoveNext, then Current.
class THtNodeListEnumerator {
public:
    explicit THtNodeListEnumerator(const THtNodeList* AList)
        : FList(AList)
    {
    }
    bool MoveNext();
    THtNode* GetCurrent() const;

private:
    int32_t FIndex = -1;
    const THtNodeList* FList;
};

class THtNodeList : public THtObjectList {
public:
    QB_NODE_POOL_ALLOCATED

    explicit THtNodeList(bool AOwnsObjects = true, bool AIsRefCounted = false);
    ~THtNodeList() override;

    // The flag first: it fills the base list's padding, and the list takes
    // 40 bytes instead of 48.
    bool IsRefCounted;
    int32_t FRefCount = 0;

    // Frees the list; raises EInvalidPointer while an IHtNodeList still refers to it.
    static void Free(THtNodeList* AList);

    THtNode* GetNode(int32_t Index) const { return static_cast<THtNode*>(Items(Index)); }
    THtNode* operator[](int32_t Index) const { return GetNode(Index); }
    int32_t RefCount() const { return FRefCount; }

    // List operations; an owning list keeps the sibling links. None of them frees.
    int32_t Add(THtNode* Node);
    void Insert(int32_t Index, THtNode* Item);
    void Delete(int32_t Index);
    int32_t Remove(THtNode* Item);
    THtNode* Extract(THtNode* Item);
    void Exchange(int32_t Index1, int32_t Index2);
    void Move(int32_t CurIndex, int32_t NewIndex);
    int32_t IndexOf(const THtNode* Item) const;
    // Frees the members when owning.
    void Clear() override;
    // Recomputes every sibling link (after reordering the members directly).
    void RelinkSiblings();
    // Takes every member out without freeing any.
    std::vector<TObject*> TakeItems();
    // Inserts members at Index (the end when out of range) and relinks.
    void InsertItems(int32_t Index, const std::vector<TObject*>& Items);

    // --- Chained operations on all members ---
    THtNodeList& First();    // keeps only the first member
    THtNodeList& Last();     // keeps only the last member
    THtNodeList& Parent();   // each member replaced by its parent
    THtNodeList& Children(); // members replaced by all their children
    THtNodeList& Each(TObject* Func);
    THtNodeList& on(UStringView EventName, UStringView Func);
    THtNodeList& Attribute(UStringView Name, UStringView Value);
    THtNodeList& SetAttr(UStringView Name, UStringView Value) { return Attribute(Name, Value); }
    // The members' values of the attribute joined with ",".
    UString GetAttr(UStringView Name) const;
    THtNodeList& Style(UStringView StyleName, UStringView StyleValue);
    THtNodeList& SetCSS(UStringView Name, UStringView Value) { return Style(Name, Value); }
    UString GetCSS(UStringView Name) const;
    THtNodeList& AddClass(UStringView ClassName);
    THtNodeList& RemoveClass(UStringView ClassName);
    THtNodeList& ToggleClass(UStringView ClassName);
    // Adds a child tagged Tag to each member; the list then holds the new children.
    THtNodeList& Append(UStringView Tag);
    // Adds a text child to each member; the list then holds the new text nodes.
    THtNodeList& SetText(UStringView Value);
    UString GetText() const;
    UString GetHTML() const;
    THtNodeList& SetHTML(UStringView Value);

    // Sorts by attribute values: AttrName is a comma-separated list of keys,
    // a key written "^name" sorts opposite to Asc. Equal members keep their order.
    THtNodeList& SortbyAttr(UStringView AttrName, THtSortCompareType Compare, bool Asc);
    // Sorts with the script comparison RunScriptHandler(Compare, other member);
    // members that share a parent are reordered in the parent's children too.
    THtNodeList& SortElements(TObject* Compare, bool Asc);

    THtNodeListEnumerator GetEnumerator() const { return THtNodeListEnumerator(this); }

    // Range-for over the members as nodes.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = THtNode*;
        using difference_type = std::ptrdiff_t;
        using pointer = THtNode* const*;
        using reference = THtNode*;
        explicit const_iterator(std::vector<TObject*>::const_iterator it)
            : FIt(it)
        {
        }
        THtNode* operator*() const { return static_cast<THtNode*>(*FIt); }
        const_iterator& operator++()
        {
            ++FIt;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return FIt == other.FIt; }

    private:
        std::vector<TObject*>::const_iterator FIt;
    };
    const_iterator begin() const { return const_iterator(FItems.begin()); }
    const_iterator end() const { return const_iterator(FItems.end()); }

private:
    void LinkAround(int32_t Index);
};

// A counted reference to a reference-counted THtNodeList; the list is freed
// with the last reference.
class IHtNodeList {
public:
    IHtNodeList() = default;
    explicit IHtNodeList(THtNodeList* AList);
    IHtNodeList(const IHtNodeList& other)
        : IHtNodeList(other.FList)
    {
    }
    IHtNodeList& operator=(const IHtNodeList& other);
    ~IHtNodeList() { Reset(); }

    THtNodeList* operator->() const { return FList; }
    THtNodeList& operator*() const { return *FList; }
    THtNodeList* Get() const { return FList; }
    explicit operator bool() const { return FList != nullptr; }

    THtNode* GetNode(int32_t Index) const { return FList->GetNode(Index); }
    int32_t GetCount() const { return FList->Count(); }
    THtNodeListEnumerator GetEnumerator() const { return FList->GetEnumerator(); }
    void Reset();

private:
    THtNodeList* FList = nullptr;
};

} // namespace qb
