#pragma once

// Enumerations, file records and errors of the GIF decoder.

#include <array>
#include <cstdint>

#include "core/exception.h"

namespace qb {

QB_DECLARE_EXCEPTION(EHtGIFException, EHtException);

enum class THtGIFVersion : uint8_t { gvUnknown, gv87a, gv89a };

enum class THtGIFPixelFormat : uint8_t {
    pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom
};

// The 3-bit disposal field of a graphic control extension, values 0..3.
enum class TFrameDisposalMethod : uint8_t { fdmUnspecified, fdmNoDisposal, fdmBackground, fdmPreviousFrame };

// Settings of the colour-reduction side; the decoder only stores them.
enum class TColorReduction : uint8_t { rmNone, rmQuantize, rmPalette };
enum class TDitherMode : uint8_t { dmNearest, dmFloydSteinberg };

struct TGIFColor {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    bool operator==(const TGIFColor&) const = default;
};

// A colour as one value: Red | Green << 8 | Blue << 16, top byte 0.
inline uint32_t GIFColorValue(TGIFColor c)
{
    return uint32_t(c.Red) | uint32_t(c.Green) << 8 | uint32_t(c.Blue) << 16;
}

// The records below mirror the file layout; Parse reads them little-endian
// from their exact byte size.
struct TGIFScreenDescriptor {
    static constexpr size_t kSize = 7;
    uint16_t ScreenWidth = 0;
    uint16_t ScreenHeight = 0;
    uint8_t PackedFields = 0; // bit 7 global table, bits 4..6 colour resolution - 1, bit 3 sorted, bits 0..2 size code
    uint8_t BackgroundColorIndex = 0;
    uint8_t AspectRatio = 0;
    void Parse(const uint8_t* p);
};

struct TGIFImageDescriptor {
    static constexpr size_t kSize = 10;
    uint8_t Separator = 0;
    uint16_t Left = 0;
    uint16_t Top = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint8_t PackedFields = 0; // bit 7 local table, bit 6 interlaced, bits 0..2 size code
    void Parse(const uint8_t* p);
};

struct TGIFGCERec {
    static constexpr size_t kSize = 6;
    uint8_t BlockSize = 0;
    uint8_t PackedFields = 0; // bit 0 transparent, bit 1 user input, bits 2..4 disposal
    uint16_t DelayTime = 0;   // hundredths of a second
    uint8_t TransparentColorIndex = 0;
    uint8_t Terminator = 0;
    void Parse(const uint8_t* p);
};

struct TGIFPlainTextExtensionRec {
    static constexpr size_t kSize = 13;
    uint8_t BlockSize = 0;
    uint16_t Left = 0;
    uint16_t Top = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint8_t CellWidth = 0;
    uint8_t CellHeight = 0;
    uint8_t TextFGColorIndex = 0;
    uint8_t TextBGColorIndex = 0;
    void Parse(const uint8_t* p);
};

struct TGIFApplicationRec {
    static constexpr size_t kSize = 11;
    std::array<uint8_t, 8> Identifier{};
    std::array<uint8_t, 3> Authentication{};
    void Parse(const uint8_t* p);
};

// Bounds on what a GIF from outside may make the decoder allocate. Sizes are
// checked before the pixel stores are allocated; beyond them loading fails.
struct THtGifLimits {
    int32_t MaxWidth = 16384;
    int32_t MaxHeight = 16384;
    // For one frame, and for the logical screen (the composed picture).
    int64_t MaxPixels = int64_t(64) << 20;
    // The pixel stores of all frames of one image together.
    int64_t MaxTotalPixels = int64_t(256) << 20;
    // Frames (and extension-only frames) of one image.
    int32_t MaxFrames = 100000;
};

} // namespace qb

namespace qb {

// A rectangle in pixels: Left and Top inside, Right and Bottom just outside.
struct TGifRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool operator==(const TGifRect&) const = default;
};

} // namespace qb
