#pragma once

// THtNode: the node of every tree of the engine (HTML documents, data read
// from JSON or XML, reports, and through subclasses the styled and laid-out
// element). A node has a tag, a kind, an owning list of children, sorted
// attributes, a text content, and links to its parent and next sibling.
//
// Subclasses are chosen per tag through an element-class registry: a node
// class is a factory function (THtNodeClass), and every node the parser
// makes is created by AddChild with the class that GetElementClass gives,
// so a tree's root decides the classes of all its nodes.
//
// Ownership: a node owns its child list and its attribute list, and the
// child list owns the children; a node has at most one parent, and adding it
// to another node takes it out of its old parent's list first. A root is
// owned by whoever made it.
//
// Trees may be deep: destroying, searching and serializing never recurse
// once per level.

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "core/date_time.h"
#include "core/object.h"
#include "core/ustring.h"
#include "markup/node_pool.h"
#include "markup/attributes.h"
#include "markup/name.h"
#include "markup/token_type.h"

namespace qb {

class THtNode;
class THtNodeList;

// A node class: creates an empty node of that class.
using THtNodeClass = THtNode* (*)();

// Frees a child list; defined where the list is complete, so that nodes
// can be made inline.
struct THtNodeListDeleter {
    void operator()(THtNodeList* List) const;
};

template<typename T>
THtNode* NewNodeOf()
{
    return new T();
}

class THtNode : public TObject {
public:
    QB_NODE_POOL_ALLOCATED

    THtNode() = default;
    ~THtNode() override;
    THtNode(const THtNode&) = delete;
    THtNode& operator=(const THtNode&) = delete;

    // The class of this node; NodeClass()() is the virtual constructor.
    virtual THtNodeClass NodeClass() const;
    static THtNodeClass Class() { return &NewNodeOf<THtNode>; }

    // --- Properties ---
    const THtName& Tag() const { return FTag; }
    // The id of the tag (tag_id.h); Unknown for tags outside the known list,
    // which code then compares by name.
    THtTagId TagId() const { return FTagId; }
    void SetTag(UStringView ATag) { SetTag(THtName::Tag(ATag)); }
    void SetTag(THtName ATag)
    {
        FTag = std::move(ATag);
        FTagId = FTag.TagId();
    }
    const UString& Content() const { return FContent; }
    THtNode* Parent() const { return FParent; }
    // The child list, created on first use.
    THtNodeList* Nodes() { return GetNodes(); }
    // The child list as it is: none until a child was added.
    THtNodeList* ChildNodeList() const { return FNodes.get(); }
    int32_t Count() const;
    THtAttributes* Attributes() const { return FAttributes.get(); }
    // The child at Index; raises ERangeError outside the list.
    THtNode* ChildNodes(int32_t Index) const;
    THtNode* NextSibling() const { return FNextSibling; }

    // --- Overridable operations ---
    virtual THtNodeList* GetNodes();
    virtual void SetParent(THtNode* AParent);
    virtual void SetContent(UString Value);
    // Script hooks; nothing happens without a script engine.
    virtual void RunScriptFunction(TObject* Func);
    virtual int32_t RunScriptHandler(TObject* Func, TObject* Value);
    // The class of a new node tagged ATag: ARoot decides when given; a node
    // without parent answers with its own class; otherwise the tree's root decides.
    virtual THtNodeClass GetElementClass(UStringView ATag, THtNode* ARoot);
    virtual std::unique_ptr<THtAttributes> CreateAttributes();
    // Creates a node of NodeClass, sets its parent and appends it.
    virtual THtNode* AddChild(THtNodeClass NodeClass);
    // Removes E from the children and frees it; raises when E is no child.
    virtual void DeleteChild(THtNode* E);
    // Query by selector; styled nodes answer it, here there is none.
    virtual THtNodeList* GetJQueryList(UStringView Query, bool FirstOnly);
    virtual UString TextContent() const;
    // Sets the attribute; true when a value changed or was added.
    virtual bool SetAttribute(UStringView Name, UStringView Value);

