#pragma once

// Text runs: the units inline layout measures and breaks lines between
// (words, spaces, line breaks, punctuation, numbers, single CJK ideographs).
// SplitString cuts a text into runs that carry their break opportunities and
// a bidirectional class; layout adds its own flags and widths later.

#include <cstdint>

#include "core/object_list.h"
#include "core/ustring.h"
#include "graphics/enum_set.h"

namespace qb {

enum THtTextRunFlag : uint8_t {
    trfSpace,
    trfBlank,
    trfRTL,
    trfBreakBefore,
    trfBreakAfter,
    trfLineBreak,
    trfProhibitRightBreak,
    trfProhibitLeftBreak,
    trfHidden,
    trfProcessed,
    trfBlock,
    trfOutofFlow,
    trfInlineStart,
    trfInlineEnd,
    trfCollapsible,
    trfText,
    trfSpellIncorrect,
    trfHyphen,
    trfTab,
};
using THtTextRunFlags = TEnumSet<THtTextRunFlag, uint32_t>;

enum THtTextRunBidi : uint8_t { bdLTR, bdRTL, bdWeakLRT, bdNeutral };

class THtTextRun : public TObject {
public:
    int32_t Start = 0; // 1-based index of the first character in the text
    int32_t Count = 0;
    int32_t Line = 0;
    float LogicalWidth = 0;
    THtTextRunFlags Flags;
    THtTextRunBidi Bidi = bdLTR;
};

// Makes a run of the class layout wants (a subclass with fields of its own).
using THtTextRunClass = THtTextRun* (*)();

template<typename Run>
THtTextRun* NewTextRun()
{
    return new Run();
}

// An owning list of runs, with the font scale they were measured at.
class THtTextRuns : public THtObjectList {
public:
    THtTextRuns()
        : THtObjectList(true)
    {
    }
    THtTextRun* Runs(int32_t Index) const { return static_cast<THtTextRun*>(Items(Index)); }
    THtTextRun* operator[](int32_t Index) const { return Runs(Index); }

    float FontScale = 1;
};

// The bidirectional class of one character.
THtTextRunBidi CharBidiClass(char16_t c);

// Appends the runs of s to Runs, made by RunClass.
void SplitString(UStringView s, THtTextRuns& Runs, THtTextRunClass RunClass = NewTextRun<THtTextRun>);

} // namespace qb
