// Loads arbitrary bytes as a GIF under small limits, then builds every
// frame's bitmap and composes the animation frame by frame.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/exception.h"
#include "graphics/gif_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qb::THtGifImage image;
    qb::THtGifLimits limits;
    limits.MaxWidth = 4096;
    limits.MaxHeight = 4096;
    limits.MaxPixels = 1 << 20;
    limits.MaxTotalPixels = 4 << 20;
    limits.MaxFrames = 2000;
    image.SetLimits(limits);
    try {
        image.LoadFromBytes(std::span<const uint8_t>(data, size));
    } catch (const qb::EHtException&) {
        // Frames read before the error stay and must still be usable.
    }
    try {
        for (int32_t k = 0; k < image.Frames().Count(); ++k) {
            qb::THtGIFFrame* frame = image.Frames()[k];
            if (qb::TGifBitmap* bitmap = frame->Bitmap()) {
                if (bitmap->Width() != frame->Width() || bitmap->Height() != frame->Height())
                    std::abort();
            }
            image.SetFrameIndex(k);
        }
        image.LoopCount();
        if (qb::TGifBitmap* composed = image.Bitmap()) {
            qb::THtArgbPixels pixels = composed->ToArgbPixels();
            if (pixels.Pixels.size() != size_t(pixels.Width) * size_t(pixels.Height))
                std::abort();
        }
    } catch (const qb::EHtException&) {
    }
    return 0;
}
