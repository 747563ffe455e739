// Loading GIF streams: signatures, frames without images, sizes, limits,
// broken and truncated data, and the errors they raise.

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "gif_test_support.h"
#include "graphics/gif_image.h"

using namespace qb;
using namespace qb::test;

namespace {

// Offset of the minimum code size byte in still87a.gif: header, screen,
// a 4-entry table and one image descriptor.
constexpr size_t kStillCodeSizeOffset = 13 + 12 + 10;

// Runs one load with the given limits on a fresh image and returns the message of the EHtException
// it raises, or an empty string when the load succeeds; exceptions of other types pass through and
// fail the calling test.
std::string LoadError(const TBytes& data, const THtGifLimits& limits = {})
{
    THtGifImage image;
    image.SetLimits(limits);
    try {
        image.LoadFromBytes(data);
    } catch (const EHtException& e) {
        return e.what();
    }
    return "";
}

// Four junk bytes ahead of the signature and a lower-case signature must each still yield one
// frame whose pixel indices equal those of the unmodified file.
TEST(GifLoadingTest, SignatureAfterPrefixAndInLowerCase)
{
    TBytes plain = ReadGifFile("still87a.gif");
    THtGifImage reference;
    reference.LoadFromBytes(plain);
    TBytes prefixed = {'x', 'y', 'z', 'w'};
    prefixed.insert(prefixed.end(), plain.begin(), plain.end());
    TBytes lower = plain;
    lower[0] = 'g', lower[1] = 'i', lower[2] = 'f';
    for (const TBytes& data : {prefixed, lower}) {
        THtGifImage image;
        image.LoadFromBytes(data);
        ASSERT_EQ(image.Frames().Count(), 1);
        EXPECT_EQ(image.Frames()[0]->Data(), reference.Frames()[0]->Data());
    }
    // Only the second signature byte changes, so the refusal comes from the signature check and
    // not from the stream's length.
    TBytes wrong = plain;
    wrong[1] = 'X';
    EXPECT_EQ(LoadError(wrong), "Bad GIF signature");
}

TEST(GifLoadingTest, TrailingCommentBecomesAnEmptyFrame)
{
    THtGifImage image;
    image.LoadFromBytes(ReadGifFile("trailing_comment.gif"));
    ASSERT_EQ(image.Frames().Count(), 2);
    THtGIFFrame* last = image.Frames()[1];
    EXPECT_TRUE(last->Empty());
    ASSERT_EQ(last->Extensions().Count(), 1);
    auto* comment = dynamic_cast<TGIFCommentExtension*>(last->Extensions().Extension(0));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->Text(), u"made by hand");
    // An image-less frame carries its comment extension but has no bitmap to give.
    EXPECT_EQ(last->Bitmap(), nullptr);
    // The empty frame is skipped when composing.
    image.SetFrameIndex(1);
    // Selecting the empty last frame is still recorded as the current index rather than clamped
    // back to frame 0.
    EXPECT_EQ(image.FrameIndex(), 1);
}

TEST(GifLoadingTest, FrameSizesAndTheLogicalScreen)
{
    THtGifImage zero;
    zero.LoadFromBytes(ReadGifFile("zero_size.gif"));
    // The zero-sized frame descriptor takes the full 6x4 logical screen as its bounds.
    EXPECT_EQ(zero.Frames()[0]->BoundsRect(), (TGifRect{0, 0, 6, 4}));

    THtGifImage grows;
    grows.LoadFromBytes(ReadGifFile("grows.gif"));
    EXPECT_EQ(grows.Width(), 12);
    EXPECT_EQ(grows.Height(), 12);
    // Composing frame 1 gives a bitmap of the 12x12 logical screen, and its corner pixel comes
    // from that frame.
    grows.SetFrameIndex(1);
    EXPECT_EQ(grows.Bitmap()->Width(), 12);
    EXPECT_EQ(grows.Bitmap()->Height(), 12);
    EXPECT_EQ(grows.Bitmap()->GetPixel(11, 11), 0xFF0000FFu); // red from frame 1
}

TEST(GifLoadingTest, WithoutAnyColourTableTheBitmapCannotBeBuilt)
{
    THtGifImage image;
    // Loading succeeds without any colour table; the error is raised only when the frame's bitmap
    // is first requested.
    image.LoadFromBytes(ReadGifFile("no_colors.gif"));
    ASSERT_EQ(image.Frames().Count(), 1);
    try {
        image.Frames()[0]->Bitmap();
        FAIL() << "no error";
    } catch (const EHtGIFException& e) {
        EXPECT_STREQ(e.what(), "No global or local color table defined");
    }
}

