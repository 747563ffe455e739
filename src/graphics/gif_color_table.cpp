/*
 * Keeps a colour table as FCount live entries inside a possibly larger palette vector. SetCount
 * sizes the storage, LoadFromStream then fills it from exactly Count × 3 stream bytes, and lookups
 * and BitsPerPixel consider only the live entries.
 */
#include "graphics/gif_color_table.h"

#include <algorithm>

#include "graphics/gif_stream.h"

namespace qb {

void TGIFColorTable::SetCount(int32_t ACount)
{
    ACount = std::clamp(ACount, 0, 256);
    // Small tables get 16 slots; larger ones some slack to grow into.
    size_t capacity = ACount <= 16 ? 16 : std::min<size_t>(size_t(ACount) + 31, 256);
    if (ACount == 0)
        capacity = 0;
    FPalette.resize(capacity);
    // Slots past Count are reset to zero, so colours from an earlier, longer table do not survive
    // in the slack.
    std::fill(FPalette.begin() + ACount, FPalette.end(), TGIFColor{});
    FCount = ACount;
}

void TGIFColorTable::LoadFromStream(TGifStream& Stream, int32_t ACount)
{
    Clear();
    SetCount(ACount);
    uint8_t raw[256 * 3];
    Stream.ReadExact(raw, size_t(FCount) * 3);
    for (int32_t i = 0; i < FCount; ++i)
        FPalette[size_t(i)] = TGIFColor{raw[i * 3], raw[i * 3 + 1], raw[i * 3 + 2]};
}

void TGIFColorTable::Clear()
{
    FPalette.clear();
    FCount = 0;
    FOptimized = false;
}

uint32_t TGIFColorTable::GetColor(int32_t Index) const
{
    if (FCount == 0)
        throw EHtGIFException("Color table is empty");
    if (Index < 0 || Index >= FCount)
        Index = 0;
    return GIFColorValue(FPalette[size_t(Index)]);
}

int32_t TGIFColorTable::BitsPerPixel() const
{
    if (FCount == 0)
        return 0;
    int32_t bits = 1;
    // For Count 5, 2^2 = 4 is below 5 and 2^3 = 8 is not, giving 3.
    while ((1 << bits) < FCount)
        ++bits;
    return bits;
}

} // namespace qb
