/*
 * Parses a template once into a tree of items and renders that tree against the nodes bound as
 * variables. Render starts from the node bound to "." and walks the items recursively. RenderItem
 * counts each item against MaxRenderSteps and hands it to the variable, function-section or
 * section renderer, and each of these checks the output length after it appends. A section that
 * moves the context does so inside a TContextGuard, so the enclosing context returns even when
 * rendering throws.
 */
#include "templates/template.h"

#include <algorithm>
#include <string>

#include "core/ascii_text.h"
#include "core/text_functions.h"
#include "markup/html_escape.h"
#include "markup/node.h"
#include "templates/template_errors.h"
#include "templates/template_tokenizer.h"

namespace qb {

namespace {

// The builders count in 32 bits; no limit may let them overflow.
constexpr int64_t kLargestOutput = int64_t(INT32_MAX) / 2;

} // namespace

// Saves the context when a section begins and restores it when the
// section ends, also when rendering raised inside it.
class THtTemplate::TContextGuard {
public:
    // Pushes only when Save is set, and the destructor pops only then, so a guard built with false
    // leaves the stack untouched.
    TContextGuard(THtTemplate& T, bool Save)
        : FTemplate(T)
        , FSaved(Save)
    {
        if (FSaved)
            FTemplate.FStack.Push(FTemplate.FContext);
    }
    ~TContextGuard()
    {
        if (FSaved && FTemplate.FStack.Count() > 0)
            FTemplate.FStack.Pop(FTemplate.FContext);
    }
    TContextGuard(const TContextGuard&) = delete;
    TContextGuard& operator=(const TContextGuard&) = delete;

private:
    THtTemplate& FTemplate;
    bool FSaved;
};

THtTemplate::THtTemplate(UStringView ATemplate)
{
    if (!ATemplate.empty())
        ParseTemplate(ATemplate);
    else
        FNoTemplate = true;
}

THtTemplate::~THtTemplate() = default;

void THtTemplate::ParseTemplate(UStringView ATemplate)
{
    // Text without any "{{" is kept verbatim and returned as it is by every Render, with no items
    // parsed.
    if (ATemplate.find(u"{{") == UStringView::npos) {
        FNoTemplate = true;
        FTemplate.assign(ATemplate);
        return;
    }
    TemplateSize = int32_t(std::min<size_t>(ATemplate.size(), INT32_MAX));
    THtTemplateTokenizer tokenizer{UString(ATemplate)};
    ParseTemplateItems(tokenizer, FItems);
}

void THtTemplate::SetVariable(UStringView Name, THtNode* V)
{
    // Binding the node a name already has changes nothing, so FVarsVersion moves only on a real
    // change; when the counter wraps it skips 0.
    if (THtNameObjectPair* pair = FVars.Pair(Name); pair && pair->Value == V)
        return;
    FVars.Add(Name, V);
    if (++FVarsVersion == 0)
        FVarsVersion = 1;
}

THtNode* THtTemplate::Variable(UStringView Name) const
{
    return FindVariableNode(Name);
}

THtNode* THtTemplate::FindVariableNode(UStringView Name) const
{
    THtNameObjectPair* pair = FVars.Pair(Name);
    return pair ? static_cast<THtNode*>(pair->Value) : nullptr;
}

UString THtTemplate::Render()
{
    if (FNoTemplate)
        return FTemplate;
    THtNode* root = FindVariableNode(u".");
    FContext.Context = root;
    SetVariable(u"context", root);
    // The output is written once, into a string sized for it: twice the
    // template, or what the last rendering wrote, so that the text is
    // neither moved nor copied on the way.
    UString out;
    // Example: a 1,000-character template asks for 2,000, so the 4,096 floor wins; after an output
    // of 80,000 characters the next reserve is 85,000.
    out.reserve(std::max<size_t>({size_t(TemplateSize) * 2, 4096, FLastOutputLength + FLastOutputLength / 16}));
    FSteps = 0;
    RenderItems(FItems, out);
    FLastOutputLength = out.size();
    return out;
}

void THtTemplate::RenderItems(const std::vector<THtTemplateItem>& Items, UString& Out)
{
    for (const THtTemplateItem& item : Items)
        RenderItem(item, Out);
}

void THtTemplate::CheckOutput(const UString& Out)
{
    if (int64_t(Out.size()) > std::min(MaxOutputLength, kLargestOutput))
        throw EHtTemplate(u"Template output is longer than " + FromASCII(std::to_string(MaxOutputLength))
            + u" characters");
}

void THtTemplate::RenderItem(const THtTemplateItem& Item, UString& Out)
{
    // Every item costs one step, comments included, and a section's items count again on each
    // repetition: a section of three plain items over 1,000 nodes costs 3,001 steps.
    if (++FSteps > MaxRenderSteps)
        throw EHtTemplate(u"Template rendering takes more than " + FromASCII(std::to_string(MaxRenderSteps))
            + u" steps");
    switch (Item.Kind) {
    case tiText:
        Out += Item.Name;
        CheckOutput(Out);
        break;
    case tiComment:
        break;
    case tiVariable:
        RenderVariable(Item, Out);
        break;
    case tiSection:
        if (Item.func)
            RenderFunctionSection(Item, Out);
        else
            RenderSection(Item, Out);
        break;
    }
}

void THtTemplate::RenderVariable(const THtTemplateItem& Item, UString& Out)
{
    UString scratch;
    UStringView value = LookupValue(Item.Value, scratch);
    UString nestedScratch;
    THtValuePath nested; // lives as long as the value: a literal's value is its text
    // For "{{@name}}" the value found is compiled as a name in turn, and that name's value is
    // written.
    if (Item.Nested) {
        nested = CompileValuePath(value);
        value = LookupValue(nested, nestedScratch);
    }
    if (Item.Escape)
        AppendHtmlAttribute(Out, value);
    else
        Out += value;
    CheckOutput(Out);
}

void THtTemplate::RenderFunctionSection(const THtTemplateItem& Item, UString& Out)
{
    // The body is limited before the function sees it, and the function's result is limited again
    // once appended.
    UString body;
    RenderItems(Item.Items, body);
    CheckOutput(body);
    Out += Item.func(*this, body);
    CheckOutput(Out);
}

void THtTemplate::RenderSection(const THtTemplateItem& Item, UString& Out)
{
    const bool logical = !IgnoreLogicalSections;
    TSectionNodes nodes;
    int32_t n = 1;
    bool positional = false;
    bool save = true;
    // Position tests compare IndexVar with 0 or IndexCount - 1 whatever IgnoreLogicalSections
    // says; with IndexCount 5, "-last" renders only at IndexVar 4 and an inverted one at every
    // other position.
    if (Item.Test == stFirst || Item.Test == stLast) {
        int32_t target = Item.Test == stFirst ? 0 : FContext.IndexCount - 1;
        bool at = FContext.IndexVar == target;
        if (Item.Inverted ? at : !at)
            return;
    } else {
        UString scratch;
        UStringView value = LookupValue(Item.Value, scratch);
        bool isTrue = AsciiSameText(value, u"true");
        bool isFalse = AsciiSameText(value, u"false");
        if (isFalse && !Item.Inverted && logical)
            return;
        // A "?tag" section compares the current node's tag with the name after "?" and skips when
        // there is no current node; with IgnoreLogicalSections it resolves nodes like any other
        // name.
        if (Item.Test == stTag && logical) {
            THtNode* current = FContext.Context;
            if (!current || current->Tag() != UStringView(Item.Name).substr(1))
                return;
        } else {
            ResolveSectionNodes(Item.Name, Item.Section, nodes);
            if (logical) {
                // A plain section renders when nodes were found or the value is "true"; an
                // inverted one renders only when neither holds, so an inverted section over
                // "false" renders.
                if (!Item.Inverted && !nodes.Found && !isTrue)
                    return;
                if (Item.Inverted && (nodes.Found || isTrue))
                    return;
            }
            // Only a non-empty node list repeats the section, once per node with that node as
            // context; otherwise it runs once in the current context.
            if (int32_t count = nodes.Count(); count > 0) {
                n = count;
                positional = true;
            }
        }
        // A "true" or "false" value keeps the context as it is; a section
        // that moves to the nodes of a list always saves the context, so
        // that it is restored afterwards.
        save = !(isTrue || isFalse) || positional;
    }

    TContextGuard guard(*this, save);
    // IndexCount is set once and IndexVar on each pass, so "-index", "-first" and "-last" inside
    // see the position in this list.
    if (positional)
        FContext.IndexCount = n;
    for (int32_t i = 0; i < n; ++i) {
        if (positional) {
            FContext.IndexVar = i;
            FContext.Context = nodes.Item(i);
        }
        RenderItems(Item.Items, Out);
    }
}

int32_t THtTemplate::TSectionNodes::Count() const
{
    if (Selected)
        return Selected.GetCount();
    if (Children)
        return Children->Count();
    return Single ? 1 : 0;
}

THtNode* THtTemplate::TSectionNodes::Item(int32_t Index) const
{
    if (Selected)
        return Selected.GetNode(Index);
    if (Children)
        return Children->GetNode(Index);
    return Single;
}

} // namespace qb
