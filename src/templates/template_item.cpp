/*
 * Turns tokens into the item tree. InitItem sets an item from one token, letting the first
 * character of a marker's name choose its kind and flags. ParseTemplateItems keeps a stack of open
 * sections and appends each item to the innermost one.
 */
#include "templates/template_item.h"

#include "core/ascii_text.h"
#include "templates/template_errors.h"
#include "templates/template_tokenizer.h"

namespace qb {

namespace {

void SetUpSection(THtTemplateItem& Item)
{
    // A function section is rendered by its function alone, so it gets no test and no compiled
    // paths.
    if (Item.func)
        return;
    if (Item.Name == u"-first")
        Item.Test = stFirst;
    else if (Item.Name == u"-last")
        Item.Test = stLast;
    else if (!Item.Name.empty() && Item.Name[0] == u'?')
        Item.Test = stTag;
    Item.Value = CompileValuePath(Item.Name);
    Item.Section = CompileSectionPath(Item.Name);
}

} // namespace

void InitItem(THtTemplateItem& Item, const THtTemplateTokenizer& Tokenizer)
{
    const THtTemplateToken& token = Tokenizer.Token;
    Item.Name = token.Name;
    Item.Escape = false;
    Item.Inverted = false;
    Item.Nested = false;
    Item.func = nullptr;
    switch (token.Kind) {
    case ttkVariable:
        // A marker with nothing between its braces is an empty variable.
        Item.Kind = tiVariable;
        Item.Escape = true;
        if (Item.Name.empty())
            break;
        switch (Item.Name[0]) {
        case u'!':
            Item.Kind = tiComment;
            break;
        case u'#':
            Item.Kind = tiSection;
            Item.Name = TrimBlanks(UStringView(Item.Name).substr(1));
            // Only "#" sections look up a function; an inverted "^" section of the same name stays
            // a data section.
            Item.func = FindTemplateFunction(Item.Name);
            break;
        case u'^':
            Item.Kind = tiSection;
            Item.Inverted = true;
            Item.Name = TrimBlanks(UStringView(Item.Name).substr(1));
            break;
        case u'&':
            // "{{&lt;...}}" is a marker whose text was escaped, not an unescaped one.
            if (!Item.Name.starts_with(u"&lt;")) {
                Item.Escape = false;
                Item.Name = TrimBlanks(UStringView(Item.Name).substr(1));
            }
            break;
        default:
            break;
        }
        break;
    case ttkVarHTML:
        Item.Kind = tiVariable;
        break;
    case ttkText:
    case ttkTemplate:
        Item.Kind = tiText;
        return;
    }
    if (Item.Kind == tiVariable) {
        // A leading "@" marks a nested lookup and is removed before compiling: "{{@field}}"
        // compiles "field".
        if (!Item.Name.empty() && Item.Name[0] == u'@') {
            Item.Nested = true;
            Item.Name.erase(0, 1);
        }
        Item.Value = CompileValuePath(Item.Name);
    } else if (Item.Kind == tiSection) {
        SetUpSection(Item);
    }
}

void ParseTemplateItems(THtTemplateTokenizer& Tokenizer, std::vector<THtTemplateItem>& Items)
{
    // The open sections, innermost last; each collects the tokens up to the
    // marker that repeats its name after a "/". Only the innermost one is
    // closed by its marker: any other closing marker is a variable.
    struct TOpen {
        std::vector<THtTemplateItem>* Items;
        UString CloseName;
    };
    // The bottom entry is the top-level list with an empty close name; the size check below keeps
    // it from ever being popped.
    std::vector<TOpen> open{{&Items, {}}};
    while (Tokenizer.NextToken()) {
        const THtTemplateToken& token = Tokenizer.Token;
        // The match is exact, case and blanks included, against "/" plus the trimmed section name.
        if (open.size() > 1 && token.Kind == ttkVariable && token.Name == open.back().CloseName) {
            open.pop_back();
            continue;
        }
        std::vector<THtTemplateItem>& target = *open.back().Items;
        // While a section is open only its own list grows, so the pointers held in open keep
        // pointing at live vectors.
        THtTemplateItem& item = target.emplace_back();
        InitItem(item, Tokenizer);
        if (item.Kind != tiSection)
            continue;
        // open holds the top level plus the open sections: the hundredth nested section is
        // accepted and the next one throws.
        if (int32_t(open.size()) > kMaxSectionDepth)
            throw EHtTemplate(u"Template sections are nested deeper than " + FromASCII(std::to_string(kMaxSectionDepth))
                + u" levels");
        open.push_back({&item.Items, u"/" + item.Name});
    }
}

} // namespace qb
