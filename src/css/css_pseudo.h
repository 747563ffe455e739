#pragma once

// Sets of pseudo-classes, one bit per TCSSPseudoClass.

#include <cstdint>

#include "css/css_enums.h"

namespace qb {

using TCSSPseudo = uint32_t;

constexpr TCSSPseudo PseudoBit(TCSSPseudoClass pc)
{
    return TCSSPseudo(1) << pc;
}

constexpr bool HasPseudo(TCSSPseudo set, TCSSPseudoClass pc)
{
    return (set & PseudoBit(pc)) != 0;
}

} // namespace qb
