#pragma once

// A set of values of a small enumeration, kept as bits: bit n stands for the
// value with ordinal n. The bits are what streams store.

#include <cstdint>
#include <initializer_list>

namespace qb {

template<typename Enum, typename Bits = uint32_t>
class TEnumSet {
public:
    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<Enum> values)
    {
        for (Enum e : values)
            Include(e);
    }
    static constexpr TEnumSet FromBits(Bits bits)
    {
        TEnumSet s;
        s.FBits = bits;
        return s;
    }

    constexpr bool Has(Enum e) const { return (FBits >> unsigned(e)) & 1; }
    constexpr TEnumSet& Include(Enum e)
    {
        FBits |= Bit(e);
        return *this;
    }
    constexpr TEnumSet& Exclude(Enum e)
    {
        FBits &= Bits(~Bit(e));
        return *this;
    }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr Bits ToBits() const { return FBits; }

    constexpr TEnumSet operator|(TEnumSet o) const { return FromBits(Bits(FBits | o.FBits)); }
    constexpr TEnumSet operator&(TEnumSet o) const { return FromBits(Bits(FBits & o.FBits)); }
    constexpr TEnumSet operator-(TEnumSet o) const { return FromBits(Bits(FBits & ~o.FBits)); }
    friend constexpr bool operator==(TEnumSet, TEnumSet) = default;

private:
    static constexpr Bits Bit(Enum e) { return Bits(Bits(1) << unsigned(e)); }
    Bits FBits = 0;
};

} // namespace qb
