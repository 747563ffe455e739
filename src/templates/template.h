#pragma once

// THtTemplate: expands a text with markers in double braces against named
// data trees.
//
//   {{name}}            the value of name, escaped for an attribute value
//   {{{name}}} {{&name}}  the value unescaped
//   {{#name}}...{{/name}}  a section: once per node of a list, once with a
//                       node as context, or once for a "true" value
//   {{^name}}...{{/name}}  an inverted section: once when name finds nothing
//   {{!comment}}        nothing
//   {{name(format)}}    the value as a date or number written by the format
//   {{a.b.c}} {{..name}}  paths into the data and out to enclosing sections
//   {{-index}} {{#-first}} {{#-last}}  positions in the innermost list
//   {{%name}}           the marker text "{{name}}" itself
//   {{#upper}}...{{/upper}}  a section function (see template_functions.h)
//
// A section is closed only by a marker that repeats its whole name after a
// "/"; a section left open runs to the end of the template. Names of
// variables are taken as written, blanks included; names of sections are
// trimmed. "<script" and "<template-" blocks are copied without expanding
// the markers inside them.
//
// The template is parsed once into a tree of items and can be rendered any
// number of times. The nodes bound as variables are never freed by it.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/string_dictionary.h"
#include "core/ustring.h"
#include "markup/node_list.h"
#include "templates/template_context.h"
#include "templates/template_item.h"

namespace qb {

class THtNode;
class THtTemplate;

// Called before a section whose name has a parenthesis looks for its data.
using THtUpdateSectionEvent = std::function<void(THtTemplate& Sender, UStringView SectionName)>;
// Asked first for the value of every name; true means Res is the value.
using THtGetVarEvent = std::function<bool(THtTemplate& Sender, UStringView AVarName, UString& Res)>;

class THtTemplate {
public:
    explicit THtTemplate(UStringView ATemplate);
    ~THtTemplate();
    THtTemplate(const THtTemplate&) = delete;
    THtTemplate& operator=(const THtTemplate&) = delete;

    // Binds name to the node V; a later binding of the same name replaces it.
    void SetVariable(UStringView Name, THtNode* V);
    // The node bound to Name (none when unbound or bound to none).
    THtNode* Variable(UStringView Name) const;

    // The expanded text. Raises EHtTemplate when the output would grow past
    // MaxOutputLength characters or rendering would take more than
    // MaxRenderSteps items: a small template over a large list can
    // otherwise run for hours or exhaust the memory.
    UString Render();

    // The value of a name in the current context (see template_values.cpp).
    UString ValueOf(UStringView Name);
    // The nodes a section name finds in the current context; none (an empty
    // reference) when it finds nothing.
    IHtNodeList ResolveSection(UStringView Name);

    THtUpdateSectionEvent fOnUpdateSection;
    THtGetVarEvent fOnGetVar;
    // The bound variables: name to node. Bind through SetVariable.
    const THtStringList& Vars() const { return FVars; }
    // The current context (the data node names are looked up in and the
    // position in the innermost list), and the contexts the enclosing
    // sections saved. Rendering starts at the node bound to "."; a
    // rendering that ends, normally or by an exception, leaves the stack
    // empty and the context at that node.
    const THtContext& Context() const { return FContext; }
    const THtContextStack& Stack() const { return FStack; }
    // Sets the position in the innermost list, for a template rendered once
    // per item of a list it does not iterate itself.
    void SetListPosition(int32_t Index, int32_t Count)
    {
        FContext.IndexVar = Index;
        FContext.IndexCount = Count;
    }
    // When true, sections never skip themselves.
    bool IgnoreLogicalSections = false;
    int32_t Tag = 0;

    // The folder whose files "include" sections may read; none: include
    // gives an error text instead of a file.
    UString IncludeFolder;
    int64_t MaxOutputLength = 64 * 1024 * 1024;
    int64_t MaxRenderSteps = 64 * 1024 * 1024;

    bool NoTemplate() const { return FNoTemplate; }
    const std::vector<THtTemplateItem>& Items() const { return FItems; }

private:
    // The nodes of a section, without copying a child list.
    struct TSectionNodes {
        bool Found = false;
        IHtNodeList Selected;        // from a node path
        THtNodeList* Children = nullptr;
        THtNode* Single = nullptr;
        int32_t Count() const;
        THtNode* Item(int32_t Index) const;
    };
    class TContextGuard;

    void ParseTemplate(UStringView ATemplate);
    void RenderItems(const std::vector<THtTemplateItem>& Items, UString& Out);
    void RenderItem(const THtTemplateItem& Item, UString& Out);
    void RenderVariable(const THtTemplateItem& Item, UString& Out);
    void RenderFunctionSection(const THtTemplateItem& Item, UString& Out);
    void RenderSection(const THtTemplateItem& Item, UString& Out);
    void CheckOutput(const UString& Out);

    // The value of a compiled name: a view into the data or into Scratch,
    // valid until the next lookup that uses Scratch.
    UStringView LookupValue(const THtValuePath& Path, UString& Scratch);
    UStringView LookupPath(const THtValuePath& Path, UString& Scratch);
    THtNode* BoundVariable(const THtValuePath& Path);
    void ResolveSectionNodes(UStringView Name, const THtSectionPath& Path, TSectionNodes& Nodes);
    THtNode* FindVariableNode(UStringView Name) const;

    THtStringList FVars;
    THtContextStack FStack;
    THtContext FContext;
    UString FTemplate;
    bool FNoTemplate = false;
    std::vector<THtTemplateItem> FItems;
    int32_t TemplateSize = 0;
    // Counts changes of Vars, so compiled names know when to look again.
    uint32_t FVarsVersion = 1;
    int64_t FSteps = 0;
    // The length of the last output: the next one is usually as long.
    size_t FLastOutputLength = 0;
};

} // namespace qb