TEST(GifLoadingTest, MinimumCodeSizesFromTwelveAreRefusedAlike)
{
    // The same buffer is reused: each pass overwrites only the code size byte at 13 + 12 + 10 =
    // 35. With a size of 12 the clear code would be 1 << 12 = 4096, so 12 and every larger value
    // are refused with the same message.
    TBytes data = ReadGifFile("still87a.gif");
    for (uint8_t size : {12, 13, 255}) {
        data[kStillCodeSizeOffset] = size;
        THtGifImage image;
        try {
            image.LoadFromBytes(data);
            FAIL() << "no error for " << int(size);
        } catch (const EAssertionFailed& e) {
            EXPECT_STREQ(e.what(), "LZW ClearCode too large") << int(size);
        }
    }
}

// A 1x1 GIF with a two-colour global table: Blocks graphic control
// extensions ahead of the first image, then Frames images of one pixel.
TBytes ManyPartsGif(int32_t Blocks, int32_t Frames)
{
    // Header "GIF89a", screen 1x1, flags 0x80 (global table, size field 0 so 2 entries),
    // background 0, aspect 0, then the colours 0,0,0 and 255,255,255.
    TBytes d = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    // Each block is 8 bytes: introducer 0x21, label 0xF9, length 4, four zero bytes and the
    // terminator.
    for (int32_t i = 0; i < Blocks; ++i)
        d.insert(d.end(), {0x21, 0xF9, 0x04, 0, 0, 0, 0, 0});
    // Codes packed least significant bit first: 4 | 0 << 3 | 5 << 6 = 0x144, stored as the
    // sub-block bytes 0x44, 0x01 after a minimum code size of 2.
    for (int32_t i = 0; i < Frames; ++i) {
        // Descriptor, then codes of 3 bits: clear (4), pixel 0, end (5).
        d.insert(d.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0});
    }
    // The trailer byte 0x3B ends the stream.
    d.push_back(0x3B);
    return d;
}

TEST(GifLoadingTest, ManyBlocksAndFramesLoadInLinearTime)
{
    // Each part once searched the list it joined: minutes for files like these.
    THtGifImage blocks;
    blocks.LoadFromBytes(ManyPartsGif(200000, 1));
    ASSERT_EQ(blocks.Frames().Count(), 1);
    // All 200000 control extensions gather on the one frame that follows them.
    EXPECT_EQ(blocks.Frames()[0]->Extensions().Count(), 200000);

    THtGifImage frames;
    frames.LoadFromBytes(ManyPartsGif(0, 60000));
    EXPECT_EQ(frames.Frames().Count(), 60000);
    // Composing the last frame goes through every frame before it, and the 1x1 result holds one
    // pixel.
    frames.SetFrameIndex(59999);
    EXPECT_EQ(frames.Bitmap()->ToArgbPixels().Pixels.size(), 1u);
}

TEST(GifLoadingTest, FramesPastTheLimitAreRefused)
{
    THtGifImage image;
    THtGifLimits limits;
    limits.MaxFrames = 1000;
    image.SetLimits(limits);
    // A frame limit of 1000 admits exactly 1000 frames; the same image then refuses 1001.
    image.LoadFromBytes(ManyPartsGif(0, 1000));
    EXPECT_EQ(image.Frames().Count(), 1000);
    try {
        image.LoadFromBytes(ManyPartsGif(0, 1001));
        FAIL() << "no error";
    } catch (const EHtGIFException& e) {
        EXPECT_STREQ(e.what(), "Image exceeds the frame limit");
    }
}

TEST(GifLoadingTest, LoopCountAndDelays)
{
    struct Case {
        const char* file;
        int32_t loops;
    } cases[] = {{"animation.gif", 4}, {"loop0.gif", 0}, {"loop_animexts.gif", 3}, {"still87a.gif", 1}};
    for (const Case& c : cases) {
        THtGifImage image;
        image.LoadFromBytes(ReadGifFile(c.file));
        EXPECT_EQ(image.LoopCount(), c.loops) << c.file;
    }
    THtGifImage image;
    image.LoadFromBytes(ReadGifFile("animation.gif"));
    EXPECT_EQ(image.Frames()[0]->Delay(), 10);
    EXPECT_EQ(image.Frames()[1]->Delay(), 10); // stored as 0
    EXPECT_EQ(image.Frames()[2]->Delay(), 25);
    THtGifImage still;
    still.LoadFromBytes(ReadGifFile("still87a.gif"));
    // A frame with no graphic control extension still reports the 10 used for a stored delay of 0.
    EXPECT_EQ(still.Frames()[0]->GraphicControlExtension(), nullptr);
    EXPECT_EQ(still.Frames()[0]->Delay(), 10);
}

