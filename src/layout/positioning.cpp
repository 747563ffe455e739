// Absolute, fixed and running positioning, and scrolling of overflowing
// content.
//
// Not yet laid out: an absolutely, fixed or running positioned element stays
// at its static position (where it would have been in the flow), and an
// element whose overflow is not visible gets no scroll bars. PlaceAbsolute
// and SetupOverflow are where that layout goes.

#include "layout/element.h"
#include "layout/flow.h"

namespace qb {

void TElement::PlaceAbsolute(TFlow& Flow)
{
    (void)Flow; // not yet laid out: the static position stays
}

bool TElement::SetupOverflow()
{
    return false; // not yet laid out: no scroll bars
}

} // namespace qb
