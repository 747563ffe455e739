#pragma once

// Decoding images from outside input. Sizes are checked against the GIF
// decoder's limits from the header before any pixel memory is allocated,
// and Qt's reader gets an allocation limit of its own for formats whose
// header does not tell the size.

#include <QImage>
#include <memory>
#include <span>

#include "core/exception.h"
#include "graphics/gif_types.h"

namespace qb {

class THtGifImage;

// An image that cannot be decoded ("Image is too large: ...", "Cannot
// decode image: ...").
QB_DECLARE_EXCEPTION(EHtImage, EHtException);

// PNG, JPEG, BMP, ICO and whatever else Qt's readers know, as premultiplied
// ARGB. Raises EHtImage.
QImage DecodeImage(std::span<const uint8_t> Data, const THtGifLimits& Limits = THtGifLimits());

// A GIF decoded by the project's decoder, composed up to its first frame.
// Raises EHtGIFException, or EHtImage for a GIF without frames.
std::unique_ptr<THtGifImage> DecodeGif(std::span<const uint8_t> Data, const THtGifLimits& Limits = THtGifLimits());

// The composed picture of the GIF's current frame.
QImage GifFrameImage(THtGifImage& Gif);

} // namespace qb
