#pragma once

// Gaussian blur of premultiplied ARGB images (core's separable kernel), and
// the cache of blurred shadow pictures a canvas keeps so that repeated
// shadows of the same shape are blurred once.

#include <QByteArray>
#include <QImage>
#include <map>

namespace qb {

// Blurs the image in place with the standard deviation Sigma (in pixels);
// below 0.1 nothing changes. Wide blurs run on a smaller copy, so the cost
// stays bounded.
void BlurImage(QImage& Image, double Sigma);

class TQtBlurCache {
public:
    // The picture stored under Key; null when there is none.
    QImage Find(const QByteArray& Key) const;
    // Keeps the picture; the cache starts over when it holds too many pixels.
    void Store(const QByteArray& Key, const QImage& Picture);
    int32_t Count() const { return int32_t(FPictures.size()); }

private:
    std::map<QByteArray, QImage> FPictures;
    int64_t FPixels = 0;
};

} // namespace qb
