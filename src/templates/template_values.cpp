// The lookups of THtTemplate: the value of a name and the nodes of a section.

#include <string>

#include "markup/html_node.h"
#include "markup/node_list.h"
#include "markup/xml_node.h"
#include "markup/xpath.h"
#include "templates/template.h"
#include "templates/value_format.h"

namespace qb {

namespace {

// The value of a node as data nodes define it: its content, followed for a
// tagged node by the contents of its untagged children. A view into the
// node when that is the content alone.
UStringView NodeValue(const THtNode* Node, UString& Scratch)
{
    // An untagged node or one without children answers with a view into its own content, with no
    // copy.
    if (Node->Tag().empty() || Node->Count() == 0)
        return Node->Content();
    Scratch = Node->Content();
    // Example: a tagged node with content "a" and children "b" (untagged), <x> and "c" (untagged)
    // gives "abc".
    for (const THtNode* child : *Node->ChildNodeList())
        if (child->Tag().empty())
            Scratch += child->Content();
    // The view points into Scratch and is valid only until Scratch is next assigned.
    return Scratch;
}

// A node written out: data nodes as XML, HTML nodes as HTML.
UStringView NodeCode(THtNode* Node, UString& Scratch)
{
    if (!Node)
        return {};
    if (const auto* data = dynamic_cast<const THtXMLNode*>(Node))
        Scratch = data->Code();
    else if (auto* html = dynamic_cast<THtmlNode*>(Node))
        Scratch = html->GetOuterHTML();
    else
        Scratch = Node->Content();
    return Scratch;
}

// The first child tagged Tag (a tag without "/").
THtNode* ChildByTag(const THtNode* Node, UStringView Tag)
{
    const THtNodeList* children = Node->ChildNodeList();
    if (!children)
        return nullptr;
    for (THtNode* child : *children) {
        const UString& tag = child->Tag().Str();
        // An exact, case-sensitive match of direct children only; unlike NodebyName, no "/" is
        // followed.
        if (tag.size() == Tag.size() && UStringView(tag) == Tag)
            return child;
    }
    return nullptr;
}

// The value of the attribute Name of Node; Cached remembers where it was,
// so that the next node of the same shape is answered without a search.
UStringView AttributeValue(const THtNode* Node, UStringView Name, int32_t& Cached)
{
    const THtAttributes* attributes = Node->Attributes();
    if (!attributes)
        return {};
    const std::vector<THtAttribute>& list = attributes->List;
    size_t at = size_t(Cached);
    // A hit counts only when the name is there once, as a search would find it.
    if (Cached >= 0 && at < list.size() && list[at].Name == Name && (at == 0 || !(list[at - 1].Name == Name))
        && (at + 1 == list.size() || !(list[at + 1].Name == Name)))
        return list[at].Value;
    // Cached changes only on a found attribute; a miss keeps the last hit for the next node.
    int32_t index = attributes->Indexof(Name);
    if (index < 0)
        return {};
    Cached = index;
    return attributes->GetValue(index);
}

// A data packet's rows stand in for the packet.
THtNode* RowsOf(THtNode* Node)
{
    if (Node && Node->Tag() == u"DATAPACKET")
        return Node->NodebyName(u"ROWDATA");
    return Node;
}

} // namespace

UString THtTemplate::ValueOf(UStringView Name)
{
    // The name is compiled on each call, so the path's caches start empty each time.
    THtValuePath path = CompileValuePath(Name);
    UString scratch;
    UStringView value = LookupValue(path, scratch);
    // A view that is not into Scratch may point into the local path, which dies on return, so it
    // is copied.
    return value.data() == scratch.data() ? std::move(scratch) : UString(value);
}

UStringView THtTemplate::LookupValue(const THtValuePath& Path, UString& Scratch)
{
    // The callback sees every kind of name first; when it answers true its text replaces any
    // lookup.
    if (fOnGetVar) {
        UString result;
        if (fOnGetVar(*this, Path.Name, result)) {
            Scratch = std::move(result);
            return Scratch;
        }
    }
    switch (Path.Kind) {
    case vnLiteral:
        return Path.Last;
    case vnIndex:
        // IndexVar counts from 0 and is shown from 1: IndexVar 0 gives "1".
        Scratch = FromASCII(std::to_string(int64_t(FContext.IndexVar) + 1));
        return Scratch;
    case vnContext: {
        THtNode* current = FContext.Context;
        if (!current)
            return {};
        // A context with children is written out as code; a leaf gives its value.
        return current->Count() > 0 ? NodeCode(current, Scratch) : NodeValue(current, Scratch);
    }
    case vnPath:
        break;
    }
    // The variable lookup is redone only when FVarsVersion has changed since this path last
    // looked.
    if (!Path.HasDot && Path.CachedVersion != FVarsVersion) {
        THtNameObjectPair* pair = FVars.Pair(Path.Name);
        Path.CachedBound = pair != nullptr;
        Path.CachedVariable = pair ? static_cast<THtNode*>(pair->Value) : nullptr;
        Path.CachedVersion = FVarsVersion;
    }
    // A bound variable wins over the data path, even when it is bound to no node: NodeCode then
    // gives an empty value.
    if (!Path.HasDot && Path.CachedBound)
        return NodeCode(Path.CachedVariable, Scratch);
    return LookupPath(Path, Scratch);
}

UStringView THtTemplate::LookupPath(const THtValuePath& Path, UString& Scratch)
{
    THtNode* current = FContext.Context;
    // With steps, the first one may still find a variable even without a context.
    if (!current && Path.Steps.empty())
        return {};
    int32_t up = 0;
    for (const THtPathStep& step : Path.Steps) {
        if (step.Up) {
            // The first ".." goes to Saved(0), the next to Saved(1); later named steps descend
            // from there.
            const THtContext* saved = FStack.Saved(up++);
            current = saved ? saved->Context : nullptr;
            continue;
        }
        // Only the first named step may fall back to a variable; a missing child at a later step
        // ends the walk with an empty value.
        THtNode* child = current ? current->NodebyName(step.Name) : nullptr;
        if (!child && step.First)
            child = FindVariableNode(step.Name);
        if (!child)
            return {};
        current = child;
    }
    if (!current)
        return {};

    UStringView last = Path.Last;
    // Example: "@field" with the context's attribute field="price" reads "price" from current.
    if (Path.Indirect)
        last = FContext.Context ? UStringView(FContext.Context->GetAttribute(last)) : UStringView();
    if (last.empty())
        return {};
    UStringView value;
    // A child node of that name takes precedence over an attribute of the same name.
    THtNode* child = Path.LastIsPath || Path.Indirect ? current->NodebyName(last) : ChildByTag(current, last);
    if (child)
        value = NodeValue(child, Scratch);
    else if (Path.Indirect)
        value = current->GetAttribute(last);
    else
        value = AttributeValue(current, last, Path.CachedAttribute);
    if (!Path.HasFormat)
        return value;
    UString formatted;
    // When the format cannot be applied, the value is returned unformatted.
    if (!FormatTemplateValue(value, Path.Format, Path.NumberFormat, formatted))
        return value;
    Scratch = std::move(formatted);
    return Scratch;
}

IHtNodeList THtTemplate::ResolveSection(UStringView Name)
{
    TSectionNodes nodes;
    ResolveSectionNodes(Name, CompileSectionPath(Name), nodes);
    if (!nodes.Found)
        return IHtNodeList();
    // An XPath result is handed back as it is; otherwise a new list is filled from the found
    // nodes.
    if (nodes.Selected)
        return nodes.Selected;
    auto* list = new THtNodeList(false, true);
    IHtNodeList result(list);
    for (int32_t i = 0; i < nodes.Count(); ++i)
        list->Add(nodes.Item(i));
    return result;
}

void THtTemplate::ResolveSectionNodes(UStringView Name, const THtSectionPath& Path, TSectionNodes& Nodes)
{
    if (Path.Slash) {
        THtNode* current = FContext.Context;
        // The context itself is the head when its tag equals Head or Head is "." or empty;
        // otherwise a child, then a variable.
        if (current && !(current->Tag() == Path.Head) && Path.Head != u"." && !Path.Head.empty())
            current = current->NodebyName(Path.Head);
        if (!current)
            current = FindVariableNode(Path.Head);
        if (current) {
            Nodes.Found = true;
            // Rest is evaluated as XPath relative to the head node.
            Nodes.Selected = XPath(current, Path.Rest, false, current);
        }
        return;
    }

    THtNode* node;
    if (Path.Paren && fOnUpdateSection) {
        fOnUpdateSection(*this, Name);
        // The callback loads the data first; the rows are then read from the variable named
        // LoadName.
        node = RowsOf(FindVariableNode(Path.LoadName));
    } else {
        const UString& first = Path.Segments.front();
        THtNode* current = FContext.Context;
        // As with Head, a context whose tag equals the first segment is used itself.
        if (current && !(current->Tag() == first))
            current = current->NodebyName(first);
        if (!current)
            current = FindVariableNode(first);
        // Each further segment descends one level; any miss ends with nothing found.
        for (size_t i = 1; current && i < Path.Segments.size(); ++i)
            current = current->NodebyName(Path.Segments[i]);
        node = RowsOf(current);
    }
    if (!node)
        return;
    Nodes.Found = true;
    // A node with children yields its children; a leaf becomes the section's single item.
    if (node->Count() > 0)
        Nodes.Children = node->ChildNodeList();
    else
        Nodes.Single = node;
}

} // namespace qb
