/*
 * Holds a sheet's parsed rules and three index sets: Main, plus Before and After for chains with
 * ::before or ::after. Parse reads the rules and files each chain through AddChain, which may
 * merge bare "*" rules of equal weight into one. It keeps only sections that got a chain filed.
 * Matching looks up the element's id, classes, conditions, tag, universal list and pseudo-classes,
 * tests each candidate chain, and adds its section's compiled declarations to a weight list.
 * TestMediaSets sets each media set's Disabled flag, and matching reads that flag to skip rules.
 */
#include "css/css_style_sheet.h"

#include <algorithm>

#include "core/string_hash.h"
#include "core/text_functions.h"
#include "core/url_functions.h"
#include "css/selector_matching.h"

namespace qb {

namespace {

bool IsUniversalOnly(const TCSSSelector* S)
{
    return !S->Parent && S->Universal && S->ID.empty() && S->Classes.empty() && S->Pseudo == 0
        && S->Condition.empty() && S->SNot.empty();
}

const TCSSTokens kNoTokens;

TCSSStyleMaps& MapsFor(TCSSStyleSheet& sheet, const TCSSSelector* S)
{
    if (HasPseudo(S->Pseudo, pcBefore))
        return sheet.Before;
    if (HasPseudo(S->Pseudo, pcAfter))
        return sheet.After;
    return sheet.Main;
}

} // namespace

TCSSStyleSheet::TCSSStyleSheet()
    : CustomFonts(0, true, ObjectName<TCSSCustomFont, &TCSSCustomFont::Name>)
{
}

TCSSStyleSheet::~TCSSStyleSheet() = default;

void TCSSStyleSheet::Clear()
{
    Main.Clear();
    Before.Clear();
    After.Clear();
    KeyFrames.Clear();
    fSections.Clear();
    FOwnMediaSets.clear();
    MediaSets.clear();
    fImports.clear();
    CustomFonts.Clear();
    FAssigned.clear();
    HasMediaQueries = HasMediaSizeQueries = false;
}

bool TCSSStyleSheet::AddChain(TCSSSelector* S)
{
    // A CreationIndex outside 1..9999 is replaced by the next counter value; the counter advances
    // for every chain either way.
    if (S->CreationIndex == 0 || S->CreationIndex > 9999)
        S->CreationIndex = SelectorCounter + 1;
    ++SelectorCounter;
    TCSSStyleMaps& maps = MapsFor(*this, S);
    // Merging needs an existing universal list, so the first bare "*" chain is filed normally;
    // later ones of equal weight from other sections are poured into its section.
    if (IsUniversalOnly(S) && &maps == &Main && Main.Universal) {
        // Rules "*{...}" of one weight (the own styles of elements) become one rule.
        for (int32_t i = 0; i < Main.Universal->Count(); ++i) {
            TCSSSelector* existing = Main.Universal->Selector(i);
            if (!IsUniversalOnly(existing) || existing->Weight != S->Weight || existing->Section == S->Section)
                continue;
            TCSSSection* target = existing->Section;
            TCSSSection* source = S->Section;
            for (const TCSSValue& v : source->Values)
                target->AddValue(v);
            // The measures of calc() values refer to the source's copies: move them along.
            while (source->FCalcValues.Count() > 0) {
                TObject* calc = source->FCalcValues[0];
                source->FCalcValues.Delete(0);
                target->FCalcValues.Add(calc);
            }
            // The target is recompiled so its CompiledValues include the merged declarations;
            // returning false tells Parse this chain was not filed.
            target->Compile();
            return false;
        }
    }
    return maps.File(S);
}

void TCSSStyleSheet::Parse(UStringView s, int64_t SetWeight, bool Custom)
{
    if (IsBlank(s))
        return;
    TCSSParser parser{UString(s), true};
    try {
        while (parser.NextSection()) {
            std::unique_ptr<TCSSSection> section = parser.TakeSection();
            if (!section || section->Values.empty())
                continue;
            // Only the first token of font-family and of src is kept; a missing family, or
            // inherit, adds no font.
            if (section->FontFace) {
                const TCSSTokens& family = section->ValuebyName(u"font-family");
                const TCSSTokens& src = section->ValuebyName(u"src");
                if (!family.empty() && !family[0].IsIdent(u"inherit")) {
                    auto* font = new TCSSCustomFont;
                    font->Name = family[0].Name;
                    if (!src.empty())
                        font->URL = src[0].Name;
                    CustomFonts.AddObject(font);
                }
                continue;
            }
            if (!parser.KeyFrameName.empty()) {
                KeyFrames.AddSection(parser.KeyFrameName, std::move(section));
                continue;
            }
            section->Custom = Custom;
            bool filed = false;
            for (int32_t i = 0; i < section->Selectors.Count(); ++i) {
                TCSSSelector* chain = section->Selectors.Selector(i);
                // A negative SetWeight means each chain computes its own weight; otherwise every
                // chain of the text gets the same weight.
                chain->Weight = SetWeight < 0 ? chain->CalcWeight() : uint32_t(SetWeight);
                filed |= AddChain(chain);
            }
            // Sections with no filed chain are freed when the unique_ptr goes out of scope.
            if (filed && (!section->Values.empty() || section->FCalcValues.Count() > 0))
                fSections.Add(section.release());
        }
    } catch (const ECSSParserError&) {
        // The rules read so far stay.
    }
    // Imports and media sets are taken even after a parse error; import URLs are resolved against
    // URL when the sheet has one.
    for (const TCSSImport& import : parser.Imports)
        fImports.push_back(URL.empty() ? import.URL.Name : CombineURL(URL, import.URL.Name));
    for (auto& set : parser.TakeMediaSets()) {
        // A set counts as a media query when it has size conditions or its media are anything
        // other than exactly "all".
        if (set->HasSizes || set->Medias != MediaBit(cmAll))
            HasMediaQueries = true;
        if (set->HasSizes)
            HasMediaSizeQueries = true;
        MediaSets.push_back(set.get());
        FOwnMediaSets.push_back(std::move(set));
    }
}

void TCSSStyleSheet::Assign(const TCSSStyleSheet& Source)
{
    FAssigned.push_back(&Source);
    // Chains are filed by pointer, not copied, and keep their own Weight and CreationIndex; only
    // SelectorCounter moves here. Media sets are shared by pointer, fonts are copied.
    auto fileAll = [this](const TCSSStyleMaps& from, TCSSStyleMaps& to) {
        from.ForEachList([&](const TCSSSelectors& list) {
            for (int32_t i = 0; i < list.Count(); ++i) {
                TCSSSelector* s = list.Selector(i);
                ++SelectorCounter;
                to.File(s);
            }
        });
    };
    fileAll(Source.Main, Main);
    fileAll(Source.Before, Before);
    fileAll(Source.After, After);
    HasMediaQueries |= Source.HasMediaQueries;
    HasMediaSizeQueries |= Source.HasMediaSizeQueries;
    for (TCSSMediaSet* set : Source.MediaSets)
        MediaSets.push_back(set);
    int32_t from = 0;
    while (TObject* item = Source.CustomFonts.GetNext(from)) {
        auto* font = static_cast<const TCSSCustomFont*>(item);
        auto* copy = new TCSSCustomFont(*font);
        CustomFonts.AddObject(copy);
    }
    KeyFrames.Assign(Source.KeyFrames);
}

void TCSSStyleSheet::ClearSection(UStringView Selector)
{
    // Walks backwards, so Delete(i) does not shift the sections still to visit.
    for (int32_t i = fSections.Count() - 1; i >= 0; --i) {
        auto* section = static_cast<TCSSSection*>(fSections[i]);
        bool match = false;
        for (int32_t k = 0; k < section->Selectors.Count() && !match; ++k)
            match = section->Selectors.Selector(k)->AsString() == Selector;
        if (!match)
            continue;
        for (int32_t k = 0; k < section->Selectors.Count(); ++k) {
            TCSSSelector* s = section->Selectors.Selector(k);
            for (TCSSStyleMaps* maps : {&Main, &Before, &After})
                maps->ForEachList([s](const TCSSSelectors& list) {
                    const_cast<TCSSSelectors&>(list).Remove(s);
                });
        }
        fSections.Delete(i);
        delete section;
    }
}

bool TCSSStyleSheet::TestElement(const TStyledHTMLNode* E, const TCSSSelector* S, TCSSPseudo Pseudo)
{
    return MatchSelectorChain(E, S, Pseudo);
}

void TCSSStyleSheet::CollectList(const TStyledHTMLNode* E, TCSSWeightList& WL, const TCSSSelectors* List,
    TCSSPseudo APseudo, const TAncestorFilter* Filter) const
{
    if (!List)
        return;
    // A chain that names more classes than the element has cannot match, so it is skipped before
    // the full chain test.
    size_t classCount = E->ClassHashes().size();
    for (int32_t i = 0, n = List->Count(); i < n; ++i) {
        const TCSSSelector* S = List->Selector(i);
        if (Filter && !Filter->MayMatch(S))
            continue;
        const TCSSSection* section = S->Section;
        if ((section->MediaSet && section->MediaSet->Disabled) || classCount < S->Classes.size())
            continue;
        if (!MatchSelectorChain(E, S, APseudo))
            continue;
        for (const TCSSValue& v : section->CompiledValues)
            WL.AddValue(S->Weight | (v.Important ? kImportantWeight : 0), uint32_t(S->CreationIndex), &v);
    }
}

void TCSSStyleSheet::GetElementSelectors(const TStyledHTMLNode* E, TCSSWeightList& WL, const TCSSStyleMaps& Map,
    TCSSPseudo APseudo, const TAncestorFilter* Filter) const
{
    // Id, class and condition lists are searched only for elements that have attributes.
    if (E->Attributes() && E->Attributes()->Count() > 0) {
        if (Map.Ids) {
            const UString& id = E->GetAttribute(u"id");
            if (!id.empty())
                CollectList(E, WL, Map.Ids->Find(id), APseudo, Filter);
        }
        if (Map.Classes)
            for (const TCSSClassRec& c : E->ClassHashes())
                CollectList(E, WL, Map.Classes->FindHashed(c.hash, c.s), APseudo, Filter);
        if (Map.Conditions)
            Map.Conditions->ForEach([&](const TCSSSelectors& list) { CollectList(E, WL, &list, APseudo, Filter); });
    }
    if (Map.Tags) {
        CollectList(E, WL, Map.Tags->Find(E->Tag().View()), APseudo, Filter);
        // The universal list is tried after the tag list, so "*" rules reach every element.
        CollectList(E, WL, Map.Universal, APseudo, Filter);
    }
    if (Map.Pseudo) {
        const TBaseElementStyle* style = E->Style();
        // The wanted set is the element's current pseudo-classes, the requested pseudo-elements
        // and nth-child; PseudoSet lets the pass be skipped when none of these has rules.
        TCSSPseudo wanted = (style ? style->CurrentPC() : 0) | APseudo | PseudoBit(pcNthChild);
        if (Map.Pseudo->PseudoSet & wanted)
            for (const auto& entry : Map.Pseudo->PseudoMap)
                if (HasPseudo(wanted, entry.Pseudo))
                    CollectList(E, WL, entry.Selectors.get(), APseudo, Filter);
    }
}

void TCSSStyleSheet::GetAllSelectors(TCSSWeightList& WL) const
{
    // No matching is done: every Main chain adds its declarations, pseudo chains included.
    Main.ForEachList([&](const TCSSSelectors& list) {
        for (int32_t i = 0; i < list.Count(); ++i) {
            const TCSSSelector* S = list.Selector(i);
            for (const TCSSValue& v : S->Section->CompiledValues)
                WL.AddValue(S->Weight | (v.Important ? kImportantWeight : 0), uint32_t(S->CreationIndex), &v);
        }
    });
}

void TCSSStyleSheet::GetElementPseudoClasses(const TStyledHTMLNode* E, TCSSPseudo& APseudo) const
{
    auto any = [E](const TCSSStyleMaps& maps, TCSSPseudoClass pc) {
        bool found = false;
        maps.ForEachList([&](const TCSSSelectors& list) {
            // Once found is true, this loop and those of the remaining lists stop at their first
            // test.
            for (int32_t i = 0; i < list.Count() && !found; ++i) {
                const TCSSSelector* S = list.Selector(i);
                if (S->Section->MediaSet && S->Section->MediaSet->Disabled)
                    continue;
                found = MatchSelectorChain(E, S, PseudoBit(pc));
            }
        });
        return found;
    };
    if (!Before.Empty() && any(Before, pcBefore))
        APseudo |= PseudoBit(pcBefore);
    if (!After.Empty() && any(After, pcAfter))
        APseudo |= PseudoBit(pcAfter);
}

void TCSSStyleSheet::GetAnimationSteps(UStringView KeyFramesName, TCSSAnimationSteps& Steps) const
{
    const TCSSKeyFrameList* list = KeyFrames.GetKeyFrameList(KeyFramesName);
    // An unknown name leaves Steps empty.
    Steps = list ? list->Steps() : TCSSAnimationSteps{};
}

void TCSSStyleSheet::GetAnimationSelectors(UStringView KeyFramesName, int32_t FrameIndex, TCSSWeightList& WL) const
{
    if (const TCSSKeyFrameList* list = KeyFrames.GetKeyFrameList(KeyFramesName))
        list->AddDeclarations(FrameIndex, WL);
}

bool TCSSStyleSheet::TestMediaSets(TCSSMedia M, int32_t AMediaWidth, int32_t AMediaDeviceWidth)
{
    bool changed = false;
    for (TCSSMediaSet* set : MediaSets) {
        bool disabled = !set->CheckMedia(M, AMediaWidth, AMediaDeviceWidth);
        // changed is true when any set's Disabled flag flipped.
        changed |= disabled != set->Disabled;
        set->Disabled = disabled;
    }
    return changed;
}

const TCSSTokens& TCSSStyleSheet::ValuebyName(UStringView PropName) const
{
    if (fSections.Count() == 0)
        return kNoTokens;
    return Sections(0)->ValuebyName(PropName);
}

void TCSSStyleSheet::AddInlineValue(UStringView PropName, UStringView PropValue)
{
    if (fSections.Count() == 0)
        return;
    UString name = AsciiLower(PropName);
    // The name is lowercased before lookup and stored lowercased; unknown properties are ignored.
    if (CSSPropertyByName(name)->PropID == cspUnknown)
        return;
    TCSSSection* section = Sections(0);
    TCSSParser parser{UString(PropValue), true};
    TCSSValue v;
    v.Name = name;
    v.Prop.CType = ctIdent;
    v.Prop.Name = name;
    v.Value = parser.ParseValue();
    // Empty or rejected values leave the rule unchanged.
    if (v.Value.empty() || !TCSSParser::PrepareValue(v, section))
        return;
    section->AddValue(std::move(v));
    // Recompiling puts the new declaration, or its longhands, into CompiledValues.
    section->Compile();
}

std::vector<UString> TCSSStyleSheet::GetAllClasses() const
{
    std::vector<UString> keys;
    if (Main.Classes)
        Main.Classes->ForEach([&](const TCSSSelectors& list) { keys.push_back(list.Key); });
    return keys;
}

std::vector<UString> TCSSStyleSheet::GetAllIds() const
{
    std::vector<UString> keys;
    if (Main.Ids)
        Main.Ids->ForEach([&](const TCSSSelectors& list) { keys.push_back(list.Key); });
    return keys;
}

UString TCSSStyleSheet::AsInlineString() const
{
    UString out;
    for (int32_t i = 0; i < fSections.Count(); ++i) {
        // Rules are joined with single spaces.
        if (!out.empty())
            out += u' ';
        out += Sections(i)->AsInlineString();
    }
    return out;
}

UString TCSSStyleSheet::Minify() const
{
    UString out;
    for (int32_t i = 0; i < fSections.Count(); ++i)
        out += Sections(i)->Minify();
    std::vector<const TCSSKeyFrameList*> lists;
    KeyFrames.ForEach([&](const TCSSKeyFrameList& list) { lists.push_back(&list); });
    // Key frames are written sorted by name, so the output does not depend on map order.
    std::sort(lists.begin(), lists.end(), [](auto* a, auto* b) { return a->KeyFrameName < b->KeyFrameName; });
    for (const TCSSKeyFrameList* list : lists) {
        out += u"@keyframes " + list->KeyFrameName + u"{";
        for (const auto& section : list->Sections())
            out += section->Minify();
        out += u"}";
    }
    return out;
}

} // namespace qb
