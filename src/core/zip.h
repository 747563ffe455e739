#pragma once

// One-shot compression of byte arrays in the zlib format, through a
// process-wide, replaceable implementation.

#include <cstddef>
#include <memory>

#include "core/bytes.h"

namespace qb {

class IHtZipImplementation {
public:
    virtual ~IHtZipImplementation() = default;
    // Level 1 when BestSpeed, else level 9.
    virtual void Compress(const TBytes& Src, TBytes& Dest, bool BestSpeed) = 0;
    // Inflates a zlib stream; an output of more than MaxSize bytes is an error.
    virtual void Decompress(const TBytes& Src, TBytes& Dest, size_t MaxSize) = 0;
};

// The implementation over zlib, in use unless another one is registered.
class TDefZipImplementation : public IHtZipImplementation {
public:
    void Compress(const TBytes& Src, TBytes& Dest, bool BestSpeed) override;
    void Decompress(const TBytes& Src, TBytes& Dest, size_t MaxSize) override;
};

class THtZIP {
public:
    // Inflated data larger than this is refused: compressed input comes from
    // outside, and a small stream can claim gigabytes.
    static constexpr size_t kMaxDecompressedSize = size_t(256) << 20;

    static void RegisterImplementation(std::unique_ptr<IHtZipImplementation> AImplementation);
    // Errors raise EZCompressionError / EZDecompressionError and leave Dest empty.
    static void Compress(const TBytes& Src, TBytes& Dest, bool BestSpeed);
    static void Decompress(const TBytes& Src, TBytes& Dest, size_t MaxSize = kMaxDecompressedSize);

private:
    static std::unique_ptr<IHtZipImplementation>& FZip();
};

} // namespace qb
