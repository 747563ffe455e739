#pragma once

// The parsed form of a template: a tree of items (text, variables,
// comments and sections with their own items), built once and rendered any
// number of times.

#include <cstdint>
#include <vector>

#include "core/ustring.h"
#include "templates/template_functions.h"
#include "templates/template_path.h"

namespace qb {

class THtTemplateTokenizer;

enum THtTemplateItemKind : uint8_t { tiSection, tiVariable, tiText, tiComment };

// What a section tests before it looks at data.
enum THtSectionTest : uint8_t {
    stData,    // the name's value and the nodes it finds
    stFirst,   // "-first": the first item of the enclosing list
    stLast,    // "-last": the last item of the enclosing list
    stTag,     // "?tag": the current node's tag
};

class THtTemplateItem {
public:
    THtTemplateItemKind Kind = tiText;
    bool Escape = false;
    bool Inverted = false;
    bool Nested = false;
    // The marker's name, or the text of a text item.
    UString Name;
    // The section function for a section of that name, or none.
    THtTemplateFunction func = nullptr;
    // The items inside a section.
    std::vector<THtTemplateItem> Items;

    // Read from Name when the item is made.
    THtValuePath Value;
    THtSectionTest Test = stData;
    THtSectionPath Section;
};

// The deepest nesting of sections a template may have.
constexpr int32_t kMaxSectionDepth = 100;

// Sets up an item from the tokenizer's current token.
void InitItem(THtTemplateItem& Item, const THtTemplateTokenizer& Tokenizer);

// Reads every token into Items, sections taking the tokens up to the marker
// that closes them. Raises EHtTemplate when sections nest deeper than
// kMaxSectionDepth.
void ParseTemplateItems(THtTemplateTokenizer& Tokenizer, std::vector<THtTemplateItem>& Items);

} // namespace qb
