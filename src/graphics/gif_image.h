#pragma once

// A GIF image: the logical screen with its global colour table, and the
// frames. Frames are decoded when the image is loaded; the composed picture
// of the animation is drawn on demand, frame by frame (FrameIndex).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "graphics/gif_bitmap.h"
#include "graphics/gif_color_table.h"
#include "graphics/gif_frame.h"
#include "graphics/gif_part.h"

namespace qb {

class TGIFHeader : public THtGIFPart {
public:
    using THtGIFPart::THtGIFPart;

    // Checks the signature (also after a 4-byte prefix), reads the screen
    // descriptor and the global colour table.
    void LoadFromStream(TGifStream& Stream) override;
    void Clear();

    int32_t Width() const { return FScreenDescriptor.ScreenWidth; }
    int32_t Height() const { return FScreenDescriptor.ScreenHeight; }
    void SetSize(int32_t AWidth, int32_t AHeight);
    int32_t BackgroundColorIndex() const { return FScreenDescriptor.BackgroundColorIndex; }
    uint32_t BackgroundColor() const { return FColorTable.GetColor(BackgroundColorIndex()); }
    int32_t AspectRatio() const { return FScreenDescriptor.AspectRatio; }
    int32_t ColorResolution() const { return (FScreenDescriptor.PackedFields >> 4 & 7) + 1; }
    int32_t BitsPerPixel() const { return FColorTable.BitsPerPixel(); }
    TGIFGlobalColorTable& ColorTable() { return FColorTable; }
    const TGIFGlobalColorTable& ColorTable() const { return FColorTable; }

private:
    // Makes the packed fields describe the global table as it stands.
    void Prepare();

    TGIFScreenDescriptor FScreenDescriptor;
    TGIFGlobalColorTable FColorTable;
};

class TGIFImageList : public THtGIFPartList {
public:
    using THtGIFPartList::THtGIFPartList;
    THtGIFFrame* Frames(int32_t Index) const { return static_cast<THtGIFFrame*>(Items(Index)); }
    THtGIFFrame* operator[](int32_t Index) const { return Frames(Index); }
    // Reads frames up to the trailer, the end of the data, or a byte that
    // starts neither an extension nor an image.
    void LoadFromStream(TGifStream& Stream) override;
};

class THtGifImage : public TObject {
public:
    static constexpr uint32_t kColorNone = 0x1FFFFFFF;

    THtGifImage();
    ~THtGifImage() override;
    THtGifImage(const THtGifImage&) = delete;
    THtGifImage& operator=(const THtGifImage&) = delete;

    void Clear();
    void LoadFromStream(TGifStream& Stream);
    void LoadFromBytes(std::span<const uint8_t> AData);
    void LoadfromFile(const std::string& FileName);

    TGIFImageList& Frames() { return FFrames; }
    const TGIFImageList& Frames() const { return FFrames; }
    TGIFHeader& Header() { return FHeader; }
    TGIFGlobalColorTable& GlobalColorTable() { return FHeader.ColorTable(); }
    THtGIFVersion Version() const;
    int32_t ColorResolution() const { return FHeader.ColorResolution(); }
    int32_t BitsPerPixel() const;
    int32_t BackgroundColorIndex() const { return FHeader.BackgroundColorIndex(); }
    uint32_t BackgroundColor() const { return FHeader.BackgroundColor(); }
    int32_t AspectRatio() const { return FHeader.AspectRatio(); }
    // Whether any frame is transparent.
    bool IsTransparent() const;
    int32_t Width() const { return FHeader.Width(); }
    int32_t Height() const { return FHeader.Height(); }
    bool Empty() const { return FFrames.Count() == 0; }

    uint32_t DrawBackgroundColor() const { return FDrawBackgroundColor; }
    void SetDrawBackgroundColor(uint32_t AColor) { FDrawBackgroundColor = AColor; }
    TColorReduction ColorReduction() const { return FColorReduction; }
    void SetColorReduction(TColorReduction AValue) { FColorReduction = AValue; }
    int32_t ReductionBits() const { return FReductionBits; }
    void SetReductionBits(int32_t AValue) { FReductionBits = AValue; }
    TDitherMode DitherMode() const { return FDitherMode; }
    void SetDitherMode(TDitherMode AValue) { FDitherMode = AValue; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool AValue) { FTransparent = AValue; }

    // The colours of the global table, or of frame 0 when there is none.
    std::vector<TGIFColor> Palette();
    // The colour disposal to the background paints with.
    uint32_t EffectiveBackgroundColor() const;
    // 1 without a looping extension, 0 for endless, else the times to play.
    int32_t LoopCount() const;

    // The composed picture of the frames up to FrameIndex; none for an empty image.
    TGifBitmap* Bitmap();
    int32_t FrameIndex() const { return FFrameIndex; }
    // Composes up to frame AIndex (clamped to the frames there are), drawing
    // only the frames after the current one, or starting over when going back.
    void SetFrameIndex(int32_t AIndex);

    const THtGifLimits& Limits() const { return FLimits; }
    void SetLimits(const THtGifLimits& ALimits) { FLimits = ALimits; }

    // Bookkeeping of the frames. Sizes beyond the limits raise before
    // anything is allocated.
    void CheckScreenSize(int64_t AWidth, int64_t AHeight) const;
    void CheckFrameSize(int32_t AWidth, int32_t AHeight) const;
    void PixelsAllocated(int64_t ADelta) { FAllocatedPixels += ADelta; }
    // Grows the logical screen to cover Frame.
    void CoverFrame(const THtGIFFrame& Frame);

private:
    void DrawFrame(int32_t AIndex);

    bool IsInsideGetPalette = false;
    TGIFImageList FFrames{this};
    TGIFHeader FHeader{this};
    std::vector<TGIFColor> FGlobalPalette;
    bool FHasGlobalPalette = false;
    TColorReduction FColorReduction = TColorReduction::rmQuantize;
    int32_t FReductionBits = 8;
    std::unique_ptr<TGifBitmap> FBitmap;
    uint32_t FDrawBackgroundColor = kColorNone;
    TDitherMode FDitherMode = TDitherMode::dmFloydSteinberg;
    bool FTransparent = true;
    int32_t FFrameIndex = -1;

    THtGifLimits FLimits;
    int64_t FAllocatedPixels = 0;
    // What lay under the last frame drawn whose disposal restores it.
    struct TSavedArea {
        int32_t FrameIndex = -1;
        TGifRect Rect;
        std::vector<uint32_t> Pixels;
    } FSavedArea;
};

} // namespace qb
