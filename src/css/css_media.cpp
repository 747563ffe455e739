/*
 * Tests whether a media set applies to a medium and given widths, and supplies a shared set that
 * matches every medium.
 */
#include "css/css_media.h"

namespace qb {

bool TCSSMediaSet::CheckMedia(TCSSMedia M, int32_t AMediaWidth, int32_t AMediaDeviceWidth) const
{
    if (Medias != MediaBit(cmAll) && !(Medias & MediaBit(M)))
        return false;
    if (!HasSizes)
        return true;
    // A MaxWidth or MaxDeviceWidth of 0 means no upper limit, and a device width of 0 falls back
    // to the media width.
    if (AMediaWidth < MinWidth || (MaxWidth != 0 && AMediaWidth > MaxWidth))
        return false;
    int32_t device = AMediaDeviceWidth == 0 ? AMediaWidth : AMediaDeviceWidth;
    return device >= MinDeviceWidth && (MaxDeviceWidth == 0 || device <= MaxDeviceWidth);
}

TCSSMediaSet* DefaultMediaSet()
{
    static TCSSMediaSet all = [] {
        TCSSMediaSet s;
        s.Medias = MediaBit(cmAll);
        return s;
    }();
    return &all;
}

} // namespace qb
