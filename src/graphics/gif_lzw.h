#pragma once

// Reading the LZW-compressed pixel data of one GIF frame: a reader that joins
// the data sub-blocks, a bit reader on top of it, and the decoder.

#include <cstddef>
#include <cstdint>

namespace qb {

class TGifStream;

// A read-only stream over one image's data sub-blocks, buffered 4096 bytes
// at a time. It never reads past the stream, and a sub-block announced
// longer than what is left gives what is left.
class TGIFReader {
public:
    explicit TGIFReader(TGifStream& AStream)
        : FStream(AStream)
    {
    }
    // Copies up to ACount bytes of data; fewer only at the end of the data.
    size_t Read(uint8_t* ABuffer, size_t ACount);
    // Drops what is buffered and skips the remaining sub-blocks, leaving the
    // stream after the terminating size byte.
    void SkipData();
    // Whether everything has been handed out.
    bool AtEnd() const { return FEndMet && FPosition == FLength; }

private:
    void FillBuffer();

    TGifStream& FStream;
    uint8_t FBuffer[4096];
    size_t FPosition = 0;
    size_t FLength = 0;
    bool FEndMet = false;
};

// Codes of up to 12 bits, least significant bit first.
class TGIFBitReader {
public:
    explicit TGIFBitReader(TGIFReader& AReader)
        : FReader(AReader)
    {
    }
    // The next Bits bits, or -1 when the data has run out.
    int32_t ReadBits(int32_t Bits)
    {
        if (Bits > FLastBit - FStartBit && !Refill(Bits))
            return -1;
        const uint8_t* p = FBuffer + (FStartBit >> 3);
        uint32_t value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        int32_t result = int32_t(value >> (FStartBit & 7) & ((1u << Bits) - 1));
        FStartBit += Bits;
        return result;
    }

private:
    bool Refill(int32_t Bits);

    TGIFReader& FReader;
    // Two carried-over bytes, up to 254 new ones, and slack for the 3-byte window.
    uint8_t FBuffer[260] = {};
    int32_t FStartBit = 0;
    int32_t FLastBit = 0;
    int32_t FLastByte = 2;
    bool FEnd = false;
};

// Decodes LZW data with minimum code size AMinCodeSize (at most 12) into up
// to ACount pixels at AOut and returns how many it produced; it stops early
// at the end code or when the data runs out. Values wider than a byte keep
// their low eight bits.
size_t DecodeLZW(TGIFReader& AReader, int32_t AMinCodeSize, uint8_t* AOut, size_t ACount);

} // namespace qb
