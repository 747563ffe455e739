#pragma once

// THtXMLNode: the node of data trees, read from JSON or XML, built by hand
// with Add and SetValue, or filled by data adapters, and written back as XML.
//
// The JSON mapping, which template paths such as NEWS/articles/object rely on:
// - an object becomes a node tagged "object" (or named after the member that
//   holds it); its scalar members become attributes (name, value text) and
//   its object- or array-valued members child nodes named after the member;
// - an array becomes a node tagged "array" (or named after its member) whose
//   items are children tagged "object", "array" or "value" (a scalar item,
//   its text as the child's content);
// - a document that is a single scalar gives a root without tag whose
//   content is that text.
// Attributes of data nodes are case-sensitive and kept sorted by name.
//
// Reading, writing, copying and freeing never recurse once per level.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/fast_string.h"
#include "core/ustring.h"
#include "markup/data_errors.h"
#include "markup/html_encoding.h"
#include "markup/node.h"
#include "markup/node_list.h"
#include "markup/xpath.h"

namespace qb {

class THtmlParser;
template<typename Char>
class TJSONTreeReader;

class THtXMLNode : public THtNode {
public:
    THtXMLNode() = default;
    // Reads XML text: the first element becomes this node; processing
    // instructions before it are kept, everything after it is ignored.
    explicit THtXMLNode(UStringView XML);
    ~THtXMLNode() override;

    THtNodeClass NodeClass() const override;
    static THtNodeClass Class() { return &NewNodeOf<THtXMLNode>; }

    // A node tagged AName with content AValue whose parent is AParent; it is
    // not added to AParent's children.
    static std::unique_ptr<THtXMLNode> CreateFromName(UStringView AName, UStringView AValue, THtNode* AParent);
    // Reads an XML file: a byte-order mark decides the encoding, else
    // Encoding, else the bytes are ANSI text (UTF-16 when the first byte is 0).
    static std::unique_ptr<THtXMLNode> CreateFromFile(const std::string& FileName, THtmlEncoding Encoding = heDefault);
    // Reads the bytes of an XML file, decoded as CreateFromFile decodes them.
    static std::unique_ptr<THtXMLNode> CreateFromBytes(std::string_view Bytes, THtmlEncoding Encoding = heDefault);
    // Reads JSON text; dummy has no effect.
    static std::unique_ptr<THtXMLNode> CreatefromJSON(UStringView JSON, bool dummy = false);
    // Reads JSON from UTF-8 bytes (a file's), as if they were decoded first.
    static std::unique_ptr<THtXMLNode> CreatefromJSON(std::string_view UTF8, bool dummy = false);

    // --- Flags and user data ---
    // The node came from a JSON array.
    bool IsArray() const { return FIsArray; }
    void SetIsArray(bool Value) { FIsArray = Value; }
    // The element had xml:space="preserve": white space between its children is kept as text.
    bool PreserveSpace() const { return FPreserveSpace; }
    // Free for the user; never owned.
    TObject* TagObject = nullptr;
    // The processing instructions met before the root element (none until
    // the first), without "<?" and "?>".
    std::vector<UString>* ProcessingInstructins() const { return FProcessingInstructions.get(); }

    // --- Children ---
    THtXMLNode* Add(UStringView AName);
    THtXMLNode* AddNode(THtNode* Node);
    THtXMLNode* InsertNode(int32_t Index, THtNode* Node);
    // Frees the child at index.
    void Delete(int32_t index);
    // Takes Node out of the children without freeing it.
    THtNode* Extract(THtNode* Node);
    // The child at Index; raises EHtXML "Node index %d out of range".
    THtXMLNode* GetNode(int32_t Index) const;
    THtXMLNode* Node(int32_t Index) const { return GetNode(Index); }
    bool HasChildNodes() const { return Count() > 0; }

    // --- Search ---
    // The first child tagged NodeName; a path a/b/c descends step by step.
    THtXMLNode* NodebyName(UStringView NodeName) const;
    THtXMLNode* NodebyAttr(UStringView AttrName, UStringView AttrValue) const;
    // The child NodebyName finds, or a new child tagged NodeName.
    THtXMLNode* GetCreateNode(UStringView NodeName);
    // The Value of the child NodebyName finds, or the empty string.
    UString SafeNodeValue(UStringView NodeName) const;

