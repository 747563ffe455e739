/*
 * Implements data-tree nodes: building them from XML or JSON, typed wrappers over the base child
 * and search calls, value reading and writing, name and attribute rewriting, deep copies, and
 * freeing. Copying and freeing use explicit work lists instead of recursion, so deep trees do not
 * grow the call stack. CopyChildren and CopyAttributeList are shared by Clone and Assign. Every
 * copied attribute list is built through CreateAttributes, which makes it case-sensitive.
 * RemoveNamespaces relies on WalkTree to reach every descendant.
 */
#include "markup/xml_node.h"

#include <string>
#include <utility>

#include "markup/json_parser.h"
#include "markup/tree_walk.h"

namespace qb {

namespace {

// True for THtXMLNode and any class derived from it.
bool IsDataNode(const THtNode* node)
{
    return dynamic_cast<const THtXMLNode*>(node) != nullptr;
}

// A copy of an attribute list as a list of a data node: case-sensitive.
std::unique_ptr<THtAttributes> CopyAttributeList(const THtAttributes& source, std::unique_ptr<THtAttributes> target)
{
    // With matching case rules the whole list is copied at once. Otherwise each attribute is added
    // through the target's SetAttribute, one by one.
    if (source.CaseSensitive == target->CaseSensitive) {
        target->List = source.List;
    } else {
        for (const THtAttribute& a : source.List)
            target->SetAttribute(a.Name.View(), a.Value);
    }
    return target;
}

// Copies Source's subtree below Target, which is a copy of Source itself;
// data nodes keep their class, other nodes are copied as data nodes.
void CopyChildren(const THtNode* Source, THtXMLNode* Target)
{
    struct TPair {
        const THtNode* From;
        THtNode* To;
    };
    // Pairs of a source node and its copy whose children are still to be copied. A child is pushed
    // only after all its siblings have been added to the parent's copy, so child order is kept
    // even though later siblings' subtrees are filled first.
    std::vector<TPair> pending{{Source, Target}};
    while (!pending.empty()) {
        TPair pair = pending.back();
        pending.pop_back();
        const THtNodeList* children = pair.From->ChildNodeList();
        if (!children)
            continue;
        THtNodeList* copies = pair.To->Nodes();
        copies->SetCapacity(children->Count());
        for (const THtNode* child : *children) {
            // Nodes of a data class, including subclasses, keep that class; any other node becomes
            // a plain THtXMLNode.
            THtNodeClass cls = IsDataNode(child) ? child->NodeClass() : THtXMLNode::Class();
            THtNode* copy = pair.To->AddChild(cls);
            copy->SetTag(child->Tag());
            copy->TagType = child->TagType;
            if (!child->Content().empty())
                copy->SetContent(child->Content());
            if (const THtAttributes* attributes = child->Attributes(); attributes && attributes->Count() > 0)
                copy->TakeAttributes(CopyAttributeList(*attributes, copy->CreateAttributes()));
            // IsArray exists only on data nodes, so it is copied only from them; other sources
            // leave it false.
            if (auto* from = dynamic_cast<const THtXMLNode*>(child)) {
                auto* to = static_cast<THtXMLNode*>(copy);
                to->SetIsArray(from->IsArray());
            }
            // Childless nodes need no further work and are not pushed.
            if (child->Count() > 0)
                pending.push_back({child, copy});
        }
    }
}

} // namespace

THtXMLNode::THtXMLNode(UStringView XML)
{
    // Reads with the default encoding at offset 0; an XML declaration naming UTF-8 switches the
    // parser to UTF-8.
    ReadXMLText(THtmlText{UString(XML), heDefault, 0});
}

THtXMLNode::~THtXMLNode()
{
    // Frees the subtree without recursion and without keeping each emptied
    // list linked up: every list hands over all its members at once.
    if (!FNodes || FNodes->Count() == 0 || !FNodes->OwnsObjects())
        return;
    std::vector<TObject*> pending = FNodes->TakeItems();
    while (!pending.empty()) {
        auto* node = static_cast<THtNode*>(pending.back());
        pending.pop_back();
        THtNodeList* children = node->ChildNodeList();
        // Each child list is emptied into the work list before its node is deleted, so deleting a
        // node never walks a subtree. Lists that do not own their nodes are left untouched.
        if (children && children->Count() > 0 && children->OwnsObjects()) {
            std::vector<TObject*> items = children->TakeItems();
            pending.insert(pending.end(), items.begin(), items.end());
        }
        delete node;
    }
}

THtNodeClass THtXMLNode::NodeClass() const
{
    return Class();
}

std::unique_ptr<THtXMLNode> THtXMLNode::CreateFromName(UStringView AName, UStringView AValue, THtNode* AParent)
{
    auto node = std::make_unique<THtXMLNode>();
    // An empty name leaves the node untagged, which GetValue and SetValue treat as a text node.
    if (!AName.empty()) {
        node->SetTag(THtName::Counted(AName));
        node->TagType = htIdent;
    }
    node->FContent.assign(AValue);
    // Only the parent pointer is set; the new node is not in AParent's child list.
    node->FParent = AParent;
    return node;
}

std::unique_ptr<THtXMLNode> THtXMLNode::CreatefromJSON(UStringView JSON, bool)
{
    auto node = std::make_unique<THtXMLNode>();
    ReadJSONInto(*node, JSON);
    return node;
}

std::unique_ptr<THtXMLNode> THtXMLNode::CreatefromJSON(std::string_view UTF8, bool)
{
    auto node = std::make_unique<THtXMLNode>();
    ReadJSONInto(*node, UTF8);
    return node;
}

THtNodeClass THtXMLNode::GetElementClass(UStringView, THtNode*)
{
    return Class();
}

std::unique_ptr<THtAttributes> THtXMLNode::CreateAttributes()
{
    return std::make_unique<THtAttributes>(true);
}

// --- Children ---

THtXMLNode* THtXMLNode::Add(UStringView AName)
{
    auto* child = static_cast<THtXMLNode*>(AddChild(Class()));
    child->SetTag(THtName::Counted(AName));
    child->TagType = htIdent;
    return child;
}

THtXMLNode* THtXMLNode::AddNode(THtNode* Node)
{
    return static_cast<THtXMLNode*>(THtNode::AddNode(Node));
}

THtXMLNode* THtXMLNode::InsertNode(int32_t Index, THtNode* Node)
{
    return static_cast<THtXMLNode*>(THtNode::InsertNode(Index, Node));
}

void THtXMLNode::Delete(int32_t index)
{
    // Going through GetNode makes an out-of-range index raise EHtXML before anything is freed.
    DeleteChild(GetNode(index));
}

THtNode* THtXMLNode::Extract(THtNode* Node)
{
    return ExtractChild(Node);
}

THtXMLNode* THtXMLNode::GetNode(int32_t Index) const
{
    // With 3 children, index 3 or -1 raises; only 0 to 2 reach the list.
    if (Index < 0 || Index >= Count())
        throw EHtXML("Node index " + std::to_string(Index) + " out of range");
    return static_cast<THtXMLNode*>(FNodes->GetNode(Index));
}

// --- Search ---

THtXMLNode* THtXMLNode::NodebyName(UStringView NodeName) const
{
    return static_cast<THtXMLNode*>(THtNode::NodebyName(NodeName));
}

THtXMLNode* THtXMLNode::NodebyAttr(UStringView AttrName, UStringView AttrValue) const
{
    return static_cast<THtXMLNode*>(THtNode::NodebyAttr(AttrName, AttrValue));
}

THtXMLNode* THtXMLNode::GetCreateNode(UStringView NodeName)
{
    if (THtXMLNode* found = NodebyName(NodeName))
        return found;
    // When nothing is found, Add makes a single direct child whose tag is NodeName exactly as
    // given.
    return Add(NodeName);
}

UString THtXMLNode::SafeNodeValue(UStringView NodeName) const
{
    const THtXMLNode* found = NodebyName(NodeName);
    return found ? found->GetValue() : UString();
}

// --- Values ---

UString THtXMLNode::GetValue() const
{
    // The reader puts the first text of an element into its content and later text into untagged
    // children. For <a>x<b/>y</a> the content is "x" and an untagged child holds "y", so the value
    // is "xy".
    if (FTag.empty() || Count() == 0)
        return FContent;
    UString value = FContent;
    for (const THtNode* child : *FNodes)
        if (child->Tag().empty())
            value += child->Content();
    return value;
}

void THtXMLNode::SetValue(UStringView AValue)
{
    // Only the first untagged child is replaced. With children <b/>, "y" and "z", SetValue("v")
    // turns "y" into "v", and GetValue then gives "vz".
    if (!FTag.empty() && FContent.empty() && Count() > 0) {
        for (THtNode* child : *FNodes) {
            if (child->Tag().empty()) {
                child->SetContent(UString(AValue));
                return;
            }
        }
    }
    SetContent(UString(AValue));
}

// --- Names and attributes ---

bool THtXMLNode::IsTextElement() const
{
    return TagType != htComment && !FContent.empty();
}

UString THtXMLNode::LocalName() const
{
    // Splits at the first colon: "x:a:b" gives local name "a:b" and prefix "x".
    size_t colon = FTag.View().find(u':');
    return colon == UStringView::npos ? UString(FTag.View()) : UString(FTag.View().substr(colon + 1));
}

UString THtXMLNode::Prefix() const
{
    size_t colon = FTag.View().find(u':');
    return colon == UStringView::npos ? UString() : UString(FTag.View().substr(0, colon));
}

void THtXMLNode::RemoveNamespaces()
{
    WalkTree(
        this,
        [this](THtNode* node) {
            // The node itself keeps its prefix; attribute names are not touched.
            if (node != this) {
                size_t colon = node->Tag().View().find(u':');
                if (colon != UStringView::npos)
                    node->SetTag(THtName::Counted(node->Tag().View().substr(colon + 1)));
            }
            return true;
        },
        [](THtNode*) {});
}

void THtXMLNode::LowerAttributes()
{
    if (!FAttributes || FAttributes->Count() == 0)
        return;
    // The list is moved out and every attribute is put back. Names without ASCII capitals keep
    // their THtName; others get a new lowercase name, so "Href" becomes "href".
    std::vector<THtAttribute> old = std::move(FAttributes->List);
    FAttributes->List.clear();
    for (THtAttribute& a : old) {
        UStringView name = a.Name.View();
        THtName lowered = HasAsciiUpper(name) ? THtName::Counted(AsciiLower(name)) : a.Name;
        FAttributes->Put(std::move(lowered), std::move(a.Value));
    }
}

void THtXMLNode::CopyAttributesFrom(const THtNode* XN)
{
    // Without a source, or with no attributes to copy, this node's own attributes stay as they
    // are.
    if (!XN || XN == this || !XN->Attributes() || XN->Attributes()->Count() == 0)
        return;
    TakeAttributes(CopyAttributeList(*XN->Attributes(), CreateAttributes()));
}

void THtXMLNode::SortbyAttr(UStringView AttrName, bool Asc)
{
    if (FNodes)
        FNodes->SortbyAttr(AttrName, scCaseSensitive, Asc);
}

// --- Copies ---

std::unique_ptr<THtXMLNode> THtXMLNode::Clone() const
{
    // NodeClass makes the copy the same class as this node, subclasses included. The parent,
    // TagObject and processing instructions are not copied.
    std::unique_ptr<THtXMLNode> copy(static_cast<THtXMLNode*>(NodeClass()()));
    copy->SetTag(FTag);
    copy->TagType = TagType;
    copy->FContent = FContent;
    copy->FIsArray = FIsArray;
    copy->FPreserveSpace = FPreserveSpace;
    if (FAttributes && FAttributes->Count() > 0)
        copy->TakeAttributes(CopyAttributeList(*FAttributes, copy->CreateAttributes()));
    CopyChildren(this, copy.get());
    return copy;
}

void THtXMLNode::Assign(const THtNode* Source)
{
    if (!Source || Source == this)
        return;
    // A source inside this subtree would be freed with the children: copy it first.
    std::unique_ptr<THtXMLNode> keep;
    // ClearChildren would free a source that lies inside this subtree, so it is copied first. The
    // copy holds only the tag, attributes and children that Assign uses below.
    if (Source->HasAsParent(this)) {
        keep = std::make_unique<THtXMLNode>();
        keep->SetTag(Source->Tag());
        if (Source->Attributes() && Source->Attributes()->Count() > 0)
            keep->TakeAttributes(CopyAttributeList(*Source->Attributes(), keep->CreateAttributes()));
        CopyChildren(Source, keep.get());
        Source = keep.get();
    }
    // Children and attributes are dropped before the copy is made. The tag is set last, and the
    // content is left unchanged.
    ClearChildren();
    TakeAttributes(nullptr);
    if (Source->Attributes() && Source->Attributes()->Count() > 0)
        TakeAttributes(CopyAttributeList(*Source->Attributes(), CreateAttributes()));
    CopyChildren(Source, this);
    SetTag(Source->Tag());
}

// --- Processing instructions ---

void THtXMLNode::AddProcessingInstruction(UStringView PI)
{
    // The list is created on first use, so ProcessingInstructins returns null until then.
    if (!FProcessingInstructions)
        FProcessingInstructions = std::make_unique<std::vector<UString>>();
    FProcessingInstructions->emplace_back(PI);
}

UString THtXMLNode::GetPIAttribute(UStringView PIName, UStringView AttrName) const
{
    if (!FProcessingInstructions)
        return UString();
    for (const UString& pi : *FProcessingInstructions) {
        // The instruction must begin with PIName followed by a blank: "xml version=…" matches
        // "xml", but "xml-stylesheet …" does not.
        if (pi.size() <= PIName.size() || UStringView(pi).substr(0, PIName.size()) != PIName
            || pi[PIName.size()] != u' ')
            continue;
        UString text;
        text.reserve(pi.size() + 3);
        // Wrapping the instruction as an empty element, such as <xml version="1.0"/>, lets the XML
        // reader turn its pseudo-attributes into attributes. Only the first matching instruction
        // is read, and text that fails to parse gives an empty string.
        text.append(u"<").append(pi).append(u"/>");
        try {
            THtXMLNode node(text);
            return node.GetAttribute(AttrName);
        } catch (const EHtException&) {
            return UString();
        }
    }
    return UString();
}

} // namespace qb
