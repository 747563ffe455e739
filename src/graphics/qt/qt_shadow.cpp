// Box shadows and backdrop blurs of the Qt canvas.

#include "graphics/qt/qt_shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/gaussian_blur.h"
#include "graphics/qt/qt_canvas.h"
#include "graphics/qt/qt_convert.h"
#include "graphics/qt/qt_path.h"

namespace qb {

namespace {

// Above this the kernel's taps no longer cover three deviations.
constexpr double kMaxKernelSigma = 10;
// Tails of the kernel lighter than this are dropped.
constexpr double kKernelThreshold = 0.002;
// Pictures larger than this are not blurred or kept.
constexpr int64_t kMaxBlurPixels = int64_t(16) << 20;
// Once storing a picture would pass this many cached pixels, the blur cache is cleared entirely.
constexpr int64_t kMaxCachedPixels = int64_t(32) << 20;

// A separable Gaussian blur. Rows are copied out of the image and each row is blurred into across;
// then each column of across, stepping w pixels, is blurred back into pixels, which is copied back
// into the image.
void BlurPixels(QImage& Image, double Sigma)
{
    TGaussianKernel kernel;
    GaussianKernel(kernel, kKernelThreshold, Sigma);
    const int32_t w = Image.width(), h = Image.height();
    const size_t rowBytes = size_t(w) * 4;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h)), across(pixels.size());
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(pixels.data() + size_t(y) * size_t(w), Image.constScanLine(y), rowBytes);
    for (int32_t y = 0; y < h; ++y)
        BlurLine(kernel, pixels.data() + size_t(y) * size_t(w), across.data() + size_t(y) * size_t(w), 0, w - 1);
    for (int32_t x = 0; x < w; ++x)
        BlurLine(kernel, across.data() + x, pixels.data() + x, 0, h - 1, w);
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(Image.scanLine(y), pixels.data() + size_t(y) * size_t(w), rowBytes);
}

// The key of a shadow picture: its size, blur, kind, colour and the shape
// relative to the picture.
QByteArray ShadowKey(const QPainterPath& Shape, QSize Size, double Sigma, bool Inset, QRgb Color)
{
    // The key is made of raw bytes of the values, so a hit needs bitwise-equal size, sigma, colour
    // and element coordinates. Because the shape is relative to the picture, the same shadow drawn
    // at another place reuses the picture.
    QByteArray key;
    auto add = [&key](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    add(Size.width());
    add(Size.height());
    add(Sigma);
    add(Inset);
    add(Color);
    for (int i = 0; i < Shape.elementCount(); ++i) {
        QPainterPath::Element e = Shape.elementAt(i);
        add(int(e.type));
        add(e.x);
        add(e.y);
    }
    return key;
}

QPainterPath BoxOutline(const THtPath* Path, const THtShadowProps& Props)
{
    // When a path is given, the outline comes from it alone; R and MaxBorderRadius are not used.
    if (Path)
        return QtPathOf(*Path);
    QPainterPath box;
    QRectF r = ToQRectF(Props.R).normalized();
    // The radius clamps to half the shorter side, so 50 on a 40 x 100 box becomes 20.
    qreal radius = std::clamp<qreal>(Props.MaxBorderRadius, 0, std::min(r.width(), r.height()) / 2);
    if (radius > 0)
        box.addRoundedRect(r, radius, radius);
    else
        box.addRect(r);
    return box;
}

} // namespace

