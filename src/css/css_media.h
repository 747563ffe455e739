#pragma once

// TCSSMediaSet: the media a block of rules applies to.

#include <cstdint>

#include "core/object.h"
#include "css/css_enums.h"

namespace qb {

using TCSSMedias = uint32_t; // one bit per TCSSMedia

constexpr TCSSMedias MediaBit(TCSSMedia m)
{
    return TCSSMedias(1) << m;
}

class TCSSMediaSet : public TObject {
public:
    TCSSMedias Medias = 0;
    int32_t MinWidth = 0, MaxWidth = 0, MinDeviceWidth = 0, MaxDeviceWidth = 0; // 0 when absent
    bool HasSizes = false;
    // The set does not match the current output; kept by the style sheet.
    bool Disabled = false;

    // Whether rules of this set apply to medium M at these widths (a device width of 0 is the width).
    bool CheckMedia(TCSSMedia M, int32_t AMediaWidth, int32_t AMediaDeviceWidth) const;
};

// The process-wide set that matches every medium.
TCSSMediaSet* DefaultMediaSet();

} // namespace qb
