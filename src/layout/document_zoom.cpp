// The document laid out for a viewport in device pixels at a zoom.

#include <cmath>

#include "layout/document.h"

namespace qb {

void THtDocument::CalcSize(float AWidth, float AHeight)
{
    float zoom = Zoom > 0 ? Zoom : 1;
    float width, height;
    if (AdaptiveZoom) {
        // Painted at the zoom, a page of this width fills the viewport.
        width = std::ceil(AWidth / zoom);
        height = std::ceil(AHeight / zoom);
    } else {
        float cssPerDevice = DPI > 0 ? 96 / DPI : 1;
        width = std::round(AWidth * cssPerDevice);
        height = std::round(AHeight * cssPerDevice);
    }
    width = std::max(width, 0.0f);
    height = std::max(height, 0.0f);
    Layout(width, height);
    ScaledClientWidth = int32_t(std::lround(width * zoom));
    ScaledClientHeight = int32_t(std::lround(height * zoom));
}

} // namespace qb
