#pragma once

// THtmlNode: the node of an HTML tree, with readable-text extraction, the
// compact and the indented HTML writers, and parsing into the node.
//
// Text extraction and both writers walk the subtree without recursion.
// Subclasses change what a node writes through WriteHTMLOpen/WriteHTMLClose
// (the compact writer calls them for every node of the subtree), what its
// readable text is through AdjustInnerText and AppendRawText, and how the
// tree is repaired while parsing through FindImpliedClose and
// AfterInternalParse.

#include <cstdint>

#include "core/fast_string.h"
#include "markup/node.h"

namespace qb {

class THtmlParser;

class THtmlNode : public THtNode {
public:
    THtmlNode() = default;
    explicit THtmlNode(UStringView ATag);

    THtNodeClass NodeClass() const override;
    static THtNodeClass Class() { return &NewNodeOf<THtmlNode>; }

    // HTML trees hold HTML nodes only.
    THtmlNode* Parent() const { return static_cast<THtmlNode*>(FParent); }
    THtmlNode* Node(int32_t Index) const { return static_cast<THtmlNode*>(ChildNodes(Index)); }

    // --- Attribute shortcuts ---
    const UString& Id() const { return GetAttribute(u"id"); }
    void SetId(UStringView Value) { SetAttribute(u"id", Value); }
    const UString& StyleClass() const { return GetAttribute(u"class"); }
    const UString& ClassName() const { return StyleClass(); }
    const UString& SelfStyle() const { return GetAttribute(u"style"); }
    void ToggleClass(UStringView CSSClass);

    // --- Text and HTML ---
    UString InnerHTML() { return GetInnerHTML(); }
    UString OuterHTML() { return GetOuterHTML(); }
    UString InnerText() { return GetInnerText(); }
    UString RawInnerText() { return GetRawInnerText(); }
    // Writes the subtree indented, with Spaces blanks per level, starting at level 0.
    UString FormattedHTML(int32_t Spaces = 2);

    // --- Parsing ---
    // Builds the tree from the items of HP into this node (see tree_builder.cpp).
    // Returns none, or the open ancestor that an end tag or an implied end closed.
    virtual THtmlNode* InternalParse(THtmlParser& HP);
    virtual void AfterParse();
    virtual UString GetInnerHTML();
    virtual void SetInnerHTML(UStringView s);
    virtual UString GetOuterHTML();
    virtual void SetOuterHTML(UStringView s);
    virtual void SetStyleClass(UStringView Value);
    // The open node that a start tag ATag received by this node implicitly
    // closes, or none; Root bounds the search. None here.
    virtual THtmlNode* FindImpliedClose(const THtName& ATag, THtmlNode* ARoot);
    virtual void SetSelfStyle(UStringView Value);
    virtual UString GetInnerText();
    virtual void SetInnerText(UStringView Value);
    virtual UString GetRawInnerText();
    // Replaces the children by the parsed HTML.
    virtual void Parse(UStringView HTML);
    virtual void FastInnerHTML(TFastString& FS);
    virtual void FastInnerText(TFastString& FS);
    virtual void FastFormattedHTML(TFastString& FS, int32_t Level, int32_t Spaces, bool& AfterBlock);
    // Takes the attribute list that the parser holds for the current tag.
    virtual void ParseAttributes(THtmlParser& HP);
    // Parses s as the attribute part of a tag and takes its attributes.
    void ParseAttributes(UStringView s);
    // Moves every child into the parent, just before this node.
    virtual void MoveChildrentoParent(bool ABefore);
    // Moves every child except E into E's children from Index on (-1: appended).
    void MoveChildrento(THtNode* E, int32_t Index);
    // Moves the child OldNode to the position of the child NewNode.
    void MoveNode(THtNode* OldNode, THtNode* NewNode);
    // Parses HTML into new children appended to this node; returns the first one.
    virtual THtmlNode* AddHTML(UStringView HTML);
    // Style hooks: styled nodes give them meaning.
    virtual void CSS(UStringView Value);
    virtual void AddClass(UStringView CSSClass);
    virtual void RemoveClass(UStringView CSSClass);
    virtual bool HasClass(UStringView CSSClass);

    // Number of tagged nodes from the root in document order up to this one.
    int32_t AbsoluteTagIndex();
    // Numbers every element of the subtree with an "_id" attribute.
    void EnumerateElements();
    THtmlNode* FindNode(UStringView NodeName) const { return static_cast<THtmlNode*>(THtNode::FindNode(NodeName)); }

    // --- Hooks of the walks ---
    // Compact writer: writes what comes before the children and returns
    // whether the children are to be written; then WriteHTMLClose.
    virtual bool WriteHTMLOpen(TFastString& FS);
    virtual void WriteHTMLClose(TFastString& FS);
    // Readable text: Text[Start..] is this node's text, children included;
    // an override may rewrite or drop it.
    virtual void AdjustInnerText(UString& Text, size_t Start);
    // Raw text: what this node itself adds (text elements add their text).
    virtual void AppendRawText(UString& Out);
    // Runs when the parse of this node ends, also when a start tag closed it
    // implicitly (AfterParse does not run then).
    virtual void AfterInternalParse();

    // The tags written without end tag.
    static bool IsVoidTag(THtTagId ATag);
    static bool IsVoidTag(UStringView ATag) { return IsVoidTag(TagIdOf(ATag)); }
    static bool IsVoidTag(const THtName& ATag) { return IsVoidTag(ATag.TagId()); }
};

} // namespace qb
