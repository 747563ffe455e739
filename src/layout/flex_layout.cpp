// Flex containers.
//
// Not yet laid out as flex lines: until CalcFlexLines places items by
// direction, wrap, grow, shrink, basis, justify and align, the items of a
// flex container flow as the children of a block do.

#include "layout/flow.h"

namespace qb {

bool TFlow::CalcFlexLines()
{
    return CalcLines();
}

} // namespace qb
