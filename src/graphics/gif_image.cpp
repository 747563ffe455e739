/*
 * Loads a whole GIF into THtGifImage. TGIFHeader checks the signature and reads the logical screen
 * and the global colour table, then TGIFImageList reads frames, and the trailer byte is consumed
 * last. The image keeps the size limits that the header and frames consult before allocating, a
 * running count of frame pixels and a cached global palette. Frames grow the logical screen
 * through CoverFrame, which also invalidates the composed bitmap. Properties such as Version,
 * BitsPerPixel and LoopCount are recomputed from the frames on each call.
 */
#include "graphics/gif_image.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "graphics/gif_stream.h"

namespace qb {

namespace {

constexpr uint8_t kTrailer = ';';

bool IsSignature(const uint8_t* p)
{
    // The match ignores case and covers only the three signature letters; the three version bytes
    // that follow are not checked.
    auto upper = [](uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; };
    return upper(p[0]) == 'G' && upper(p[1]) == 'I' && upper(p[2]) == 'F';
}

// Re-entrancy guard of the palette search.
class TInsideFlag {
public:
    // The flag stays set for the guard's lifetime, and the destructor clears it even when an
    // exception leaves Palette.
    explicit TInsideFlag(bool& AFlag)
        : FFlag(AFlag)
    {
        FFlag = true;
    }
    ~TInsideFlag() { FFlag = false; }

private:
    bool& FFlag;
};

} // namespace

// --- TGIFHeader ---

void TGIFHeader::LoadFromStream(TGifStream& Stream)
{
    size_t start = Stream.Position();
    uint8_t signature[6];
    Stream.ReadExact(signature, sizeof signature);
    if (!IsSignature(signature)) {
        // Some writers put four bytes of their own in front.
        Stream.Seek(start + 4);
        Stream.ReadExact(signature, sizeof signature);
        if (!IsSignature(signature))
            throw EHtGIFException("Bad GIF signature");
    }
    uint8_t raw[TGIFScreenDescriptor::kSize];
    Stream.ReadExact(raw, sizeof raw);
    FScreenDescriptor.Parse(raw);
    // The screen size is checked before the global table is read.
    FImage->CheckScreenSize(Width(), Height());
    if (FScreenDescriptor.PackedFields & 0x80)
        FColorTable.LoadFromStream(Stream, ColorTableEntries(FScreenDescriptor.PackedFields));
    else
        FColorTable.Clear();
}

void TGIFHeader::Clear()
{
    FColorTable.Clear();
    FScreenDescriptor.ScreenWidth = 0;
    FScreenDescriptor.ScreenHeight = 0;
    // Prepare runs after the table is cleared, so only the colour resolution bits stay set.
    Prepare();
}

void TGIFHeader::SetSize(int32_t AWidth, int32_t AHeight)
{
    FScreenDescriptor.ScreenWidth = uint16_t(AWidth);
    FScreenDescriptor.ScreenHeight = uint16_t(AHeight);
}

void TGIFHeader::Prepare()
{
    // Every bit except the colour resolution is rebuilt. Example: a 16-colour table with
    // BitsPerPixel 4 gives 0x80 | 3.
    uint8_t packed = FScreenDescriptor.PackedFields & 0x70; // keep the colour resolution
    if (FColorTable.Count() > 0)
        packed |= uint8_t(0x80 | ((FColorTable.BitsPerPixel() - 1) & 7));
    FScreenDescriptor.PackedFields = packed;
}

// --- TGIFImageList ---

void TGIFImageList::LoadFromStream(TGifStream& Stream)
{
    auto skipZeros = [&Stream] {
        // Zero bytes between blocks are skipped as padding.
        while (Stream.PeekByte() == 0)
            Stream.Move(1);
    };
    skipZeros();
    while (!Stream.AtEnd() && Stream.PeekByte() != kTrailer) {
        int next = Stream.PeekByte();
        if (next != '!' && next != ',')
            return; // not ours: loading ends here
        // The frame limit is checked before the next frame is created.
        if (Count() >= FImage->Limits().MaxFrames)
            throw EHtGIFException("Image exceeds the frame limit");
        // The new frame has already added itself to this list. Deleting it, on failure or when it
        // is empty and has no extensions, removes it again.
        auto* frame = new THtGIFFrame(FImage);
        try {
            frame->LoadFromStream(Stream);
        } catch (...) {
            delete frame;
            throw;
        }
        if (frame->Empty() && frame->Extensions().Count() == 0)
            delete frame;
        skipZeros();
    }
}

// --- THtGifImage ---

THtGifImage::THtGifImage() = default;

THtGifImage::~THtGifImage()
{
    FFrames.Clear();
}

void THtGifImage::Clear()
{
    FBitmap.reset();
    FFrames.Clear();
    FHeader.Clear();
    FGlobalPalette.clear();
    FHasGlobalPalette = false;
    FFrameIndex = -1;
    FSavedArea = TSavedArea{};
    FAllocatedPixels = 0;
}

void THtGifImage::LoadFromStream(TGifStream& Stream)
{
    Clear();
    FHeader.LoadFromStream(Stream);
    FFrames.LoadFromStream(Stream);
    uint8_t trailer;
    // The result of reading the trailer is ignored, so data that ends without one still loads.
    Stream.ReadByte(trailer);
}

void THtGifImage::LoadFromBytes(std::span<const uint8_t> AData)
{
    TGifStream stream(AData);
    LoadFromStream(stream);
}

void THtGifImage::LoadfromFile(const std::string& FileName)
{
    std::ifstream file(FileName, std::ios::binary);
    if (!file)
        throw EHtGIFException("Cannot open file \"" + FileName + "\"");
    // The whole file is read into memory and parsed from there.
    TBytes data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw EHtGIFException("Cannot read file \"" + FileName + "\"");
    LoadFromBytes(data);
}

THtGIFVersion THtGifImage::Version() const
{
    for (int32_t i = 0; i < FFrames.Count(); ++i)
        if (FFrames[i]->Version() == THtGIFVersion::gv89a)
            return THtGIFVersion::gv89a;
    return THtGIFVersion::gv87a;
}

int32_t THtGifImage::BitsPerPixel() const
{
    int32_t bits = FHeader.BitsPerPixel();
    for (int32_t i = 0; i < FFrames.Count(); ++i)
        bits = std::max(bits, FFrames[i]->BitsPerPixel());
    return bits;
}

bool THtGifImage::IsTransparent() const
{
    for (int32_t i = 0; i < FFrames.Count(); ++i)
        if (FFrames[i]->Transparent())
            return true;
    return false;
}

std::vector<TGIFColor> THtGifImage::Palette()
{
    if (FBitmap && !FBitmap->Palette().empty())
        return FBitmap->Palette();
    if (FHasGlobalPalette)
        return FGlobalPalette;
    // If frame 0 has no local table, it asks the image for its palette again. The flag turns that
    // second entry into an exception instead of endless recursion.
    if (IsInsideGetPalette)
        throw EHtGIFException("No global or local color table defined");
    TInsideFlag inside(IsInsideGetPalette);
    if (GlobalColorTable().Count() > 0) {
        FGlobalPalette = GlobalColorTable().Palette();
        FHasGlobalPalette = true;
        return FGlobalPalette;
    }
    if (FFrames.Count() > 0)
        return FFrames[0]->Palette();
    return {};
}

uint32_t THtGifImage::EffectiveBackgroundColor() const
{
    // kColorNone means no explicit draw colour has been set.
    if (FDrawBackgroundColor != kColorNone)
        return FDrawBackgroundColor;
    const TGIFGlobalColorTable& table = FHeader.ColorTable();
    if (table.Count() == 0)
        return 0xFFFFFFFFu;
    return table.GetColor(BackgroundColorIndex());
}

int32_t THtGifImage::LoopCount() const
{
    for (int32_t i = 0; i < FFrames.Count(); ++i) {
        const TGIFExtensionList& extensions = FFrames[i]->Extensions();
        for (int32_t k = 0; k < extensions.Count(); ++k)
            if (auto* loop = dynamic_cast<const TGIFAppExtNSLoop*>(extensions.Extension(k)))
                return loop->Loops() > 0 ? loop->Loops() + 1 : 0;
    }
    return 1;
}

void THtGifImage::CheckScreenSize(int64_t AWidth, int64_t AHeight) const
{
    // The parameters are int64_t, so the area product of two 32-bit dimensions cannot overflow.
    if (AWidth > FLimits.MaxWidth || AHeight > FLimits.MaxHeight || AWidth * AHeight > FLimits.MaxPixels)
        throw EHtGIFException("Image exceeds the size limit");
}

void THtGifImage::CheckFrameSize(int32_t AWidth, int32_t AHeight) const
{
    CheckScreenSize(AWidth, AHeight);
    // Pixels already held by frames are added in, so the limit bounds the sum over all frames.
    if (FAllocatedPixels + int64_t(AWidth) * AHeight > FLimits.MaxTotalPixels)
        throw EHtGIFException("Image exceeds the size limit");
}

void THtGifImage::CoverFrame(const THtGIFFrame& Frame)
{
    // The screen only grows, and it grew over every frame placed before:
    // looking at this one is enough (and keeps loading many frames linear).
    if (Frame.Empty())
        return;
    int32_t width = std::max(Width(), Frame.Left() + Frame.Width());
    int32_t height = std::max(Height(), Frame.Top() + Frame.Height());
    if (width == Width() && height == Height())
        return;
    CheckScreenSize(width, height);
    FHeader.SetSize(width, height);
    // A new screen size invalidates the composed picture, and a FFrameIndex of -1 makes
    // composition start over.
    FBitmap.reset();
    FFrameIndex = -1;
}

} // namespace qb
