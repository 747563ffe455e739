#pragma once

// The other objects a canvas kind hands out: off-screen bitmaps, pages of
// paged output, and laid-out text blocks for backends with text layouts.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/bytes.h"
#include "core/exception.h"
#include "core/object.h"
#include "graphics/canvas_types.h"

namespace qb {

class THtCanvas;
class THtImage;
class THtMetaList;

// An off-screen bitmap of a backend.
class THtBitmap : public TObject {
public:
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // The platform canvas that draws into the bitmap (for a scene's Canvas).
    virtual void* PlatformCanvas() = 0;
    virtual void FillRect(const TRect& R, TAlphaColor Color) = 0;
    virtual void CopyFromCanvas(void* PlatformCanvas, const TRect& R)
    {
        (void)PlatformCanvas;
        (void)R;
    }
    virtual void DrawOnCanvas(THtCanvas& Canvas, const TRectF& R, uint8_t Alpha, bool AlphaBlend) = 0;
    virtual void SetSize(int32_t NewWidth, int32_t NewHeight) = 0;
};

// A page of paged output. Pixel sizes are round(DPI * mm / 25.4).
class THtPage : public TObject {
public:
    THtPage(float AWidthMM, float AHeightMM, int32_t ANumber, int32_t ADPI);
    ~THtPage() override;

    // The page as an image AWidth pixels wide; none when the page cannot tell.
    virtual std::unique_ptr<THtImage> AsImage(int32_t AWidth, int32_t ADPI);
    // The page's drawing; the base page has none and raises
    // "Metafile is not implemented for class " with its class name.
    virtual TBytes AsMetaFileBytes();
    virtual THtMetaList& AsMetaFile();
    virtual std::string_view ClassName() const { return "THtPage"; }

    int32_t Number;
    float WidthMM, HeightMM;
    int32_t WidthPx, HeightPx, DPI;
    TCSSOrientation Orientation;
};

int32_t MillimetresToPixels(float MM, int32_t DPI);

// A laid-out block of text, for backends that report hcfSupportsTextLayouts.
class THtTextObject : public TObject {
public:
    virtual void SetColor(TAlphaColor Color, int32_t FirstChar, int32_t Length) = 0;
    virtual void SetStyle(THtFontStyles Style, int32_t FirstChar, int32_t Length, TAlphaColor AUnderlineColor,
        TCSSTextDecorationStyle AUnderlineStyle) = 0;
    virtual void SetAlignment(THAlign Align) = 0;

    bool Ellipsis = false;
    bool Shadow = false;
    float ShadowX = 0, ShadowY = 0;
    TAlphaColor ShadowColor = 0;
};

} // namespace qb
