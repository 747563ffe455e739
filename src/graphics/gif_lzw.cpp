/*
 * Decodes GIF LZW image data. TGIFReader turns the stream's length-prefixed sub-blocks into plain
 * bytes, TGIFBitReader pulls variable-width codes from them, and TLZWDecoder rebuilds pixel
 * indices from those codes using prefix/suffix tables and a stack. DecodeLZW runs this for one
 * frame and returns how many indices it produced, which is fewer than asked when the data ends
 * early. Afterwards the caller skips the leftover sub-blocks with SkipData.
 */
#include "graphics/gif_lzw.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "graphics/gif_stream.h"
#include "graphics/gif_types.h"

namespace qb {

// --- TGIFReader ---

void TGIFReader::FillBuffer()
{
    // Unread bytes move to the front so the rest of the buffer is free for new sub-blocks.
    if (FPosition > 0) {
        std::memmove(FBuffer, FBuffer + FPosition, FLength - FPosition);
        FLength -= FPosition;
        FPosition = 0;
    }
    while (!FEndMet && FLength < sizeof FBuffer) {
        uint8_t size;
        if (!FStream.ReadByte(size) || size == 0) {
            FEndMet = true;
            break;
        }
        // A sub-block cut short by the end of the stream is read only as far as the data goes.
        size_t count = std::min<size_t>(size, FStream.Remaining());
        if (count > sizeof FBuffer - FLength) {
            FStream.Move(-1); // whole sub-blocks only; this one waits for room
            break;
        }
        FLength += FStream.Read(FBuffer + FLength, count);
    }
}

size_t TGIFReader::Read(uint8_t* ABuffer, size_t ACount)
{
    size_t given = 0;
    while (given < ACount) {
        if (FPosition == FLength) {
            // Once the terminator has been met and the buffer is drained, Read returns fewer than
            // ACount bytes.
            if (FEndMet)
                break;
            FillBuffer();
            if (FPosition == FLength)
                continue; // end met, or an empty sub-block cut by the stream's end
        }
        size_t n = std::min(ACount - given, FLength - FPosition);
        std::memcpy(ABuffer + given, FBuffer + FPosition, n);
        FPosition += n;
        given += n;
    }
    return given;
}

void TGIFReader::SkipData()
{
    FPosition = FLength = 0;
    if (FEndMet)
        return;
    uint8_t size;
    // Each size byte is followed by that many data bytes, and a size of 0 ends the image data.
    while (FStream.ReadByte(size) && size != 0)
        FStream.Move(size);
    FEndMet = true;
}

// --- TGIFBitReader ---

bool TGIFBitReader::Refill(int32_t Bits)
{
    if (FEnd)
        return false;
    // Keep the last two bytes: the unread bits of a code never span more.
    FBuffer[0] = FBuffer[FLastByte - 2];
    FBuffer[1] = FBuffer[FLastByte - 1];
    size_t got = FReader.Read(FBuffer + 2, 254);
    FLastByte = int32_t(got) + 2;
    // Rebases bit positions onto the new buffer, where the two kept bytes now sit at bits 0..15.
    // Example: after 254 bytes were read, FLastBit was 2048, so a FStartBit of 2040 becomes 8,
    // inside the second kept byte.
    FStartBit = FStartBit - FLastBit + 16;
    FLastBit = int32_t(got) * 8 + 16;
    FEnd = FReader.AtEnd();
    // Reports whether enough bits remain for a code of Bits bits. FEnd stops further refills once
    // the reader is exhausted.
    return Bits <= FLastBit - FStartBit;
}

// --- the decoder ---

namespace {

constexpr int32_t kTableSize = 4096;
// 4096 entries is all that 12-bit codes can address. The stack bounds the length of one decoded
// string.
constexpr int32_t kStackSize = 8192;

class TLZWDecoder {
public:
    TLZWDecoder(TGIFReader& AReader, int32_t AMinCodeSize)
        : FBits(AReader)
        , FMinCodeSize(AMinCodeSize)
        , FClearCode(1 << AMinCodeSize)
        , FEndCode(FClearCode + 1)
    {
    }