void BlurImage(QImage& Image, double Sigma)
{
    // The negated comparison also skips a NaN sigma along with any sigma below 0.1.
    if (!(Sigma >= 0.1) || Image.isNull())
        return;
    if (Image.format() != QImage::Format_ARGB32_Premultiplied)
        Image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (Sigma <= kMaxKernelSigma) {
        BlurPixels(Image, Sigma);
        return;
    }
    // A large sigma blurs a smaller copy instead. Sigma 25 gives factor 3, so a third-size copy is
    // blurred with about 8.3 and then scaled back up. Sigma caps at 1000.
    int factor = int(std::ceil(std::min(Sigma, 1000.0) / kMaxKernelSigma));
    QSize size = Image.size();
    // std::max keeps a tiny image from scaling down to zero size.
    QImage small = Image.scaled(std::max(1, size.width() / factor), std::max(1, size.height() / factor),
        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    BlurPixels(small, std::min(Sigma, 1000.0) / factor);
    Image = small.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage TQtBlurCache::Find(const QByteArray& Key) const
{
    auto it = FPictures.find(Key);
    // A miss returns a null image, and DrawShadow takes that as the cue to render the picture.
    return it == FPictures.end() ? QImage() : it->second;
}

void TQtBlurCache::Store(const QByteArray& Key, const QImage& Picture)
{
    int64_t pixels = int64_t(Picture.width()) * Picture.height();
    // Eviction is all or nothing: when the new picture would pass the cap, everything stored is
    // dropped first.
    if (FPixels + pixels > kMaxCachedPixels) {
        FPictures.clear();
        FPixels = 0;
    }
    // A duplicate key keeps the stored picture and adds no pixels.
    if (FPictures.emplace(Key, Picture).second)
        FPixels += pixels;
}

void THtCanvasQt::DrawShadow(const THtPath* Path, const THtShadowProps& Props)
{
    if (!FPainter)
        return;
    // The colour's alpha times Opacity over 255 squared. Alpha 255 with Opacity 255 gives 1; alpha
    // 128 with Opacity 255 gives about 0.5.
    double opacity = double(Props.Color >> 24) * Props.Opacity / 65025.0;
    QPainterPath box = BoxOutline(Path, Props);
    // Non-finite offsets count as 0.
    float h = std::isfinite(Props.HOffset) ? Props.HOffset : 0, v = std::isfinite(Props.VOffset) ? Props.VOffset : 0;
    // The negated test also returns on a NaN opacity.
    if (!(opacity > 0) || box.isEmpty())
        return;
    // Blur is taken as twice the deviation, so blur 10 gives sigma 5. Blur caps at 2000, and a
    // non-finite or non-positive blur means none.
    double sigma = std::isfinite(Props.Blur) && Props.Blur > 0 ? std::min(Props.Blur, 2000.0f) / 2.0 : 0;
    // The picture reaches three deviations past the shape plus one pixel, so sigma 5 gives a
    // margin of 16.
    int margin = int(std::ceil(3 * sigma)) + 1;
    QPainterPath shape = box.translated(h, v);

    // The picture covers the shadow and its blur (an inset one: the box).
    QRectF covered = (Props.Inset ? box : shape).boundingRect();
    // The covered rectangle snaps outward to whole pixels. A shape spanning x from 10.5 to 30.2
    // with margin 16 gives origin -6 and width 53.
    QPoint origin(int(std::floor(covered.left())) - margin, int(std::floor(covered.top())) - margin);
    QSize size(int(std::ceil(covered.right())) + margin - origin.x(), int(std::ceil(covered.bottom())) + margin - origin.y());
    if (size.width() <= 0 || size.height() <= 0 || int64_t(size.width()) * size.height() > kMaxBlurPixels)
        return;
    // The colour is made opaque, and its alpha is applied later through the painter's opacity, so
    // a cached picture does not depend on it.
    QRgb color = Props.Color | 0xFF000000u;
    QPainterPath local = shape.translated(-origin);
    QByteArray key = ShadowKey(local, size, sigma, Props.Inset, color);
    if (!FBlurCache)
        FBlurCache = std::make_unique<TQtBlurCache>();
    QImage picture = FBlurCache->Find(key);
    if (picture.isNull()) {
        picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        // For an inset shadow the picture starts filled and the shifted shape is cleared out of
        // it. For an outer shadow the shape is painted onto transparency.
        picture.fill(Props.Inset ? QColor::fromRgba(color) : QColor(Qt::transparent));
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        if (Props.Inset) {
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.fillPath(local, Qt::black);
        } else
            p.fillPath(local, QColor::fromRgba(color));
        p.end();
        BlurImage(picture, sigma);
        FBlurCache->Store(key, picture);
    }

    FPainter->save();
    // An inset shadow shows only inside the box.
    if (Props.Inset)
        FPainter->setClipPath(box, Qt::IntersectClip);
    else if (!Props.HasBackground) {
        // Outside the box only: what the box does not hide itself.
        QPainterPath outside;
        // An odd-even fill of a rectangle with the box inside it leaves a hole where the box is,
        // so the shadow is clipped away under the box.
        outside.setFillRule(Qt::OddEvenFill);
        // The rectangle covers both the picture and the box with a pixel to spare, so the hole
        // always lies wholly inside it.
        outside.addRect(QRectF(origin, size).united(box.boundingRect()).adjusted(-1, -1, 1, 1));
        outside.addPath(box);
        FPainter->setClipPath(outside, Qt::IntersectClip);
    }
    // Multiplies into the opacity already set, with the shadow's share capped at 1.
    FPainter->setOpacity(std::min(opacity, 1.0) * FPainter->opacity());
    FPainter->drawImage(origin, picture);
    FPainter->restore();
}

void THtCanvasQt::BlurRect(const TRectF& R, const THtPath* BorderPath, float BlurRadius)
{
    // Works only when painting into a QImage, because the pixels behind must be read back; on
    // other devices the backdrop is not blurred.
    if (!FPainter || !FPainter->device() || FPainter->device()->devType() != QInternal::Image || !(BlurRadius > 0))
        return;
    QImage& target = *static_cast<QImage*>(FPainter->device());
    // R is mapped to device pixels and cut to the image. At 10,10 with size 20 x 20 under scale 2,
    // it becomes 20,20 with size 40 x 40.
    QRect area = FPainter->combinedTransform().mapRect(ToQRectF(R)).toAlignedRect() & target.rect();
    if (area.isEmpty() || int64_t(area.width()) * area.height() > kMaxBlurPixels)
        return;
    QImage part = target.copy(area);
    // The radius is halved to a deviation and scaled to device pixels, to match the untransformed
    // drawing below.
    BlurImage(part, std::min(double(BlurRadius), 2000.0) / 2 * DeviceScaleX());
    FPainter->save();
    if (BorderPath)
        FPainter->setClipPath(QtPathOf(*BorderPath), Qt::IntersectClip);
    // The blurred part is already in device pixels, so it is drawn without a transform, and the
    // clip set before stays in effect.
    FPainter->resetTransform();
    // Source replaces the pixels instead of blending over the unblurred ones.
    FPainter->setCompositionMode(QPainter::CompositionMode_Source);
    FPainter->drawImage(area.topLeft(), part);
    FPainter->restore();
}

} // namespace qb
