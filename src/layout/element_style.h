#pragma once

// TElementStyle: the style of a laid-out element. It starts transitions only
// when its document runs animations (not when painting pages, not with
// animations switched off) and when values were saved before the cascade.
//
// It also keeps the values layout reads for every text box, resolved once per
// layout pass instead of walking the ancestors' declarations each time: the
// font, the line height and the spacings of the element's text. They belong
// to the document's pass (THtDocument::ResolvePass, new with every cascade
// run and every layout) and the cascade drops them when it computes the
// style again (Reset).

#include <cstdint>

#include "css/element_style.h"

namespace qb {

class THtDocument;
class THtFont;

// What the text directly inside an element is measured and placed with.
struct TResolvedText {
    uint32_t Pass = 0; // the document's pass the values belong to; 0: none
    THtFont* Font = nullptr;
    float LineHeight = 0; // the used line height of the text, in pixels
    float LetterSpacing = 0, WordSpacing = 0;
    bool RTL = false;
};

class TElementStyle : public TBaseElementStyle {
public:
    // Starts the transitions of the values that changed since they were saved;
    // true when one started.
    bool ApplyTransitions(TRunningAnimations& Running);
    void Reset() override;
    // The text values for Doc's current pass, resolved on the first read in it.
    const TResolvedText& ResolvedText(THtDocument& Doc) const;

private:
    mutable TResolvedText FText;
};

} // namespace qb
