#pragma once

// Test files of the GIF decoder and an independent reference: giflib decodes
// the same file, and a straightforward composer applies the disposal rules.

#include <cstdint>
#include <string>
#include <vector>

#include "core/bytes.h"

namespace qb::test {

TBytes ReadGifFile(const std::string& name);
std::string GifPath(const std::string& name);

struct TReferenceFrame {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<uint8_t> Indices; // rows top to bottom, de-interlaced
    int32_t Delay = 0;            // hundredths, as stored
    int32_t Disposal = 0;
    int32_t TransparentIndex = -1;
    std::vector<uint32_t> Colors; // the frame's colour map as R | G << 8 | B << 16
};

struct TReferenceImage {
    int32_t Width = 0, Height = 0;
    int32_t BackgroundIndex = 0;
    std::vector<uint32_t> GlobalColors;
    std::vector<TReferenceFrame> Frames;
    // Composed pictures, one per frame, in the decoder's 32-bit format:
    // 0xFF000000 | Blue << 16 | Green << 8 | Red for drawn pixels.
    std::vector<std::vector<uint32_t>> Composed;
};

// Decodes with giflib and composes frame by frame.
TReferenceImage DecodeWithGiflib(const std::string& name);

} // namespace qb::test