    size_t Decode(uint8_t* AOut, size_t ACount)
    {
        size_t produced = 0;
        while (produced < ACount) {
            if (FStackTop > 0) {
                // Pending pixels of an already decoded string come out first, so a string can
                // straddle two Decode calls.
                size_t n = std::min<size_t>(size_t(FStackTop), ACount - produced);
                for (size_t i = 0; i < n; ++i)
                    AOut[produced++] = uint8_t(FStack[--FStackTop]);
                continue;
            }
            int32_t value = NextCode();
            if (value < 0)
                break;
            AOut[produced++] = uint8_t(value);
        }
        return produced;
    }

private:
    void Push(int32_t AValue)
    {
        if (FStackTop >= kStackSize)
            throw EHtGIFException("Invalid GIF data");
        FStack[FStackTop++] = uint16_t(AValue);
    }

    void Reset()
    {
        // A minimum code size of 12 is refused on purpose: its codes would need 13 bits, past GIF's largest.
        if (FClearCode >= kTableSize)
            throw EAssertionFailed("LZW ClearCode too large");
        std::fill(std::begin(FPrefix), std::end(FPrefix), 0);
        // Codes below the clear code stand for themselves.
        for (int32_t i = 0; i < FClearCode; ++i)
            FSuffix[i] = uint16_t(i);
        FCodeSize = FMinCodeSize + 1;
        // Continuing the example: codes start 9 bits wide, the first new entry is 258, and the
        // width grows to 10 bits once 512 entries exist.
        FGrowthLimit = 2 * FClearCode;
        FNextCode = FClearCode + 2;
        FStackTop = 0;
    }

    // The first pixel of the next code's string (the rest waits on the
    // stack), or -1 at the end.
    int32_t NextCode()
    {
        int32_t code;
        // The first code is treated as a clear code, so the tables are set up even if the data
        // does not start with one.
        if (FFirstCode) {
            FFirstCode = false;
            code = FClearCode;
        } else {
            code = FBits.ReadBits(FCodeSize);
            if (code < 0)
                return -1;
        }
        if (code == FClearCode) {
            Reset();
            do {
                code = FBits.ReadBits(FCodeSize);
                if (code < 0)
                    return -1;
            } while (code == FClearCode);
            FPrevious = code;
            FFirstChar = code;
            return code;
        }
        if (code == FEndCode)
            return -1;

        const int32_t read = code;
        // A code not yet in the table stands for the previous string plus that string's first
        // character. The previous string is decoded, and the character is pushed first so it comes
        // out last.
        if (code >= FNextCode) {
            Push(FFirstChar);
            code = FPrevious;
        }
        if (code >= kTableSize)
            throw EAssertionFailed("LZW Code too large");
        // Walks the prefix chain, pushing suffixes from the last character back to the first, so
        // popping yields the string in order.
        while (code >= FClearCode) {
            Push(FSuffix[code]);
            if (FPrefix[code] == code)
                throw EHtGIFException("Circular decoder table entry");
            code = FPrefix[code];
        }
        FFirstChar = FSuffix[code];
        Push(FFirstChar);
        // Once 4096 entries exist the table is frozen, and codes keep their 12-bit width until a
        // clear code arrives.
        if (FNextCode < kTableSize) {
            FPrefix[FNextCode] = uint16_t(FPrevious);
            FSuffix[FNextCode] = uint16_t(FFirstChar);
            ++FNextCode;
            // FGrowthLimit stops at 4096, so the code width never exceeds 12 bits.
            if (FNextCode >= FGrowthLimit && FGrowthLimit < kTableSize) {
                FGrowthLimit *= 2;
                ++FCodeSize;
            }
        }
        FPrevious = read;
        // Returns the string's first character; the rest stays on the stack for Decode.
        return FStack[--FStackTop];
    }

    TGIFBitReader FBits;
    const int32_t FMinCodeSize;
    const int32_t FClearCode;
    const int32_t FEndCode;
    int32_t FCodeSize = 0;
    int32_t FGrowthLimit = 0;
    int32_t FNextCode = 0;
    int32_t FPrevious = 0;
    int32_t FFirstChar = 0;
    bool FFirstCode = true;
    int32_t FStackTop = 0;
    uint16_t FPrefix[kTableSize] = {};
    uint16_t FSuffix[kTableSize] = {};
    uint16_t FStack[kStackSize];
};

} // namespace

size_t DecodeLZW(TGIFReader& AReader, int32_t AMinCodeSize, uint8_t* AOut, size_t ACount)
{
    // The decoder's tables take about 32 KB, so it is created on the heap rather than the stack.
    auto decoder = std::make_unique<TLZWDecoder>(AReader, AMinCodeSize);
    return decoder->Decode(AOut, ACount);
}

} // namespace qb
