#pragma once

// One frame of a GIF: its extensions, its local colour table and its pixel
// indices, with the 8-bit bitmap built from them on demand.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/bytes.h"
#include "graphics/gif_bitmap.h"
#include "graphics/gif_color_table.h"
#include "graphics/gif_extensions.h"
#include "graphics/gif_part.h"

namespace qb {

class THtGIFFrame : public THtGIFPart {
public:
    // Adds itself to AImage's frame list; leaves it when destroyed.
    explicit THtGIFFrame(THtGifImage* AImage);
    ~THtGIFFrame() override;

    // Drops extensions, local table, pixels, bounds and bitmap.
    void Clear();
    void LoadFromStream(TGifStream& Stream) override;
    THtGIFVersion Version() const override;

    int32_t Left() const { return FImageDescriptor.Left; }
    int32_t Top() const { return FImageDescriptor.Top; }
    int32_t Width() const { return FImageDescriptor.Width; }
    int32_t Height() const { return FImageDescriptor.Height; }
    TGifRect BoundsRect() const { return {Left(), Top(), Left() + Width(), Top() + Height()}; }
    TGifRect ClientRect() const { return {0, 0, Width(), Height()}; }
    bool Interlaced() const { return FImageDescriptor.PackedFields & 0x40; }
    int32_t ColorResolution() const;
    int32_t BitsPerPixel() const { return ActiveColorTable().BitsPerPixel(); }

    TGIFLocalColorTable& ColorTable() { return FColorTable; }
    // The local table when it has entries, else the global one when that
    // has entries, else the (empty) local one.
    const TGIFColorTable& ActiveColorTable() const;
    const TBytes& Data() const { return FData; }
    int64_t DataSize() const { return FDataSize; }
    TGIFExtensionList& Extensions() { return FExtensions; }
    const TGIFExtensionList& Extensions() const { return FExtensions; }

    // True unless the frame has pixels and a non-zero size.
    bool Empty() const { return FData.empty() || FDataSize == 0 || Width() == 0 || Height() == 0; }
    bool Transparent() const { return FGCE && FGCE->Transparent(); }
    TGIFGraphicControlExtension* GraphicControlExtension() const { return FGCE; }
    void SetGraphicControlExtension(TGIFGraphicControlExtension* AGCE) { FGCE = AGCE; }
    // Hundredths of a second; 10 without a graphic control extension or with a delay of 0.
    int32_t Delay() const;
    TFrameDisposalMethod Disposal() const
    {
        return FGCE ? FGCE->Disposal() : TFrameDisposalMethod::fdmUnspecified;
    }

    // The 8-bit bitmap of the frame, built on first use; none for an empty frame.
    TGifBitmap* Bitmap();
    bool HasBitmap() const { return FBitmap != nullptr; }
    std::vector<TGIFColor> Palette();

    // Pixel indices; outside the frame "Invalid pixel coordinates".
    uint8_t GetPixel(int32_t x, int32_t y);
    void SetPixel(int32_t x, int32_t y, uint8_t Value);
    uint8_t* GetScanline(int32_t y);

private:
    void ReadImageData(TGifStream& Stream);
    void AllocateData();
    void ClearData();
    void FreeData();
    void BuildBitmap();
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AHeight, int32_t AWidth);
    void CheckPixelAccess(int32_t x, int32_t y);

    std::unique_ptr<TGifBitmap> FBitmap;
    std::vector<TGIFColor> FLocalPalette;
    bool FHasLocalPalette = false;
    TBytes FData;
    int64_t FDataSize = 0;
    TGIFLocalColorTable FColorTable;
    TGIFImageDescriptor FImageDescriptor;
    TGIFExtensionList FExtensions;
    TGIFGraphicControlExtension* FGCE = nullptr;
};

} // namespace qb