    // --- Building and changing the tree ---
    // Appends an existing node and makes this node its parent; this node
    // then owns it. A node that has a parent is taken out of its parent's
    // children first (a child of this node moves to the end). Raises
    // EHtNodeError when Node is this node or one of its ancestors.
    THtNode* AddNode(THtNode* Node);
    // Inserts an existing node at Index (the end for -1), as AddNode does.
    THtNode* InsertNode(int32_t Index, THtNode* Node);
    // Takes Node out of the children without freeing it; it has no parent afterwards.
    THtNode* ExtractChild(THtNode* Node);
    // Swaps the positions of two children.
    void Exchange(THtNode* Node1, THtNode* Node2);
    // Frees every child.
    void ClearChildren();

    // --- Navigation ---
    THtNode* GetNode(int32_t Index) const;
    THtNode* PreviousSibling() const;
    // Next / previous node in document order.
    THtNode* NextNode() const;
    THtNode* PreviousNode() const;
    // The deepest last descendant, the node itself without children.
    THtNode* Last();
    THtNode* LastChild() const;
    THtNode* FirstChildTag() const;
    THtNode* LastChildTag() const;
    THtNode* Root();
    UString Path() const;
    THtNode* UpTo(UStringView ATag) const;
    THtNode* UpTo(std::initializer_list<UStringView> ATags) const;
    bool HasAsParent(const THtNode* E) const;
    bool HasParentTag(UStringView ATag) const;
    int32_t ChildIndex() const;
    int32_t TagIndex() const;
    int32_t NodeIndex() const;
    int32_t Countof(UStringView ATag) const;

    // --- Search ---
    THtNode* NodebyName(UStringView NodeName) const;
    THtNode* NodebyNameIndex(UStringView AName, int32_t Index) const;
    THtNode* FindNode(UStringView NodeName) const;
    THtNode* NodebyAttr(UStringView AttrName, UStringView AttrValue) const;
    THtNode* NodebyNameAttr(UStringView NodeName, UStringView AttrName, UStringView AttrValue) const;
    THtNode* FindNodebyAttr(UStringView NodeName, UStringView AttrName, UStringView AttrValue) const;

    // --- Attributes ---
    const UString& GetAttribute(UStringView Name) const;
    void SetAttr(UStringView Name, UStringView Value);
    bool HasAttribute(UStringView AttrName) const;
    bool HasAttributeValue(UStringView AttrName, UStringView AttrValue) const;
    void RemoveAttribute(UStringView Name);
    void CopyAttributesFrom(const THtNode* Source);
    // Gives the node a list it takes over (the parser's), freeing the old one.
    void TakeAttributes(std::unique_ptr<THtAttributes> AAttributes) { FAttributes = std::move(AAttributes); }

    // Typed attribute values (see attribute_values.h for the formats).
    int32_t GetAttrI(UStringView Name) const;
    void SetAttrI(UStringView Name, int32_t Value);
    double GetAttrF(UStringView Name) const;
    void SetAttrF(UStringView Name, double Value);
    double GetFloat(UStringView Name) const { return GetAttrF(Name); }
    void SetFloat(UStringView Name, double Value);
    bool GetAttrB(UStringView Name) const;
    void SetAttrB(UStringView Name, bool Value);
    TDateTime GetDate(UStringView Name) const;
    void SetDate(UStringView Name, TDateTime Value);
    TDateTime GetDateTime(UStringView Name) const;
    void SetDateTime(UStringView Name, TDateTime Value);
    TDateTime GetTime(UStringView Name) const;
    void SetTime(UStringView Name, TDateTime Value);

protected:
    THtName FTag;
    std::unique_ptr<THtNodeList, THtNodeListDeleter> FNodes;
    std::unique_ptr<THtAttributes> FAttributes;
    UString FContent;
    THtNode* FNextSibling = nullptr;
    THtNode* FParent = nullptr;

public:
    // Beside the tag id, after the pointers: a node takes 88 bytes, not 96.
    THTMLTokenType TagType = htUnknown;

private:
    void Adopt(THtNode* Node);

    THtTagId FTagId = THtTagId::Unknown; // follows FTag: set only through SetTag

    friend class THtNodeList;
};

} // namespace qb