TEST(GifLoadingTest, LocalTableOfThirtyTwoColoursGivesAPaletteWithSlack)
{
    THtGifImage image;
    image.LoadFromBytes(ReadGifFile("animation.gif"));
    TGifBitmap* bitmap = image.Frames()[2]->Bitmap();
    ASSERT_NE(bitmap, nullptr);
    // The 32-entry local table gives a palette of 63 entries, and slots past the table, such as
    // 40, hold a default-constructed colour.
    EXPECT_EQ(bitmap->Palette().size(), 63u);
    EXPECT_EQ(bitmap->Palette()[40], TGIFColor{});
    EXPECT_TRUE(bitmap->Transparent());
    EXPECT_EQ(bitmap->TransparentIndex(), 0);
}

TEST(GifLoadingTest, PixelDataCutShortKeepsTheFill)
{
    TBytes data = ReadGifFile("transparent.gif");
    THtGifImage whole;
    whole.LoadFromBytes(data);
    const TBytes& full = whole.Frames()[0]->Data();

    // Half the file plus 20 bytes keeps the frame's descriptor but cuts its pixel data partway.
    data.resize(data.size() / 2 + 20);
    THtGifImage cut;
    cut.LoadFromBytes(data);
    ASSERT_EQ(cut.Frames().Count(), 1);
    const TBytes& partial = cut.Frames()[0]->Data();
    ASSERT_EQ(partial.size(), full.size());
    // Counts the leading indices that match the whole decode; some but not all must match.
    size_t decoded = 0;
    while (decoded < full.size() && partial[decoded] == full[decoded])
        ++decoded;
    EXPECT_GT(decoded, 0u);
    EXPECT_LT(decoded, full.size());
    for (size_t i = decoded; i < partial.size(); ++i)
        ASSERT_EQ(partial[i], 3) << "pixel " << i << " should keep the transparent index";
}

TEST(GifLoadingTest, EveryTruncationLoadsOrFailsCleanly)
{
    for (const char* name : {"animation.gif", "interlaced13.gif", "loop0.gif"}) {
        TBytes data = ReadGifFile(name);
        THtGifImage whole;
        whole.LoadFromBytes(data);
        size_t loaded = 0, failed = 0;
        // Every prefix length from 0 up to one byte short of the file is tried.
        for (size_t length = 0; length < data.size(); ++length) {
            TBytes cut(data.begin(), data.begin() + ptrdiff_t(length));
            THtGifImage image;
            try {
                // Any exception other than EHtGIFException escapes the loop and fails the test.
                image.LoadFromBytes(cut);
            } catch (const EHtGIFException& e) {
                // A stream cut before its first frame is refused with a reason.
                EXPECT_STRNE(e.what(), "") << name << " cut at " << length;
                ++failed;
                continue;
            }
            // What was read is a prefix of the whole: no more frames, the
            // same screen, and every frame composes onto it.
            ++loaded;
            ASSERT_LE(image.Frames().Count(), whole.Frames().Count()) << name << " cut at " << length;
            EXPECT_EQ(image.Width(), whole.Width()) << name << " cut at " << length;
            for (int32_t k = 0; k < image.Frames().Count(); ++k) {
                image.SetFrameIndex(k);
                // Bitmap() can be null for a frame, so sizes are checked only when it exists.
                if (TGifBitmap* bitmap = image.Bitmap()) {
                    EXPECT_EQ(bitmap->Width(), image.Width()) << name << " cut at " << length;
                    EXPECT_EQ(bitmap->Height(), image.Height()) << name << " cut at " << length;
                }
            }
        }
        // Both outcomes must occur for each file: some prefixes fail and some load.
        EXPECT_GT(failed, 0u) << name;
        EXPECT_GT(loaded, 0u) << name;
    }
}

