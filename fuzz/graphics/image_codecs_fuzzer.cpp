// Decodes arbitrary bytes as the Qt backend does (Qt's readers for PNG,
// JPEG, BMP, ICO and the rest, the project's decoder for GIF) under small
// limits, then steps a GIF animation and draws the picture.

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/exception.h"
#include "graphics/gif_image.h"
#include "graphics/qt/qt_image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> bytes(data, size);
    qb::THtGifLimits limits;
    limits.MaxWidth = 2048;
    limits.MaxHeight = 2048;
    limits.MaxPixels = 1 << 20;
    limits.MaxTotalPixels = 4 << 20;
    limits.MaxFrames = 1000;
    QImage picture;
    try {
        if (size >= 3 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F') {
            std::unique_ptr<qb::THtGifImage> gif = qb::DecodeGif(bytes, limits);
            for (int32_t k = 0; k < gif->Frames().Count() && k < 8; ++k) {
                gif->SetFrameIndex(k);
                picture = qb::GifFrameImage(*gif);
            }
        } else
            picture = qb::DecodeImage(bytes, limits);
    } catch (const qb::EHtException&) {
        return 0;
    }
    if (picture.isNull()) // a GIF whose frames draw nothing
        return 0;
    if (int64_t(picture.width()) * picture.height() > limits.MaxPixels ||
        picture.format() != QImage::Format_ARGB32_Premultiplied)
        std::abort();
    QImage target(16, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    painter.drawImage(QRectF(0, 0, 16, 16), picture);
    return 0;
}
