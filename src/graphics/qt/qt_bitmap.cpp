/*
 * Keeps the bitmap's pixels in one premultiplied ARGB QImage. Fills, copies and resizes use Source
 * composition, so pixels are replaced rather than blended. Each method returns early when the
 * image is null, which is the case for a zero size.
 */
#include "graphics/qt/qt_bitmap.h"

#include <QPainter>
#include <algorithm>

#include "graphics/qt/qt_canvas.h"
#include "graphics/qt/qt_convert.h"

namespace qb {

namespace {

QImage NewImage(int32_t Width, int32_t Height)
{
    // Negative sizes become 0, and a 0 size yields a null QImage that the other methods test for.
    QImage image(std::max(Width, 0), std::max(Height, 0), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

THtBitmapQt::THtBitmapQt(int32_t AWidth, int32_t AHeight)
    : FImage(NewImage(AWidth, AHeight))
{
}

void THtBitmapQt::FillRect(const TRect& R, TAlphaColor Color)
{
    if (FImage.isNull())
        return;
    QPainter painter(&FImage);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(ToQRect(R), ToQColor(Color));
}

void THtBitmapQt::CopyFromCanvas(void* PlatformCanvas, const TRect& R)
{
    auto* device = static_cast<QPaintDevice*>(PlatformCanvas);
    // Only a QImage device can be read back, so other paint devices are ignored; the static_cast
    // below depends on devType being Image.
    if (!device || device->devType() != QInternal::Image || FImage.isNull())
        return;
    const QImage& source = *static_cast<QImage*>(device);
    QPainter painter(&FImage);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), source, ToQRect(R));
}

void THtBitmapQt::DrawOnCanvas(THtCanvas& Canvas, const TRectF& R, uint8_t Alpha, bool AlphaBlend)
{
    auto* canvas = dynamic_cast<THtCanvasQt*>(&Canvas);
    QPainter* painter = canvas ? canvas->Painter() : nullptr;
    if (!painter || FImage.isNull())
        return;
    painter->save();
    // Alpha 255 maps to opacity 1.0 and 128 to about 0.5; save and restore give the canvas painter
    // back its opacity and mode.
    painter->setOpacity(Alpha / 255.0);
    if (!AlphaBlend)
        painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(ToQRectF(R), FImage);
    painter->restore();
}

void THtBitmapQt::SetSize(int32_t NewWidth, int32_t NewHeight)
{
    QImage image = NewImage(NewWidth, NewHeight);
    // The old image is drawn at the origin, so shrinking crops the right and bottom edges and
    // growing leaves the new pixels transparent.
    if (!image.isNull() && !FImage.isNull()) {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), FImage);
    }
    FImage = std::move(image);
}

} // namespace qb
