#pragma once

// A GIF colour table: up to 256 RGB entries. The storage keeps a little
// slack beyond Count (zero entries); frame bitmaps take the storage as their
// palette, so the slack is visible there.

#include <cstdint>
#include <vector>

#include "graphics/gif_types.h"

namespace qb {

class TGifStream;

class TGIFColorTable {
public:
    virtual ~TGIFColorTable() = default;

    // Clears, sizes for ACount entries and reads ACount × 3 bytes exactly.
    void LoadFromStream(TGifStream& Stream, int32_t ACount);
    void Clear();

    // The colour value at Index; an index outside the table reads entry 0.
    uint32_t GetColor(int32_t Index) const;
    int32_t Count() const { return FCount; }
    void SetCount(int32_t ACount);
    // 0 for an empty table, else the smallest b >= 1 with 2^b >= Count.
    int32_t BitsPerPixel() const;

    const std::vector<TGIFColor>& Palette() const { return FPalette; }
    bool Optimized() const { return FOptimized; }

private:
    std::vector<TGIFColor> FPalette;
    int32_t FCount = 0;
    bool FOptimized = false;
};

class TGIFGlobalColorTable : public TGIFColorTable {};
class TGIFLocalColorTable : public TGIFColorTable {};

// Entries of a table whose size code is the low three bits of a packed field.
inline int32_t ColorTableEntries(uint8_t packedFields) { return 2 << (packedFields & 7); }

} // namespace qb
