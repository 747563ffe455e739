#pragma once

// TElementStyle: the style of a laid-out element. It starts transitions only
// when its document runs animations (not when painting pages, not with
// animations switched off) and when values were saved before the cascade.

#include "css/element_style.h"

namespace qb {

class TElementStyle : public TBaseElementStyle {
public:
    // Starts the transitions of the values that changed since they were saved;
    // true when one started.
    bool ApplyTransitions(TRunningAnimations& Running);
};

} // namespace qb
