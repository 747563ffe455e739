/*
 * Holds a page's size in millimetres and its resolution. The constructor works out the pixel sizes
 * and the orientation once from those inputs.
 */
#include "graphics/canvas_objects.h"

#include "graphics/image.h"

#include <cmath>
#include <string>

namespace qb {

int32_t MillimetresToPixels(float MM, int32_t DPI)
{
    // An inch is 25.4 mm, so 210 mm at 96 DPI gives 793.7, which rounds to 794.
    double px = std::nearbyint(double(DPI) * MM / 25.4);
    // The negated range test makes NaN give 0, as do results outside the int32 range.
    if (!(px > -2e9 && px < 2e9))
        return 0;
    return int32_t(px);
}

// A square page counts as portrait; only a width strictly greater than the height makes it
// landscape.
THtPage::THtPage(float AWidthMM, float AHeightMM, int32_t ANumber, int32_t ADPI)
    : Number(ANumber)
    , WidthMM(AWidthMM)
    , HeightMM(AHeightMM)
    , WidthPx(MillimetresToPixels(AWidthMM, ADPI))
    , HeightPx(MillimetresToPixels(AHeightMM, ADPI))
    , DPI(ADPI)
    , Orientation(AWidthMM > AHeightMM ? coLandscape : coPortrait)
{
}

THtPage::~THtPage() = default;

std::unique_ptr<THtImage> THtPage::AsImage(int32_t AWidth, int32_t ADPI)
{
    (void)AWidth;
    (void)ADPI;
    return nullptr;
}

TBytes THtPage::AsMetaFileBytes()
{
    throw EHtException("Metafile is not implemented for class " + std::string(ClassName()));
}

THtMetaList& THtPage::AsMetaFile()
{
    throw EHtException("Metafile is not implemented for class " + std::string(ClassName()));
}

} // namespace qb
