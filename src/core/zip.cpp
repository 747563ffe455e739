/*
 * Compresses and decompresses byte buffers with zlib through a replaceable implementation. THtZIP
 * forwards each call to the implementation held in a function-local static, which starts as
 * TDefZipImplementation and is swapped by RegisterImplementation. Decompression grows its output
 * buffer step by step and throws EZDecompressionError once the output would pass MaxSize.
 */
#include "core/zip.h"

#include <algorithm>
#include <string>

#include <zlib.h>

#include "core/exception.h"

namespace qb {

namespace {

std::string ZlibMessage(int code, const char* detail)
{
    std::string message = zError(code);
    if (detail && *detail)
        message += std::string(": ") + detail;
    return message;
}

} // namespace

void TDefZipImplementation::Compress(const TBytes& Src, TBytes& Dest, bool BestSpeed)
{
    // Dest is cleared first, so a thrown error leaves it empty.
    Dest.clear();
    // compressBound is the largest size compress2 can produce, so one call into this buffer is
    // enough; level 1 favours speed, 9 size.
    uLongf size = compressBound(uLong(Src.size()));
    TBytes out(size);
    int rc = compress2(out.data(), &size, Src.data(), uLong(Src.size()), BestSpeed ? 1 : 9);
    if (rc != Z_OK)
        throw EZCompressionError(ZlibMessage(rc, nullptr));
    out.resize(size);
    Dest = std::move(out);
}

void TDefZipImplementation::Decompress(const TBytes& Src, TBytes& Dest, size_t MaxSize)
{
    Dest.clear();
    if (Src.empty())
        throw EZDecompressionError(ZlibMessage(Z_BUF_ERROR, "empty input"));

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw EZDecompressionError(ZlibMessage(Z_MEM_ERROR, nullptr));
    zs.next_in = const_cast<Bytef*>(Src.data());
    zs.avail_in = uInt(Src.size());

    // Start near a typical ratio and double; never beyond MaxSize (+1 to see overflow).
    TBytes out(std::min<size_t>(std::max<size_t>(Src.size() * 4, 1024), MaxSize + 1));
    size_t produced = 0;
    int rc;
    for (;;) {
        zs.next_out = out.data() + produced;
        zs.avail_out = uInt(out.size() - produced);
        rc = inflate(&zs, Z_NO_FLUSH);
        // Output is counted from what is left of the buffer, so the count stays right across the
        // resizes below.
        produced = out.size() - zs.avail_out;
        if (rc == Z_STREAM_END)
            break;
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            break;
        if (produced > MaxSize) {
            inflateEnd(&zs);
            throw EZDecompressionError("Decompressed data exceeds the limit of " + std::to_string(MaxSize) + " bytes");
        }
        // A full buffer doubles up to MaxSize + 1: a 100-byte input starts at 1024 bytes, then
        // 2048, 4096 and so on; once MaxSize + 1 bytes fill, the check above throws.
        if (zs.avail_out == 0) {
            out.resize(std::min(out.size() * 2, MaxSize + 1));
            continue;
        }
        // Output space is left and the input is used up: the stream is cut short.
        rc = Z_BUF_ERROR;
        break;
    }
    // The message is copied before inflateEnd releases the stream's state.
    std::string detail = zs.msg ? zs.msg : (rc == Z_BUF_ERROR ? "incomplete stream" : "");
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw EZDecompressionError(ZlibMessage(rc, detail.c_str()));
    // The stream can end exactly as it fills MaxSize + 1 bytes, which the loop's check never
    // reaches.
    if (produced > MaxSize)
        throw EZDecompressionError("Decompressed data exceeds the limit of " + std::to_string(MaxSize) + " bytes");
    out.resize(produced);
    Dest = std::move(out);
}

std::unique_ptr<IHtZipImplementation>& THtZIP::FZip()
{
    // Built on first use, so the default is in place before any caller needs it.
    static std::unique_ptr<IHtZipImplementation> zip = std::make_unique<TDefZipImplementation>();
    return zip;
}

void THtZIP::RegisterImplementation(std::unique_ptr<IHtZipImplementation> AImplementation)
{
    // The previous implementation is destroyed here.
    FZip() = std::move(AImplementation);
}

void THtZIP::Compress(const TBytes& Src, TBytes& Dest, bool BestSpeed)
{
    FZip()->Compress(Src, Dest, BestSpeed);
}

void THtZIP::Decompress(const TBytes& Src, TBytes& Dest, size_t MaxSize)
{
    FZip()->Decompress(Src, Dest, MaxSize);
}

} // namespace qb
