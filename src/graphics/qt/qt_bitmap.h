#pragma once

// The off-screen bitmap of the Qt backend: a premultiplied ARGB QImage,
// which is also the paint device a scene of a Qt canvas takes.

#include <QImage>

#include "graphics/canvas_objects.h"

namespace qb {

class THtBitmapQt : public THtBitmap {
public:
    // Negative sizes count as 0; the bitmap starts transparent.
    THtBitmapQt(int32_t AWidth, int32_t AHeight);

    int32_t Width() const override { return FImage.width(); }
    int32_t Height() const override { return FImage.height(); }
    // The QImage, as a QPaintDevice*.
    void* PlatformCanvas() override { return static_cast<QPaintDevice*>(&FImage); }
    // Sets the pixels of R to the colour (not blended).
    void FillRect(const TRect& R, TAlphaColor Color) override;
    // Copies R of a QImage paint device into the bitmap's top-left corner.
    void CopyFromCanvas(void* PlatformCanvas, const TRect& R) override;
    // Draws the bitmap into R of a Qt canvas with the alpha; without
    // AlphaBlend its pixels replace what is there.
    void DrawOnCanvas(THtCanvas& Canvas, const TRectF& R, uint8_t Alpha, bool AlphaBlend) override;
    // Keeps the pixels that still fit; new ones are transparent.
    void SetSize(int32_t NewWidth, int32_t NewHeight) override;

    QImage& Image() { return FImage; }

private:
    QImage FImage;
};

} // namespace qb