TEST(GifLoadingTest, SizeLimitsApplyBeforeAllocation)
{
    TBytes wide = ReadGifFile("wide.gif");
    THtGifLimits narrow;
    narrow.MaxWidth = 2000;
    EXPECT_EQ(LoadError(wide, narrow), "Image exceeds the size limit");
    THtGifLimits few;
    few.MaxPixels = 5000;
    EXPECT_EQ(LoadError(wide, few), "Image exceeds the size limit");
    THtGifLimits total;
    total.MaxTotalPixels = 5999;
    EXPECT_EQ(LoadError(wide, total), "Image exceeds the size limit");
    // With default limits the same file loads.
    EXPECT_EQ(LoadError(wide), "");

    // A tiny file that claims the largest screen and a frame of zero size,
    // which would take the screen's size.
    TBytes huge = ReadGifFile("zero_size.gif");
    // Bytes 6 to 9 are the screen width and height, little-endian; 0xFFFF each gives 65535 x
    // 65535, about 4.29 billion pixels, which the zero-sized frame would take.
    huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;
    EXPECT_EQ(LoadError(huge), "Image exceeds the size limit");

    THtGifLimits oneFrame;
    oneFrame.MaxFrames = 1;
    // loop0.gif holds more than one frame, so a limit of one refuses it.
    EXPECT_EQ(LoadError(ReadGifFile("loop0.gif"), oneFrame), "Image exceeds the frame limit");
}

// Hand-made streams for the errors of broken data.
TBytes WithBody(std::initializer_list<uint8_t> body)
{
    // Header with a 2x2 screen and a two-colour global table; the body follows, then the ';'
    // trailer.
    TBytes data = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    data.insert(data.end(), body);
    data.push_back(';');
    return data;
}

