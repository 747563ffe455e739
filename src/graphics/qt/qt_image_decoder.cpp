/*
 * Turns encoded bytes from outside into premultiplied ARGB QImages or a composed GIF, and raises
 * EHtImage for sizes beyond THtGifLimits. DecodeImage checks the header's size before reading,
 * caps Qt's own allocation, and checks again after reading. DecodeGif hands the limits to the
 * project's decoder. GifFrameImage copies the GIF's current composed frame into a QImage.
 */
#include "graphics/qt/qt_image_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <cstring>
#include <string>

#include "graphics/gif_image.h"

namespace qb {

namespace {

void CheckSize(int64_t Width, int64_t Height, const THtGifLimits& Limits)
{
    // The product is taken in 64 bits, so 50000 x 50000 = 2.5e9 pixels is compared with MaxPixels
    // without wrapping.
    if (Width > Limits.MaxWidth || Height > Limits.MaxHeight || Width * Height > Limits.MaxPixels)
        throw EHtImage("Image is too large: " + std::to_string(Width) + " x " + std::to_string(Height) +
            " pixels (at most " + std::to_string(Limits.MaxWidth) + " x " + std::to_string(Limits.MaxHeight) + " and " +
            std::to_string(Limits.MaxPixels) + " pixels)");
}

} // namespace

QImage DecodeImage(std::span<const uint8_t> Data, const THtGifLimits& Limits)
{
    // fromRawData does not copy, so Data must outlive the buffer and reader, which it does here
    // because all reading ends before the return.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data.data()), qsizetype(Data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Four bytes a pixel, in whole megabytes.
    int64_t limitMB = (Limits.MaxPixels * 4 + (1 << 20) - 1) >> 20;
    // setAllocationLimit takes an int count of megabytes, and the clamp keeps the cast in range.
    reader.setAllocationLimit(int(std::min<int64_t>(limitMB, 1 << 30)));
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // A format whose header gives no size returns an invalid size here. It then relies on the
    // allocation limit and on the check after reading.
    if (size.isValid())
        CheckSize(size.width(), size.height(), Limits);
    QImage image = reader.read();
    if (image.isNull())
        throw EHtImage("Cannot decode image: " + reader.errorString().toStdString());
    CheckSize(image.width(), image.height(), Limits);
    // Callers always get premultiplied ARGB, whatever the source format.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

std::unique_ptr<THtGifImage> DecodeGif(std::span<const uint8_t> Data, const THtGifLimits& Limits)
{
    auto gif = std::make_unique<THtGifImage>();
    gif->SetLimits(Limits);
    gif->LoadFromBytes(Data);
    if (gif->Empty())
        throw EHtImage("Cannot decode image: the GIF has no frames");
    // The GIF is composed up to its first frame so that Bitmap has a picture right away.
    gif->SetFrameIndex(0);
    return gif;
}

QImage GifFrameImage(THtGifImage& Gif)
{
    TGifBitmap* bitmap = Gif.Bitmap();
    // A missing or empty bitmap gives a null image, which callers read as no picture.
    if (!bitmap || bitmap->Empty())
        return QImage();
    THtArgbPixels pixels = bitmap->ToArgbPixels();
    QImage image(pixels.Width, pixels.Height, QImage::Format_ARGB32);
    // A null QImage at this point means the pixel memory could not be had, and it is returned as
    // is.
    if (image.isNull())
        return image;
    // The copy goes row by row through scanLine, while the source rows are packed Width pixels
    // apart.
    for (int32_t y = 0; y < pixels.Height; ++y)
        std::memcpy(image.scanLine(y), pixels.Pixels.data() + size_t(y) * size_t(pixels.Width),
            size_t(pixels.Width) * 4);
    // The pixels arrive as straight ARGB, so they are premultiplied only after the copy.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

} // namespace qb
