#pragma once

// TCSSSelector: one compound selector of a chain ("div.a:hover"), linked to
// the compound on its left by a combinator. A chain is referred to by its
// rightmost compound, the subject; Parent leads leftwards.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/object.h"
#include "core/object_list.h"
#include "core/ustring.h"
#include "css/css_pseudo.h"
#include "css/styled_node.h"
#include "markup/name.h"

namespace qb {

class TCSSSection;
struct TCSSToken;

enum TSelectorPosition : uint8_t {
    spDescendant,  // blank
    spChild,       // >
    spSibling,     // +
    spAllSiblings, // ~
};

enum TAttrCompare : uint8_t {
    acMatch,    // =, or presence without value
    acStarts,   // ^=
    acEnds,     // $=
    acContains, // *=
    acWord,     // ~=
    acStarts2,  // |=
};

struct TCSSCondition {
    UString Name; // lower case
    UString Value;
    TAttrCompare Compare = acMatch;
    bool HasValue = false;
};

// The shape of a compound, which picks its match function.
enum class TSelectorTest : uint8_t { General, TagOnly, IdOnly, ClassesOnly, TagAndClasses, UniversalOnly };

class TCSSSelector : public TObject {
public:
    explicit TCSSSelector(TCSSSelector* AParent = nullptr);
    ~TCSSSelector() override;

    // The weight of the whole chain: 1 per tag, 16 per class and
    // pseudo-class, 256 per id, 16 once for attribute conditions.
    uint32_t CalcWeight() const;
    void AddClass(UStringView AClass);
    // Adds a pseudo-class once; PValue is the first argument token or none.
    void AddPseudo(TCSSPseudoClass APseudo, const TCSSToken* PValue);
    // Splits Condition into Conditions and picks the match function.
    void Prepare();
    // The chain written back as selector text.
    UString AsString() const;
    // This compound alone, without combinators.
    UString CompoundText() const;

    // Whether this compound matches node N whose pseudo-classes are P.
    bool TestCompound(const TStyledHTMLNode* N, TCSSPseudo P) const;

    TCSSPseudoClass FirstPseudo = pcNone;
    int32_t PseudoCount = 0;
    bool FSingleAttrCondition = false;
    TSelectorPosition Position = spDescendant;
    THtName Tag; // lower case; "*" for the universal selector; empty when none
    UString ID;
    UString Condition; // raw condition groups, separated by U+0001
    std::vector<TCSSCondition> Conditions;
    bool Universal = false;
    TClassesArray Classes;
    TCSSPseudo Pseudo = 0;
    int32_t PseudoParam = 0; // of nth-child: -1 odd, -2 even, else the position
    TCSSSelector* Child = nullptr;
    TCSSSelector* Parent = nullptr; // owned by this compound
    std::vector<std::unique_ptr<TCSSSelector>> SNot;
    TCSSSection* Section = nullptr;
    uint32_t Weight = 0;
    int32_t CreationIndex = 0;
    int32_t StartPos = 0, EndPos = 0;
    TSelectorTest Test = TSelectorTest::General;
    // Filter hashes of names the subject's ancestors must carry (0 ends the list).
    std::array<uint32_t, 4> AncestorHashes{};

private:
    bool TestGeneral(const TStyledHTMLNode* N, TCSSPseudo P) const;
};

// The selectors of a rule, or a list in a style map.
class TCSSSelectors : public THtObjectList {
public:
    explicit TCSSSelectors(bool AOwnsObjects = true)
        : THtObjectList(AOwnsObjects)
    {
    }
    TCSSSelector* Selector(int32_t Index) const { return static_cast<TCSSSelector*>(FItems[size_t(Index)]); }

    UString Key;
    int32_t StartPos = 0, EndPos = 0;
};

// The pseudo-class of a name such as "first-child" (pcUnknown when none).
TCSSPseudoClass PseudoClassByName(UStringView Name);

} // namespace qb