// LZW codes packed least significant bit first.
TBytes PackCodes(std::initializer_list<std::pair<int, int>> codes)
{
    // Codes are shifted in above the bits already held, whole bytes leave low byte first, and
    // remaining bits flush as a last partial byte; {4,3},{0,3},{5,3} gives 0x44, 0x01.
    TBytes out;
    uint32_t acc = 0;
    int bits = 0;
    for (auto [code, size] : codes) {
        acc |= uint32_t(code) << bits;
        bits += size;
        while (bits >= 8) {
            out.push_back(uint8_t(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits)
        out.push_back(uint8_t(acc));
    return out;
}

TEST(GifLoadingTest, BrokenDataRaisesItsMessage)
{
    // Clear, 0, then codes that make entry 7 its own prefix.
    TBytes circular = PackCodes({{4, 3}, {0, 3}, {7, 3}, {7, 3}, {7, 4}});
    // A 4x4 image descriptor with minimum code size 2, whose one sub-block length is the packed
    // code count; five codes of 3,3,3,3,4 bits fill 16 bits, two bytes.
    TBytes circularImage = WithBody({',', 0, 0, 0, 0, 4, 0, 4, 0, 0, 2, uint8_t(circular.size())});
    // end() - 1 is just before the ';' trailer, so the code bytes and then the block terminator
    // land inside the body.
    circularImage.insert(circularImage.end() - 1, circular.begin(), circular.end());
    circularImage.insert(circularImage.end() - 1, 0);

    struct Case {
        const char* what;
        TBytes data;
        const char* message;
    } cases[] = {
        {"unknown label", WithBody({'!', 0x02, 0}), "Unknown extension type"},
        {"short application block", WithBody({'!', 0xFF, 5, 1, 2, 3, 4, 5, 0}),
            "Unsupported Application Extension block size"},
        {"loop block too short", WithBody({'!', 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 2, 1, 0, 0}),
            "Invalid GIF data"},
        {"truncated descriptor", WithBody({',', 0, 0, 0}), "Premature end of data"},
        {"truncated header", TBytes{'G', 'I', 'F', '8', '9', 'a', 1}, "Premature end of data"},
        {"truncated comment", TBytes{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, '!', 0xFE, 9, 'a'},
            "Premature end of data"},
        {"circular LZW entry", circularImage, "Circular decoder table entry"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadError(c.data), c.message) << c.what;
}

TEST(GifLoadingTest, PixelAccessChecksCoordinates)
{
    THtGifImage image;
    image.LoadFromBytes(ReadGifFile("still87a.gif"));
    THtGIFFrame* frame = image.Frames()[0];
    // Indices are stored row after row, 16 per row, so (15, 11) is entry 11 * 16 + 15 = 191.
    EXPECT_EQ(frame->GetPixel(15, 11), frame->Data()[11 * 16 + 15]);
    frame->SetPixel(0, 0, 3);
    EXPECT_EQ(frame->GetScanline(0)[0], 3);
    for (auto [x, y] : {std::pair{16, 0}, {0, 12}, {-1, 0}})
        EXPECT_THROW(frame->GetPixel(x, y), EHtGIFException);
    EXPECT_THROW(frame->GetScanline(12), EHtGIFException);
}

} // namespace

namespace {

// A comment class of the host's own, registered over the built-in one.
class TTaggedComment : public TGIFCommentExtension {
public:
    // The class record that the registry maps label 0xFE to while this class is registered.
    static const TGIFExtensionClass Class;
    using TGIFCommentExtension::TGIFCommentExtension;
    const TGIFExtensionClass& ClassType() const override { return Class; }
};
// Name, comment label 0xFE, and a factory creating a TTaggedComment owned by the given frame.
const TGIFExtensionClass TTaggedComment::Class = {
    "TTaggedComment", 0xFE, [](THtGIFFrame* frame) -> TGIFExtension* { return new TTaggedComment(frame); }, nullptr};

TEST(GifLoadingTest, ExtensionRegistriesAnswerTheLatestRegistration)
{
    TBytes unknownApp = WithBody({'!', 0xFF, 11, 'Q', 'U', 'I', 'L', 'L', 'B', 'R', 'D', '1', '.', '0', 3, 'a', 'b', 'c', 0});
    THtGifImage image;
    image.LoadFromBytes(unknownApp);
    ASSERT_EQ(image.Frames().Count(), 1);
    // Unregistered application identifiers fall back to TGIFUnknownAppExtension, which keeps the
    // 8-byte identifier, 3-byte code and raw sub-blocks.
    auto* app = dynamic_cast<TGIFUnknownAppExtension*>(image.Frames()[0]->Extensions().Extension(0));
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->Identifier(), "QUILLBRD");
    EXPECT_EQ(app->Authentication(), "1.0");
    ASSERT_EQ(app->Blocks().size(), 1u);
    EXPECT_EQ(app->Blocks()[0].Data, (TBytes{'a', 'b', 'c'}));

    // The registries are the process's: what the test adds, it takes back.
    TGIFApplicationExtension::TKey key;
    // The key holds the identifier and authentication code back to back, as one block carries
    // them.
    std::memcpy(key.data(), "QUILLBRD1.0", key.size());
    // Registration in the constructor and removal in the destructor undo the change on every exit
    // from the scope.
    struct TRegistration {
        TGIFApplicationExtension::TKey Key;
        TRegistration(const TGIFApplicationExtension::TKey& key)
            : Key(key)
        {
            TGIFApplicationExtension::RegisterExtension(Key, &TGIFAppExtNSLoop::Class);
            TGIFExtension::RegisterExtension(0xFE, &TTaggedComment::Class);
        }
        ~TRegistration()
        {
            TGIFApplicationExtension::UnregisterExtension(Key, &TGIFAppExtNSLoop::Class);
            TGIFExtension::UnregisterExtension(0xFE, &TTaggedComment::Class);
        }
    };
    TBytes commented = ReadGifFile("trailing_comment.gif");
    {
        TRegistration registration(key);
        image.LoadFromBytes(unknownApp);
        // While registered, the unknown identifier is parsed by the loop extension class.
        EXPECT_NE(dynamic_cast<TGIFAppExtNSLoop*>(image.Frames()[0]->Extensions().Extension(0)), nullptr);
        image.LoadFromBytes(commented);
        EXPECT_NE(dynamic_cast<TTaggedComment*>(image.Frames()[1]->Extensions().Extension(0)), nullptr);
    }
    // Taken back, the classes registered before answer again.
    image.LoadFromBytes(unknownApp);
    EXPECT_NE(dynamic_cast<TGIFUnknownAppExtension*>(image.Frames()[0]->Extensions().Extension(0)), nullptr);
    image.LoadFromBytes(commented);
    TGIFExtension* comment = image.Frames()[1]->Extensions().Extension(0);
    // After unregistering, comments come back as the built-in class and not the tagged one.
    EXPECT_EQ(dynamic_cast<TTaggedComment*>(comment), nullptr);
    EXPECT_NE(dynamic_cast<TGIFCommentExtension*>(comment), nullptr);
}

} // namespace
