/*
 * Decodes and holds one GIF frame. LoadFromStream reads the frame's extensions, its image
 * descriptor and an optional local colour table, then ReadImageData LZW-decodes the pixel indices
 * into FData, putting interlaced rows back in display order. AllocateData and FreeData report
 * FData's size to the owning image, so the image's total-pixel limit can be checked before each
 * allocation. Bitmap builds an 8-bit bitmap from FData and the palette on first use and caches it;
 * SetPixel and a resizing SetBounds drop that cache.
 */
#include "graphics/gif_frame.h"

#include <algorithm>
#include <cstring>

#include "graphics/gif_image.h"
#include "graphics/gif_lzw.h"
#include "graphics/gif_stream.h"

namespace qb {

namespace {

// Block introducers the frame looks for: ',' starts an image descriptor and ';' ends the GIF.
constexpr uint8_t kImageSeparator = ',';
constexpr uint8_t kTrailer = ';';

// Row order of an interlaced image: every 8th row from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
void InterlacedRows(int32_t AHeight, std::vector<int32_t>& ARows)
{
    // Example for a height of 10: the passes give 0,8 then 4 then 2,6 then 1,3,5,7,9, which lists
    // each of the ten rows once, so the k-th decoded row belongs at ARows[k].
    static constexpr int32_t kStart[4] = {0, 4, 2, 1};
    static constexpr int32_t kStep[4] = {8, 8, 4, 2};
    ARows.clear();
    ARows.reserve(size_t(AHeight));
    for (int pass = 0; pass < 4; ++pass)
        for (int32_t row = kStart[pass]; row < AHeight; row += kStep[pass])
            ARows.push_back(row);
}

} // namespace

THtGIFFrame::THtGIFFrame(THtGifImage* AImage)
    : THtGIFPart(AImage)
    , FExtensions(AImage, this)
{
    // The destructor's Remove undoes this registration, so the list can drop a frame simply by
    // deleting it.
    FImage->Frames().AddNew(this);
}

THtGIFFrame::~THtGIFFrame()
{
    // Clear returns this frame's pixel count to the image's tally through FreeData before the
    // frame leaves the list.
    Clear();
    FImage->Frames().Remove(this);
}

void THtGIFFrame::Clear()
{
    FExtensions.Clear();
    FColorTable.Clear();
    // FreeData subtracts FDataSize from the image's tally before zeroing it. The cached local
    // palette is dropped as well, so Palette recomputes it.
    FreeData();
    FImageDescriptor = TGIFImageDescriptor{};
    FGCE = nullptr;
    FBitmap.reset();
    FLocalPalette.clear();
    FHasLocalPalette = false;
}

THtGIFVersion THtGIFFrame::Version() const
{
    // One extension that needs 89a makes the whole frame 89a; a frame without extensions is 87a.
    for (int32_t i = 0; i < FExtensions.Count(); ++i)
        if (FExtensions.Extension(i)->Version() == THtGIFVersion::gv89a)
            return THtGIFVersion::gv89a;
    return THtGIFVersion::gv87a;
}

int32_t THtGIFFrame::ColorResolution() const
{
    return FImage->ColorResolution();
}

const TGIFColorTable& THtGIFFrame::ActiveColorTable() const
{
    if (FColorTable.Count() > 0)
        return FColorTable;
    if (FImage->GlobalColorTable().Count() > 0)
        return FImage->GlobalColorTable();
    // When neither table has entries, the empty local table is returned and callers see a Count()
    // of 0.
    return FColorTable;
}

int32_t THtGIFFrame::Delay() const
{
    return FGCE && FGCE->Delay() != 0 ? FGCE->Delay() : 10;
}

void THtGIFFrame::LoadFromStream(TGifStream& Stream)
{
    Clear();
    FExtensions.LoadFromStream(Stream);

    // PeekByte is negative at the end of the data. A 0 or a trailer here means no image follows
    // the extensions, so the frame holds extensions only and stays Empty.
    int next = Stream.PeekByte();
    if (next < 0 || next == kTrailer || next == 0)
        return; // extensions without an image

    uint8_t raw[TGIFImageDescriptor::kSize];
    Stream.ReadExact(raw, sizeof raw);
    FImageDescriptor.Parse(raw);
    // Parse only copies fields. This separator check is what rejects bytes that are not an image
    // descriptor.
    if (FImageDescriptor.Separator != kImageSeparator)
        throw EHtGIFException("Invalid GIF data");

    if (FImageDescriptor.Left + FImageDescriptor.Width > 65535)
        FImageDescriptor.Width = uint16_t(FImageDescriptor.Left + FImageDescriptor.Width);
    if (FImageDescriptor.Top + FImageDescriptor.Height > 65535)
        FImageDescriptor.Height = uint16_t(FImageDescriptor.Top + FImageDescriptor.Height);
    // A zero width or height takes the logical screen's size instead.
    if (FImageDescriptor.Width == 0 || FImageDescriptor.Height == 0) {
        FImageDescriptor.Width = uint16_t(FImage->Width());
        FImageDescriptor.Height = uint16_t(FImage->Height());
    }

    // Bit 0x80 of the packed fields flags a local colour table, and ColorTableEntries derives the
    // entry count from the same byte.
    if (FImageDescriptor.PackedFields & 0x80)
        FColorTable.LoadFromStream(Stream, ColorTableEntries(FImageDescriptor.PackedFields));

    ReadImageData(Stream);
    // The frame's own size is passed back, so SetBounds reallocates nothing here. It only
    // range-checks the bounds and lets CoverFrame grow the logical screen.
    if (!Empty())
        SetBounds(Left(), Top(), Height(), Width());
}

void THtGIFFrame::ReadImageData(TGifStream& Stream)
{
    uint8_t minCodeSize;
    // If the data ends before the code size byte, the frame has no pixels and stays Empty.
    if (!Stream.ReadByte(minCodeSize))
        return; // no pixels
    // Codes of 13 bits and more do not exist in GIF: the decoder refuses 12
    // (its first codes would need 13), and larger sizes alike.
    if (minCodeSize > 12)
        throw EAssertionFailed("LZW ClearCode too large");

    // The size is checked against the image's limits before AllocateData, so an oversized frame
    // throws before any memory is taken.
    FImage->CheckFrameSize(Width(), Height());
    AllocateData();
    // Pixels that the LZW data never reaches keep the cleared value.
    ClearData();

    TGIFReader reader(Stream);
    if (!FData.empty()) {
        if (!Interlaced()) {
            DecodeLZW(reader, minCodeSize, FData.data(), FData.size());
        } else {
            TBytes decoded(FData.size());
            // Interlaced data arrives in pass order. It is decoded into a scratch buffer first and
            // then scattered row by row.
            size_t got = DecodeLZW(reader, minCodeSize, decoded.data(), decoded.size());
            std::vector<int32_t> rows;
            InterlacedRows(Height(), rows);
            size_t width = size_t(Width());
            // Only rows that were decoded, fully or in part, are copied. With width 10 and got 25,
            // rows k=0 and 1 take 10 bytes each, k=2 takes 5, and the remaining rows keep their
            // cleared value.
            for (size_t k = 0; k < rows.size() && k * width < got; ++k)
                std::memcpy(FData.data() + size_t(rows[k]) * width, decoded.data() + k * width,
                    std::min(width, got - k * width));
        }
    }
    // Skips whatever sub-blocks the decoder left, up to the block terminator, so the stream stands
    // at the next block.
    reader.SkipData();
}

void THtGIFFrame::AllocateData()
{
    // Freeing first gives the old size back to the image's tally before the new size is added.
    FreeData();
    size_t size = size_t(Width()) * size_t(Height());
    FData.assign(size, 0);
    FDataSize = int64_t(size);
    FImage->PixelsAllocated(FDataSize);
}

void THtGIFFrame::FreeData()
{
    FImage->PixelsAllocated(-FDataSize);
    FData.clear();
    FData.shrink_to_fit();
    FDataSize = 0;
}

void THtGIFFrame::ClearData()
{
    // With a transparent graphic control extension, blank pixels take its transparent index;
    // otherwise they take index 0.
    std::fill(FData.begin(), FData.end(), Transparent() ? FGCE->TransparentColorIndex() : uint8_t(0));
}

void THtGIFFrame::SetBounds(int32_t ALeft, int32_t ATop, int32_t AHeight, int32_t AWidth)
{
    // Right and bottom edges must stay within 0..65535, the range of the 16-bit descriptor fields.
    if (ALeft + AWidth < 0 || ALeft + AWidth > 65535 || ATop + AHeight < 0 || ATop + AHeight > 65535)
        throw EHtGIFException("Invalid image size");
    bool resized = AWidth != Width() || AHeight != Height();
    FImageDescriptor.Left = uint16_t(ALeft);
    FImageDescriptor.Top = uint16_t(ATop);
    // A size change discards the pixels and the cached bitmap and allocates a blank buffer; a pure
    // move keeps both.
    if (resized) {
        FImage->CheckFrameSize(AWidth, AHeight);
        FImageDescriptor.Width = uint16_t(AWidth);
        FImageDescriptor.Height = uint16_t(AHeight);
        FBitmap.reset();
        AllocateData();
        ClearData();
    }
    // In both cases the logical screen grows to cover the new bounds.
    FImage->CoverFrame(*this);
}

std::vector<TGIFColor> THtGIFFrame::Palette()
{
    // The order of preference is the built bitmap's palette, then the cached local palette, then
    // the local colour table (cached on first use), and finally the image's palette.
    if (FBitmap && !FBitmap->Palette().empty())
        return FBitmap->Palette();
    if (FHasLocalPalette)
        return FLocalPalette;
    if (FColorTable.Count() > 0) {
        FLocalPalette = FColorTable.Palette();
        FHasLocalPalette = true;
        return FLocalPalette;
    }
    return FImage->Palette();
}

TGifBitmap* THtGIFFrame::Bitmap()
{
    if (!FBitmap && !Empty())
        BuildBitmap();
    return FBitmap.get();
}

void THtGIFFrame::BuildBitmap()
{
    auto bitmap = std::make_unique<TGifBitmap>();
    bitmap->SetPixelFormat(THtGIFPixelFormat::pf8bit);
    if (Width() == 0 || Height() == 0)
        throw EHtGIFException("Invalid image dimensions");
    bitmap->SetSize(Width(), Height());
    std::vector<TGIFColor> palette = Palette();
    bitmap->SetTransparent(Transparent());
    if (Transparent())
        bitmap->SetTransparentIndex(FGCE->TransparentColorIndex());

    // Indices past the palette take its last entry; a palette of 256 (or
    // none) needs no clamping.
    size_t length = palette.size() % 256;
    // Example: 16 colours give a length of 16 and a highest index of 15, so a stored index of 200
    // becomes 15.
    uint8_t highest = length > 0 ? uint8_t(length - 1) : 255;
    const uint8_t* src = FData.data();
    uint8_t* dst = bitmap->Data().data();
    size_t count = FData.size();
    if (length == 0)
        std::memcpy(dst, src, count);
    else
        for (size_t i = 0; i < count; ++i)
            dst[i] = std::min(src[i], highest);
    bitmap->SetPalette(palette);
    FBitmap = std::move(bitmap);
}

void THtGIFFrame::CheckPixelAccess(int32_t x, int32_t y)
{
    if (Width() == 0 || Height() == 0)
        throw EHtGIFException("Image is empty");
    if (x < 0 || x >= Width() || y < 0 || y >= Height())
        throw EHtGIFException("Invalid pixel coordinates");
    // A frame that has a size but no data gets its pixels on first access, after the same limit
    // check used when loading.
    if (FData.empty()) {
        FImage->CheckFrameSize(Width(), Height());
        AllocateData();
        ClearData();
    }
}

uint8_t THtGIFFrame::GetPixel(int32_t x, int32_t y)
{
    CheckPixelAccess(x, y);
    return FData[size_t(y) * size_t(Width()) + size_t(x)];
}

void THtGIFFrame::SetPixel(int32_t x, int32_t y, uint8_t Value)
{
    CheckPixelAccess(x, y);
    FData[size_t(y) * size_t(Width()) + size_t(x)] = Value;
    // The cached bitmap no longer matches FData, so it is dropped and the next Bitmap call
    // rebuilds it.
    FBitmap.reset();
}

uint8_t* THtGIFFrame::GetScanline(int32_t y)
{
    // Only the row is checked (with x = 0); the caller may use Width() bytes from the returned
    // pointer.
    CheckPixelAccess(0, y);
    return FData.data() + size_t(y) * size_t(Width());
}

} // namespace qb
