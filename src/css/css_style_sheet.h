#pragma once

// TCSSStyleSheet: the parsed rules of style text, indexed for matching.

#include <atomic>
#include <memory>
#include <vector>

#include "core/object_list.h"
#include "core/string_dictionary.h"
#include "css/css_keyframes.h"
#include "css/css_media.h"
#include "css/css_parser.h"
#include "css/css_section.h"
#include "css/ancestor_filter.h"
#include "css/css_style_map.h"
#include "css/css_weight_list.h"

namespace qb {

class TCSSStyleSheet : public TObject {
public:
    TCSSStyleSheet();
    ~TCSSStyleSheet() override;
    TCSSStyleSheet(const TCSSStyleSheet&) = delete;
    TCSSStyleSheet& operator=(const TCSSStyleSheet&) = delete;

    // Weight -1 gives every selector its computed weight.
    static constexpr int64_t kComputedWeight = -1;

    // Drops every rule and index.
    void Clear();
    // Drops the rules whose selector text is Selector.
    void ClearSection(UStringView Selector);
    // Parses style text and adds its rules. SetWeight: kComputedWeight, or
    // the weight of every selector of the text. Custom marks the rules.
    void Parse(UStringView s, int64_t SetWeight = kComputedWeight, bool Custom = false);
    // Files Source's chains in this sheet's indexes (Source keeps its rules
    // and must outlive this sheet) and takes over its media sets, fonts and key frames.
    void Assign(const TCSSStyleSheet& Source);

    // Whether chain S matches element E for the pseudo-elements Pseudo.
    static bool TestElement(const TStyledHTMLNode* E, const TCSSSelector* S, TCSSPseudo Pseudo);
    // Adds to WL the declarations of the rules in Map that match E. Filter,
    // when given, holds E's ancestors and drops chains that need others.
    void GetElementSelectors(const TStyledHTMLNode* E, TCSSWeightList& WL, const TCSSStyleMaps& Map,
        TCSSPseudo APseudo = 0, const TAncestorFilter* Filter = nullptr) const;
    // Adds the declarations of every rule of Main.
    void GetAllSelectors(TCSSWeightList& WL) const;
    // Adds pcBefore / pcAfter to APseudo when a ::before / ::after rule could apply to E.
    void GetElementPseudoClasses(const TStyledHTMLNode* E, TCSSPseudo& APseudo) const;
    // The percentages of the key frames named KeyFramesName (empty when none).
    void GetAnimationSteps(UStringView KeyFramesName, TCSSAnimationSteps& Steps) const;
    // Adds to WL the declarations of key frame number FrameIndex of that name.
    void GetAnimationSelectors(UStringView KeyFramesName, int32_t FrameIndex, TCSSWeightList& WL) const;
    // Recomputes which media sets are disabled; true when one changed.
    bool TestMediaSets(TCSSMedia M, int32_t AMediaWidth, int32_t AMediaDeviceWidth);

    // The tokens of the first declaration named PropName in the first rule.
    const TCSSTokens& ValuebyName(UStringView PropName) const;
    // Adds a declaration to the first rule (when there is one and the property is known).
    void AddInlineValue(UStringView PropName, UStringView PropValue);
    std::vector<UString> GetAllClasses() const;
    std::vector<UString> GetAllIds() const;
    const std::vector<UString>& Imports() const { return fImports; }
    UString AsInlineString() const;
    UString Minify() const;

    int32_t SectionCount() const { return fSections.Count(); }
    TCSSSection* Sections(int32_t Index) const { return static_cast<TCSSSection*>(fSections[Index]); }
    bool HasBeforeRules() const { return !Before.Empty(); }
    bool HasAfterRules() const { return !After.Empty(); }

    THtObjectList fSections{true};
    std::vector<std::unique_ptr<TCSSMediaSet>> FOwnMediaSets;
    UString Key;
    TCSSStyleMaps Main, Before, After;
    TCSSKeyFrameMap KeyFrames;
    std::vector<UString> fImports;
    THtObjectDictionary CustomFonts;
    bool HasMediaQueries = false;
    bool HasMediaSizeQueries = false;
    std::atomic<int32_t> RefCounter{0};
    int32_t SelectorCounter = 0;
    UString URL;
    std::vector<TCSSMediaSet*> MediaSets;

private:
    // Files chain S of section; false when it was merged into another rule instead.
    bool AddChain(TCSSSelector* S);
    void CollectList(const TStyledHTMLNode* E, TCSSWeightList& WL, const TCSSSelectors* List, TCSSPseudo APseudo,
        const TAncestorFilter* Filter) const;

    // Sections from other sheets that must outlive this one's use (Assign).
    std::vector<const TCSSStyleSheet*> FAssigned;
};

} // namespace qb
