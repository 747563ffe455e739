/*
 * Exercises THtZIP, the static front end for byte compression. It covers zlib round trips at both
 * speed settings, errors on bad or oversized input that leave the destination empty, and swapping
 * the implementation through RegisterImplementation. That registration is process-wide state, so
 * the last test puts TDefZipImplementation back before it returns.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/exception.h"
#include "core/zip.h"

using namespace qb;

namespace {

TBytes BytesOf(const std::string& s)
{
    return TBytes(s.begin(), s.end());
}

// i * 7919 % 1000 visits each number from 0 to 999 once per 1000 lines, because 7919 and 1000
// share no factor (i=1 gives 919, i=2 gives 838). The 2000 lines therefore repeat heavily and pack
// below a quarter of their size.
TBytes SampleData()
{
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "<p class=\"desc\">item " + std::to_string(i * 7919 % 1000) + "</p>\n";
    return BytesOf(text);
}

TEST(ZipTest, RoundTripsAtBothLevels)
{
    TBytes data = SampleData();
    for (bool bestSpeed : {true, false}) {
        TBytes packed, unpacked;
        THtZIP::Compress(data, packed, bestSpeed);
        ASSERT_GE(packed.size(), 2u);
        // A zlib stream: deflate with a 32 KiB window, level marked in the header.
        EXPECT_EQ(packed[0], 0x78);
        // The second header byte carries the level flags, so it tells the fast stream from the
        // best-compression stream.
        EXPECT_EQ(packed[1], bestSpeed ? 0x01 : 0xDA);
        EXPECT_LT(packed.size(), data.size() / 4);
        THtZIP::Decompress(packed, unpacked);
        EXPECT_EQ(unpacked, data);
    }
    // Even an empty input yields a stream that Decompress accepts, and it unpacks back to no
    // bytes.
    TBytes packedEmpty, unpackedEmpty;
    THtZIP::Compress(TBytes(), packedEmpty, true);
    THtZIP::Decompress(packedEmpty, unpackedEmpty);
    EXPECT_TRUE(unpackedEmpty.empty());
}

TEST(ZipTest, BadInputRaisesAndLeavesDestEmpty)
{
    TBytes packed;
    THtZIP::Compress(SampleData(), packed, false);
    // Three failure shapes: no bytes at all, a valid header whose data is cut off halfway, and
    // text that is no zlib stream.
    TBytes truncated(packed.begin(), packed.begin() + long(packed.size() / 2));
    TBytes garbage = BytesOf("this is not a zlib stream");

    for (const TBytes& input : {TBytes(), truncated, garbage}) {
        // Dest starts non-empty, so the check below proves that a failed Decompress clears it
        // rather than leaving stale bytes.
        TBytes dest = BytesOf("stale");
        EXPECT_THROW(THtZIP::Decompress(input, dest), EZDecompressionError);
        EXPECT_TRUE(dest.empty());
    }
}

TEST(ZipTest, DecompressionStopsAtTheOutputLimit)
{
    // 1 MiB of zeros packs below 2000 bytes, which makes it cheap to test an output cap far above
    // the input size.
    TBytes zeros(1 << 20, 0);
    TBytes packed;
    THtZIP::Compress(zeros, packed, false);
    EXPECT_LT(packed.size(), 2000u); // a thousandfold expansion

    TBytes dest;
    try {
        // The third argument caps the output at 65536 bytes, which the 1048576-byte stream
        // exceeds, and the error text must name that limit.
        THtZIP::Decompress(packed, dest, 64 * 1024);
        FAIL() << "no error";
    } catch (const EZDecompressionError& e) {
        EXPECT_NE(std::string(e.what()).find("limit of 65536 bytes"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(dest.empty());

    // Exactly at the limit is fine.
    THtZIP::Decompress(packed, dest, zeros.size());
    EXPECT_EQ(dest.size(), zeros.size());
}

// Reverses the bytes in both directions. No zlib call could produce that output, so the test can
// see which implementation served each call.
class ReversingZip : public IHtZipImplementation {
public:
    void Compress(const TBytes& Src, TBytes& Dest, bool) override { Dest.assign(Src.rbegin(), Src.rend()); }
    void Decompress(const TBytes& Src, TBytes& Dest, size_t) override { Dest.assign(Src.rbegin(), Src.rend()); }
};

TEST(ZipTest, RegisteredImplementationServesBothCalls)
{
    THtZIP::RegisterImplementation(std::make_unique<ReversingZip>());
    TBytes out;
    THtZIP::Compress(BytesOf("abc"), out, true);
    EXPECT_EQ(out, BytesOf("cba"));
    THtZIP::Decompress(BytesOf("xyz"), out);
    EXPECT_EQ(out, BytesOf("zyx"));
    // Restores the default so later tests in the process get zlib output again, and the 0x78 first
    // byte confirms the swap back.
    THtZIP::RegisterImplementation(std::make_unique<TDefZipImplementation>());
    THtZIP::Compress(BytesOf("abc"), out, true);
    EXPECT_EQ(out[0], 0x78);
}

} // namespace
