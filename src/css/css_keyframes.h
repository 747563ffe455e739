#pragma once

// The key frames of a style sheet's @keyframes blocks. TCSSKeyFrameList
// holds the rules of one name by percentage (from is 0, to is 100);
// TCSSKeyFrameMap holds the lists of a sheet by name.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/id_list.h"
#include "core/ustring.h"
#include "css/css_section.h"

namespace qb {

class TCSSWeightList;

// The percentages of a key-frame animation's frames, ascending, each once.
using TCSSAnimationSteps = std::vector<int32_t>;

class TCSSKeyFrameList {
public:
    explicit TCSSKeyFrameList(UStringView AKeyFrameName);
    TCSSKeyFrameList(const TCSSKeyFrameList&) = delete;
    TCSSKeyFrameList& operator=(const TCSSKeyFrameList&) = delete;

    // Takes the rule over and files it under the percentage of each of its
    // selectors; selectors that give no percentage from 0 to 100 are
    // ignored, and a rule that gives none is dropped.
    void AddSection(std::unique_ptr<TCSSSection> ASection);
    // The key frame for APercent (rounded): the first one for a negative
    // value, else the first from the second on whose percentage is at least
    // APercent, else the last. None when the list is empty.
    const TCSSSection* FindSection(float APercent) const;
    // The distinct percentages in ascending order.
    TCSSAnimationSteps Steps() const;
    // Adds the declarations of the frames at the percentage of step number
    // StepIndex, in source order, at the weight of an element's own style.
    void AddDeclarations(int32_t StepIndex, TCSSWeightList& WL) const;

    // Frames by percentage; equal percentages keep source order.
    int32_t Count() const { return FFrames.Count(); }
    int32_t Percent(int32_t Index) const { return FFrames.Ids(Index); }
    const TCSSSection* Section(int32_t Index) const
    {
        return static_cast<const TCSSSection*>(FFrames.Objects(Index));
    }
    // Each rule once, in source order.
    const std::vector<std::unique_ptr<TCSSSection>>& Sections() const { return FSections; }

    UString KeyFrameName;

private:
    TIDList FFrames;
    std::vector<std::unique_ptr<TCSSSection>> FSections;
};

// The percentage a key-frame selector names ("from" 0, "to" 100, "25%" 25),
// or -1 for any other text.
float KeyFramePercent(UStringView SelectorText);

class TCSSKeyFrameMap {
public:
    // Adds a rule to the list of that name, creating the list. A list this
    // map took from another sheet is replaced by one of its own first.
    void AddSection(UStringView KeyFrameName, std::unique_ptr<TCSSSection> ASection);
    const TCSSKeyFrameList* GetKeyFrameList(UStringView KeyFrameName) const;
    // Shares Source's lists with this map (a later name replaces an earlier one).
    void Assign(const TCSSKeyFrameMap& Source);
    void Clear() { FLists.clear(); }
    bool Empty() const { return FLists.empty(); }
    int32_t Count() const { return int32_t(FLists.size()); }
    // Calls Proc for every list.
    template<typename F>
    void ForEach(F&& Proc) const
    {
        for (const auto& [name, entry] : FLists)
            Proc(*entry.List);
    }

private:
    struct TEntry {
        std::shared_ptr<TCSSKeyFrameList> List;
        bool Own = true;
    };
    std::unordered_map<UString, TEntry> FLists;
};

} // namespace qb
