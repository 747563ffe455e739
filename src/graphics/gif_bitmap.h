#pragma once

// The bitmap the GIF decoder hands out: an 8-bit indexed picture of one frame,
// or the 32-bit composed picture of an animation. Rows follow each other top
// to bottom without padding. A 32-bit pixel holds 0xFF000000 | Blue << 16 |
// Green << 8 | Red, so its bytes in memory are R, G, B, A.

#include <cstdint>
#include <vector>

#include "core/bytes.h"
#include "core/object.h"
#include "graphics/gif_types.h"

namespace qb {

// Plain 32-bit pixels, 0xAARRGGBB, rows top to bottom: what a canvas takes.
struct THtArgbPixels {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels;
};

class TGifBitmap : public TObject {
public:
    TGifBitmap();

    // Copies data, size, palette and pixel format from another TGifBitmap
    // (not the transparency fields); anything else is "Incompatible types".
    virtual void Assign(const TObject* Source);
    virtual uint8_t* GetScanLine(int32_t Row);
    virtual int32_t Height() const { return FHeight; }
    virtual int32_t Width() const { return FWidth; }
    virtual void SetHeight(int32_t AHeight);
    virtual void SetWidth(int32_t AWidth);
    virtual void SetPixelFormat(THtGIFPixelFormat AFormat);
    virtual void SetPalette(const std::vector<TGIFColor>& APalette) { FPalette = APalette; }
    virtual bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool ATransparent) { FTransparent = ATransparent; }
    virtual bool Empty() const { return FWidth == 0 || FHeight == 0; }

    const uint8_t* GetScanLine(int32_t Row) const { return const_cast<TGifBitmap*>(this)->GetScanLine(Row); }
    int32_t PixelSize() const;
    THtGIFPixelFormat PixelFormat() const { return FPixelFormat; }
    const std::vector<TGIFColor>& Palette() const { return FPalette; }
    // Sets every byte of the pixel data.
    void Fill(uint8_t AByte);
    // The pixel at (x, y) as a value of PixelSize bytes, little-endian.
    uint32_t GetPixel(int32_t x, int32_t y) const;
    // Sets both size and format at once, allocating the data once.
    void SetSize(int32_t AWidth, int32_t AHeight);

    int32_t TransparentIndex() const { return FTransparentIndex; }
    void SetTransparentIndex(int32_t AIndex) { FTransparentIndex = AIndex; }
    // With the transparent flag and an index inside the palette, that palette
    // colour; else the colour set here.
    uint32_t TransparentColor() const;
    void SetTransparentColor(uint32_t AColor) { FTransparentColor = AColor; }

    const TBytes& Data() const { return FData; }
    TBytes& Data() { return FData; }

    // The picture as straight ARGB: an indexed bitmap through its palette
    // (its transparent index clear), a 32-bit one with red and blue swapped
    // into place and its alpha kept.
    THtArgbPixels ToArgbPixels() const;

private:
    void Resize();

    std::vector<TGIFColor> FPalette;
    TBytes FData;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    THtGIFPixelFormat FPixelFormat = THtGIFPixelFormat::pf24bit;
    bool FTransparent = false;
    int32_t FTransparentIndex = 0;
    uint32_t FTransparentColor = 0;
};

} // namespace qb