    // --- Values ---
    // The content, followed for a tagged node by the contents of its untagged children.
    UString GetValue() const;
    UString Value() const { return GetValue(); }
    // An untagged node takes the value as content; a tagged node without
    // content of its own gives it to its first untagged child when it has
    // one; otherwise the content is replaced.
    void SetValue(UStringView AValue);
    // The value a path selects, and writing a value along a path.
    using THtNode::Nodes;
    UString Nodes(UStringView Name) { return XPathValue(Name); }
    void SetNodes(UStringView Name, UStringView AValue) { XPathSet(Name, AValue); }
    void XPathSet(UStringView APath, UStringView AValue);
    // Path queries from this node (see xpath.h).
    IHtNodeList XPath(UStringView Path, bool FirstOnly = false, THtNode* Current = nullptr)
    {
        return qb::XPath(this, Path, FirstOnly, Current);
    }
    UString XPathValue(UStringView Path, THtNode* Current = nullptr) { return qb::XPathValue(this, Path, Current); }

    // --- Names and attributes ---
    // Not a comment, and has content.
    bool IsTextElement() const;
    // The tag after / before its first colon.
    UString LocalName() const;
    UString Prefix() const;
    // Drops the prefix from the tag of every descendant.
    void RemoveNamespaces();
    void LowerAttributes();
    // When XN has attributes, this node's are replaced by copies of them.
    void CopyAttributesFrom(const THtNode* XN);
    // Sorts the children by attribute values, case-sensitively (see THtNodeList::SortbyAttr).
    void SortbyAttr(UStringView AttrName, bool Asc);

    // --- Copies ---
    // A deep copy without parent: tag, kind, content, attributes and every descendant.
    std::unique_ptr<THtXMLNode> Clone() const;
    // Becomes a copy of Source's tag, attributes and children; content and
    // processing instructions stay.
    void Assign(const THtNode* Source);

    // --- Processing instructions ---
    void AddProcessingInstruction(UStringView PI);
    // The attribute AttrName of the first processing instruction named PIName.
    UString GetPIAttribute(UStringView PIName, UStringView AttrName) const;

    // --- Writing ---
    // Compact XML: the processing instructions, each on a line, then the node.
    UString Code() const;
    UString XML() const { return Code(); }
    // Indented XML, two blanks per level. The indentation makes the text grow
    // with the square of the depth: past MaxLength characters EHtXML is
    // raised instead of building gigabytes.
    UString FormattedCode(size_t MaxLength = UString::npos) const;
    // The content and the children, without the node's own tags.
    UString InnerCode() const;
    static constexpr std::string_view kUTF8Declaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    std::string UTF8Code(bool AddHeader) const;
    std::string UTF8FormattedCode(bool AddHeader) const;
    void SaveToFileANSI(const std::string& FileName) const;
    void SaveToFileUTF8(const std::string& FileName) const;
    void SaveToFileUTF8Format(const std::string& FileName) const;

    // --- Overrides ---
    THtNodeClass GetElementClass(UStringView ATag, THtNode* ARoot) override;
    // Attributes of data nodes are case-sensitive.
    std::unique_ptr<THtAttributes> CreateAttributes() override;

    // Reads the element the parser stands on (a start tag) into this node,
    // with its whole content.
    virtual void ReadXMLElement(THtmlParser& HP);

protected:
    // Reads XML text into this empty node; a subclass calls it from its own
    // constructor so that its ReadXMLElement is the one used.
    void ReadXMLText(THtmlText Text);

private:
    template<typename Char>
    friend class TJSONTreeReader;
    template<typename Char>
    friend void ReadJSONText(THtXMLNode& Node, std::basic_string_view<Char> JSON);

    bool FIsArray = false;
    bool FPreserveSpace = false;
    std::unique_ptr<std::vector<UString>> FProcessingInstructions;
};

// Decodes the bytes of an XML file as CreateFromFile does (see there).
THtmlText DecodeXMLBytes(std::string_view Bytes, THtmlEncoding Encoding);

} // namespace qb
