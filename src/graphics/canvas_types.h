#pragma once

// The plain values shared by canvases and their drawing objects.
// Coordinates and sizes are CSS pixels (96 per inch); colours are ARGB with
// alpha in the top byte (0xFF000000 is opaque black, alpha 0 is transparent).

#include <array>
#include <cstdint>

#include "core/font_style.h"
#include "core/geometry.h"
#include "css/css_enums.h"
#include "graphics/enum_set.h"
#include "graphics/matrix.h"

namespace qb {

using TAlphaColor = uint32_t;

enum THtCanvasFlag : uint8_t {
    hcfNeedBuffer,
    hcfCacheTextWidth,
    hcfScaleCanvasDrawing,
    hcfSupportsTextLayouts,
    hcfSupportsSimpleLayouts,
    hcfFullRepaint,
};
using THtCanvasFlags = TEnumSet<THtCanvasFlag, uint8_t>;

using THtFontStyles = TEnumSet<THtFontStyle, uint8_t>;

enum THtBrushKind : uint8_t { hbSolid, hbGradient, hbRadial };
enum THtPenStyle : uint8_t { hpsSolid, hpsDash, hpsDot, hpsDashDot, hpsDashDotDot, hpsClear };
enum THtLineJoin : uint8_t { ljMiter, ljBevel, ljRound };
enum THtLineCap : uint8_t { lcFlat, lcSquare, lcRound };
enum THtLineDrawMode : uint8_t { ldmCopy, ldmXOR };
enum THtImageState : uint8_t { hisNone, hisLoading, hisLoaded, hisFailed };
enum THtImageFormat : uint8_t { hifUnknown, hifMeta, hifBitmap, hifJPEG, hifPNG, hifGIF, hifSVG, hifIcon, hifTIFF };
// Page orientation of paged output (the style sheets' @page orientation).
enum TCSSOrientation : uint8_t { coPortrait, coLandscape, coDefault };

// One entry of a canvas's stack of saved states.
struct THtCanvasState {
    THtMatrixData M;
};

// What one paint shows: the platform canvas (untyped: each backend knows its
// own), the device rectangle of the document, the part that needs
// repainting, the document offset and the zoom.
struct THtCanvasScene {
    void* Canvas = nullptr;
    uintptr_t Window = 0;
    TRect ViewPort;
    TRect ClipRect;
    float OffsetX = 0, OffsetY = 0;
    float Scale = 1;
};

struct THtTextStyle {
    float WordSpacing = 0, LetterSpacing = 0;
    TCSSTextOverflow Overflow = toClip;
    bool Shadow = false;
    bool RTL = false;
    TAlphaColor Color = 0xFF000000, ShadowColor = 0, DecorationColor = 0;
    float ShadowX = 0, ShadowY = 0, ShadowBlur = 0;
    TCSSWritingMode WritingMode = wmHorizontalTB;

    friend bool operator==(const THtTextStyle&, const THtTextStyle&) = default;
};

struct THtShadowProps {
    TRectF R;
    float MaxBorderRadius = 0;
    bool OneBorderRadius = false;
    float HOffset = 0, VOffset = 0, Blur = 0;
    TAlphaColor Color = 0;
    uint8_t Opacity = 255;
    bool Inset = false, HasBackground = false;

    friend bool operator==(const THtShadowProps&, const THtShadowProps&) = default;
};

// A 5 x 5 colour matrix applied to images.
using THtColorMatrix = std::array<float, 25>;

// The colour with its alpha multiplied by Opacity (rounded); unchanged at 1.
TAlphaColor FadeColor(TAlphaColor Color, float Opacity);

} // namespace qb
