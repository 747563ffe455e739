#pragma once

// A read-only, seekable view of a GIF held in memory. Every read is bounded
// by the buffer: short reads report how much they got, and ReadExact raises.

#include <cstddef>
#include <cstdint>
#include <span>

namespace qb {

class TGifStream {
public:
    explicit TGifStream(std::span<const uint8_t> data)
        : FData(data.data())
        , FSize(data.size())
    {
    }

    size_t Position() const { return FPosition; }
    size_t Size() const { return FSize; }
    size_t Remaining() const { return FSize - FPosition; }
    bool AtEnd() const { return FPosition >= FSize; }

    // Positions outside the data are clamped to it.
    void Seek(size_t APosition) { FPosition = APosition < FSize ? APosition : FSize; }
    void Move(ptrdiff_t ADelta);

    // Copies up to ACount bytes; returns how many it copied.
    size_t Read(void* ABuffer, size_t ACount);
    // Exactly ACount bytes, or "Premature end of data".
    void ReadExact(void* ABuffer, size_t ACount);
    bool ReadByte(uint8_t& AByte)
    {
        if (FPosition >= FSize)
            return false;
        AByte = FData[FPosition++];
        return true;
    }
    // The next byte without consuming it, or -1 at the end.
    int PeekByte() const { return FPosition < FSize ? FData[FPosition] : -1; }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPosition = 0;
};

} // namespace qb
