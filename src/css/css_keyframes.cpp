/*
 * Reads key-frame selector text as a percentage and files each @keyframes rule in a
 * TCSSKeyFrameList under the rounded percentages of its selectors. The list answers lookups by
 * percentage or by step index. TCSSKeyFrameMap keeps one list per name. Lists taken from another
 * map are shared and marked as not owned, and a fresh list replaces one of them before this map
 * adds its own rules.
 */
#include "css/css_keyframes.h"

#include "core/char_classes.h"
#include "core/number_functions.h"
#include "css/css_color.h"
#include "css/css_weight_list.h"

namespace qb {

namespace {

// The weight of key-frame declarations: that of an element's own style.
constexpr uint32_t kKeyFrameWeight = 0xFF000000u;

} // namespace

// "from" and "to" match case-sensitively. Any other text needs a trailing % after an optional
// sign, digits and at most one point, with at least one digit. "12.5%" gives 12.5 and "-5%" gives
// -5, while "+.%" and "%" give -1.
float KeyFramePercent(UStringView SelectorText)
{
    if (SelectorText == u"from")
        return 0;
    if (SelectorText == u"to")
        return 100;
    if (SelectorText.size() < 2 || SelectorText.back() != u'%')
        return -1;
    UStringView number = SelectorText.substr(0, SelectorText.size() - 1);
    // number is not empty here, since the text has at least two units.
    size_t i = number[0] == u'+' || number[0] == u'-' ? 1 : 0;
    bool digits = false, point = false;
    for (; i < number.size(); ++i) {
        if (IsDigitChar(number[i]))
            digits = true;
        else if (number[i] == u'.' && !point)
            point = true;
        else
            return -1;
    }
    if (!digits)
        return -1;
    return float(StrToFloatStrict(number));
}

TCSSKeyFrameList::TCSSKeyFrameList(UStringView AKeyFrameName)
    : KeyFrameName(AKeyFrameName)
{
}

void TCSSKeyFrameList::AddSection(std::unique_ptr<TCSSSection> ASection)
{
    if (!ASection)
        return;
    bool filed = false;
    for (int32_t i = 0; i < ASection->Selectors.Count(); ++i) {
        float percent = KeyFramePercent(ASection->Selectors.Selector(i)->Tag.View());
        // The -1 of unreadable text falls under the first test. A rule with "0%, 100%" is filed
        // twice, both times pointing at the one section, while FSections owns it once.
        if (percent < 0 || percent > 100)
            continue;
        FFrames.AddObject(RoundEven(percent), ASection.get());
        filed = true;
    }
    // A rule that was never filed is destroyed when ASection goes out of scope.
    if (filed)
        FSections.push_back(std::move(ASection));
}

const TCSSSection* TCSSKeyFrameList::FindSection(float APercent) const
{
    int32_t count = Count();
    if (count == 0)
        return nullptr;
    int32_t percent = RoundEven(APercent);
    if (percent < 0)
        return Section(0);
    // Relies on frames being in ascending order. With frames 0, 50 and 100, 30 gives the frame at
    // 50 and 120 gives the frame at 100.
    for (int32_t i = 1; i < count; ++i)
        if (Percent(i) >= percent)
            return Section(i);
    return Section(count - 1);
}

TCSSAnimationSteps TCSSKeyFrameList::Steps() const
{
    TCSSAnimationSteps steps;
    for (int32_t i = 0; i < Count(); ++i)
        if (steps.empty() || steps.back() != Percent(i))
            steps.push_back(Percent(i));
    return steps;
}

void TCSSKeyFrameList::AddDeclarations(int32_t StepIndex, TCSSWeightList& WL) const
{
    // Steps are rebuilt on each call, and an index outside them adds nothing. Every frame at that
    // percentage contributes, so two rules for 50% both add their values, the later rule after the
    // earlier.
    TCSSAnimationSteps steps = Steps();
    if (StepIndex < 0 || size_t(StepIndex) >= steps.size())
        return;
    int32_t percent = steps[size_t(StepIndex)];
    // Shorthands are taken in their expanded form, so that a frame's
    // "margin" moves the margins the accessors read.
    for (int32_t i = 0; i < Count(); ++i)
        if (Percent(i) == percent)
            for (const TCSSValue& v : Section(i)->CompiledValues)
                WL.AddValue(kKeyFrameWeight, 0, &v);
}

void TCSSKeyFrameMap::AddSection(UStringView KeyFrameName, std::unique_ptr<TCSSSection> ASection)
{
    TEntry& entry = FLists[UString(KeyFrameName)];
    // operator[] creates an empty entry for a new name. A shared list is replaced rather than
    // changed, so the sheet that lent it keeps its frames. The frames that came with the shared
    // list are dropped from this map.
    if (!entry.List || !entry.Own) {
        entry.List = std::make_shared<TCSSKeyFrameList>(KeyFrameName);
        entry.Own = true;
    }
    entry.List->AddSection(std::move(ASection));
}

const TCSSKeyFrameList* TCSSKeyFrameMap::GetKeyFrameList(UStringView KeyFrameName) const
{
    auto it = FLists.find(UString(KeyFrameName));
    return it == FLists.end() ? nullptr : it->second.List.get();
}

void TCSSKeyFrameMap::Assign(const TCSSKeyFrameMap& Source)
{
    // Without this, assigning a map to itself would mark its own lists as not owned.
    if (&Source == this)
        return;
    for (const auto& [name, entry] : Source.FLists)
        FLists[name] = TEntry{entry.List, false};
}

} // namespace qb
