#pragma once

// TCSSSection: one rule of a style sheet, with its selectors, its
// declarations as written, and the longhand declarations that styles use.

#include <cstdint>

#include "core/object_list.h"
#include "css/css_media.h"
#include "css/css_selector.h"
#include "css/css_value.h"

namespace qb {

// The tokens of one calc() value, kept by the section for the measures that refer to them.
class TCSSCalcValueObject : public TObject {
public:
    TCSSTokens Value;
};

class TCSSSection : public TObject {
public:
    explicit TCSSSection(bool FOwnsSelectors = true);
    ~TCSSSection() override;

    void AddSelector(TCSSSelector* S);
    // Adds a prepared declaration; one of the same name already present is removed.
    void AddValue(TCSSValue V);
    void DeleteValue(int32_t Index);
    // The tokens of the first declaration of that name (empty when none).
    const TCSSTokens& ValuebyName(UStringView Name) const;
    const TCSSTokens& CompiledValuebyName(UStringView Name) const;
    TCSSValue* ItembyName(UStringView Name);
    // Rebuilds CompiledValues from Values, expanding shorthands.
    void Compile();
    // The rule as CSS: selectors, then the declarations in braces.
    UString AsString() const;
    // Only the declarations, as in a style attribute.
    UString AsInlineString() const;
    // The rule in its shortest form.
    UString Minify() const;
    // Registers the tokens of a calc() value and returns the kept copy.
    const TCSSTokens* AddCalcValue(const TCSSTokens& Tokens);

    THtObjectList FCalcValues{true};
    TCSSSelectors Selectors;
    TCSSValues Values;
    TCSSValues CompiledValues;
    int32_t BlockStartPos = 0, BlockEndPos = 0;
    bool Custom = false;
    bool FontFace = false;
    TCSSMediaSet* MediaSet = nullptr;
};

} // namespace qb
