/*
 * Implements the cursor moves and reads of the in-memory GIF stream, and the little-endian parsers
 * of the fixed-size records in gif_types.h. Read copies at most what remains and advances by that
 * amount; ReadExact turns a short read into EHtGIFException. Each Parse expects a pointer to at
 * least the record's kSize bytes and reads its fields at fixed offsets.
 */
#include "graphics/gif_stream.h"

#include <cstring>

#include "graphics/gif_types.h"

namespace qb {

void TGifStream::Move(ptrdiff_t ADelta)
{
    // Backward moves stop at 0 instead of wrapping the unsigned position, and forward moves past
    // the end stop at FSize: at position 3, a delta of -5 gives 0.
    if (ADelta < 0)
        FPosition = size_t(-ADelta) > FPosition ? 0 : FPosition - size_t(-ADelta);
    else
        Seek(size_t(ADelta) > Remaining() ? FSize : FPosition + size_t(ADelta));
}

size_t TGifStream::Read(void* ABuffer, size_t ACount)
{
    size_t n = ACount < Remaining() ? ACount : Remaining();
    // Skipping the copy when n is 0 keeps memcpy away from a buffer that may be null for a zero
    // count.
    if (n > 0)
        std::memcpy(ABuffer, FData + FPosition, n);
    FPosition += n;
    return n;
}

void TGifStream::ReadExact(void* ABuffer, size_t ACount)
{
    // The bytes that were there are still consumed before the exception.
    if (Read(ABuffer, ACount) != ACount)
        throw EHtGIFException("Premature end of data");
}

namespace {
// Low byte first: the bytes 0x34, 0x12 give 0x1234.
uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
} // namespace

void TGIFScreenDescriptor::Parse(const uint8_t* p)
{
    ScreenWidth = Word(p);
    ScreenHeight = Word(p + 2);
    PackedFields = p[4];
    BackgroundColorIndex = p[5];
    AspectRatio = p[6];
}

void TGIFImageDescriptor::Parse(const uint8_t* p)
{
    Separator = p[0];
    Left = Word(p + 1);
    Top = Word(p + 3);
    Width = Word(p + 5);
    Height = Word(p + 7);
    PackedFields = p[9];
}

void TGIFGCERec::Parse(const uint8_t* p)
{
    BlockSize = p[0];
    PackedFields = p[1];
    DelayTime = Word(p + 2);
    TransparentColorIndex = p[4];
    Terminator = p[5];
}

void TGIFPlainTextExtensionRec::Parse(const uint8_t* p)
{
    BlockSize = p[0];
    Left = Word(p + 1);
    Top = Word(p + 3);
    Width = Word(p + 5);
    Height = Word(p + 7);
    CellWidth = p[9];
    CellHeight = p[10];
    TextFGColorIndex = p[11];
    TextBGColorIndex = p[12];
}

void TGIFApplicationRec::Parse(const uint8_t* p)
{
    // The first 8 bytes fill Identifier and the next 3 fill Authentication, 11 in all.
    std::memcpy(Identifier.data(), p, Identifier.size());
    std::memcpy(Authentication.data(), p + Identifier.size(), Authentication.size());
}

} // namespace qb
