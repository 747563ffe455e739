#include "layout/element_style.h"

#include "css/running_animations.h"
#include "layout/document.h"

namespace qb {

bool TElementStyle::ApplyTransitions(TRunningAnimations& Running)
{
    auto* e = static_cast<TElement*>(Element());
    THtDocument* doc = e ? e->Document : nullptr;
    if (!doc || !doc->EnableAnimations || doc->Paged || !HasLastProps())
        return false;
    if (!HasTransitions() && Running.Empty())
        return false;
    return StartTransitions(Running);
}

} // namespace qb
