/*
 * Holds one picture as a flat byte buffer of Width × Height pixels, each PixelSize bytes wide,
 * together with an optional palette and transparency settings. Every width, height or format
 * setter recomputes the buffer length through Resize, and SetSize changes both dimensions before
 * one resize. Pixel access goes through GetScanLine, which checks the row. ToArgbPixels turns the
 * buffer into straight ARGB for a canvas.
 */
#include "graphics/gif_bitmap.h"

#include <algorithm>
#include <cstring>

namespace qb {

TGifBitmap::TGifBitmap() = default;

void TGifBitmap::Assign(const TObject* Source)
{
    auto* source = dynamic_cast<const TGifBitmap*>(Source);
    if (!source)
        throw EHtGIFException("Incompatible types");
    if (source == this)
        return;
    FData = source->FData;
    FWidth = source->FWidth;
    FHeight = source->FHeight;
    FPalette = source->FPalette;
    FPixelFormat = source->FPixelFormat;
}

uint8_t* TGifBitmap::GetScanLine(int32_t Row)
{
    if (Row < 0 || Row >= FHeight)
        throw EHtGIFException("Invalid pixel coordinates");
    // The offset is computed in size_t so Row × Width × PixelSize cannot wrap in 32-bit
    // arithmetic; for example, row 2 of a 10-pixel-wide 32-bit bitmap starts at byte 80.
    return FData.data() + size_t(Row) * size_t(FWidth) * size_t(PixelSize());
}

void TGifBitmap::SetHeight(int32_t AHeight)
{
    // A negative size clamps to 0, which leaves an empty buffer and makes Empty() true.
    FHeight = std::max(AHeight, 0);
    Resize();
}

void TGifBitmap::SetWidth(int32_t AWidth)
{
    FWidth = std::max(AWidth, 0);
    Resize();
}

void TGifBitmap::SetPixelFormat(THtGIFPixelFormat AFormat)
{
    FPixelFormat = AFormat;
    Resize();
}

void TGifBitmap::SetSize(int32_t AWidth, int32_t AHeight)
{
    FWidth = std::max(AWidth, 0);
    FHeight = std::max(AHeight, 0);
    Resize();
}

void TGifBitmap::Resize()
{
    FData.resize(size_t(FWidth) * size_t(FHeight) * size_t(PixelSize()));
}

int32_t TGifBitmap::PixelSize() const
{
    switch (FPixelFormat) {
    case THtGIFPixelFormat::pf8bit:
        return 1;
    case THtGIFPixelFormat::pf16bit:
        return 2;
    case THtGIFPixelFormat::pf24bit:
        return 3;
    default:
        return 4;
    }
}

void TGifBitmap::Fill(uint8_t AByte)
{
    std::fill(FData.begin(), FData.end(), AByte);
}

uint32_t TGifBitmap::GetPixel(int32_t x, int32_t y) const
{
    if (x < 0 || x >= FWidth || y < 0 || y >= FHeight)
        throw EHtGIFException("Invalid pixel coordinates");
    const uint8_t* p = GetScanLine(y) + size_t(x) * size_t(PixelSize());
    uint32_t value = 0;
    // Bytes are gathered from the highest address down, so p[0] lands in the low byte: 24-bit
    // bytes 0x11, 0x22, 0x33 give 0x332211.
    for (int32_t i = PixelSize() - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

uint32_t TGifBitmap::TransparentColor() const
{
    if (FTransparent && FTransparentIndex >= 0 && size_t(FTransparentIndex) < FPalette.size())
        return GIFColorValue(FPalette[size_t(FTransparentIndex)]);
    return FTransparentColor;
}

THtArgbPixels TGifBitmap::ToArgbPixels() const
{
    THtArgbPixels out;
    out.Width = FWidth;
    out.Height = FHeight;
    size_t count = size_t(FWidth) * size_t(FHeight);
    out.Pixels.resize(count);
    if (FPixelFormat == THtGIFPixelFormat::pf8bit) {
        // Palette entries past 256 are ignored, and missing entries stay 0, which is transparent
        // black. A pixel byte is always 0 to 255, so the lookup at 115 cannot leave the array.
        uint32_t lookup[256] = {};
        for (size_t i = 0; i < FPalette.size() && i < 256; ++i) {
            const TGIFColor& c = FPalette[i];
            lookup[i] = 0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
        }
        if (FTransparent && FTransparentIndex >= 0 && FTransparentIndex < 256)
            lookup[FTransparentIndex] = 0;
        for (size_t i = 0; i < count; ++i)
            out.Pixels[i] = lookup[FData[i]];
    } else if (PixelSize() == 4) {
        for (size_t i = 0; i < count; ++i) {
            uint32_t v;
            std::memcpy(&v, FData.data() + i * 4, 4);
            // The mask keeps alpha and green, the low byte (red) moves to bits 16 to 23, and bits
            // 16 to 23 (blue) move to the low byte: stored 0xFF332211 (R 0x11, G 0x22, B 0x33)
            // becomes 0xFF112233.
            out.Pixels[i] = (v & 0xFF00FF00u) | (v & 0xFF) << 16 | (v >> 16 & 0xFF);
        }
    } else if (FPixelFormat == THtGIFPixelFormat::pf24bit) {
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = FData.data() + i * 3;
            out.Pixels[i] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    return out;
}

} // namespace qb
