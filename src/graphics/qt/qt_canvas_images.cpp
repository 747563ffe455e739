// Bitmaps on the Qt canvas: drawn into a rectangle, and tiled with a
// texture brush.

#include <algorithm>
#include <cmath>

#include "graphics/qt/qt_canvas.h"
#include "graphics/qt/qt_convert.h"
#include "graphics/qt/qt_image.h"

namespace qb {

namespace {

// The picture of an image of any kind: a Qt image's own, or one decoded
// from the encoded bytes of another kind's image (kept in Holder).
const QImage* PictureOf(THtImage& Image, std::unique_ptr<THtImageQt>& Holder)
{
    if (auto* own = dynamic_cast<THtImageQt*>(&Image))
        return own->Loaded() ? own->Picture() : nullptr;
    TBytes data = Image.Data();
    if (data.empty())
        return nullptr;
    Holder = std::make_unique<THtImageQt>();
    Holder->OnLoaded(data, false);
    return Holder->Loaded() ? Holder->Picture() : nullptr;
}

} // namespace

void THtCanvasQt::DrawImage(THtImage& Image, const TRectF& R, float Opacity)
{
    if (Image.IsMeta()) {
        THtCanvas::DrawImage(Image, R, Opacity);
        return;
    }
    std::unique_ptr<THtImageQt> holder;
    const QImage* picture = FPainter ? PictureOf(Image, holder) : nullptr;
    if (!picture || !(Opacity > 0))
        return;
    FPainter->save();
    FPainter->setOpacity(std::min(Opacity, 1.0f) * FPainter->opacity());
    // At (nearly) its own size a bitmap is drawn pixel for pixel.
    bool ownSize = std::fabs(R.Width() * DeviceScaleX() - float(picture->width())) <= 2;
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, !ownSize);
    FPainter->drawImage(ToQRectF(R), *picture, QRectF(0, 0, picture->width(), picture->height()));
    FPainter->restore();
}

void THtCanvasQt::TileImage(THtImage& Image, const TRectF& R, float Radius, float Opacity, bool RepeatX,
    bool RepeatY, TPointF Origin, float TileWidth, float TileHeight)
{
    if (Image.IsMeta()) {
        SaveState();
        IntersectClip(R);
        THtCanvas::TileImage(Image, R, Radius, Opacity, RepeatX, RepeatY, Origin, TileWidth, TileHeight);
        RestoreState();
        return;
    }
    std::unique_ptr<THtImageQt> holder;
    const QImage* picture = FPainter ? PictureOf(Image, holder) : nullptr;
    if (!picture || !(Opacity > 0) || !(TileWidth >= 1) || !(TileHeight >= 1) || !std::isfinite(R.Width()) ||
        !std::isfinite(R.Height()))
        return;
    // The tiles begin at R's corner moved back by the origin's phase, as the
    // base canvas lays them; the brush fills the rows and columns it would.
    auto phase = [](float Origin, float Tile) {
        float p = std::isfinite(Origin) ? Origin - Tile * std::trunc(Origin / Tile) : 0;
        return p < 0 ? p + Tile : p;
    };
    float ox = phase(Origin.X, TileWidth), oy = phase(Origin.Y, TileHeight);
    float columns = RepeatX ? std::ceil(std::max(R.Width(), 0.0f) / TileWidth) : 1;
    float rows = RepeatY ? std::ceil(std::max(R.Height(), 0.0f) / TileHeight) : 1;
    QRectF area(R.Left - ox, R.Top - oy, columns * TileWidth, rows * TileHeight);

    QBrush brush(*picture);
    brush.setTransform(QTransform::fromScale(TileWidth / picture->width(), TileHeight / picture->height()) *
        QTransform::fromTranslate(area.left(), area.top()));
    FPainter->save();
    FPainter->setOpacity(std::min(Opacity, 1.0f) * FPainter->opacity());
    FPainter->setPen(Qt::NoPen);
    FPainter->setBrush(brush);
    if (Radius > 0)
        FPainter->drawRoundedRect(area, Radius, Radius);
    else
        FPainter->drawRect(area);
    FPainter->restore();
}

} // namespace qb
