// Images of the Qt backend: the formats Qt decodes, sizes refused from the
// header, GIFs through the project's decoder with their animation, data
// decoded on a loading thread, SVG kept as bytes.

#include <QBuffer>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

#include "core/crc32.h"
#include "graphics/gif_image.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "graphics/qt/qt_image.h"
#include "graphics/qt/qt_image_decoder.h"
#include "qt_test_support.h"

using namespace qb;
using namespace qb::test;

namespace {

TBytes Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return TBytes(bytes.begin(), bytes.end());
}

// 16 x 8: red on the left, blue on the right.
QImage TwoHalves()
{
    QImage image(16, 8, QImage::Format_ARGB32);
    image.fill(0xFFFF0000);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            image.setPixel(x, y, 0xFF0000FF);
    return image;
}

std::unique_ptr<THtImageQt> Loaded(const TBytes& data, bool thread = false)
{
    auto image = std::make_unique<THtImageQt>();
    // Passing true takes the loading-thread path, where results stay hidden until the main thread
    // calls Loaded(), as the threading test below shows.
    image->OnLoaded(data, thread);
    return image;
}

struct TFormatCase {
    const char* Name;
    const char* QtFormat;
    THtImageFormat Format;
    // Largest per-channel difference allowed when the pixels are read back; a lossy format needs
    // more than zero.
    int Tolerance;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const TFormatCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ImageFormats : public testing::TestWithParam<TFormatCase> {};

TEST_P(ImageFormats, DecodeWithTheirSizeAndPixels)
{
    const TFormatCase& c = GetParam();
    TBytes data = Encoded(TwoHalves(), c.QtFormat);
    std::unique_ptr<THtImageQt> image = Loaded(data);
    ASSERT_TRUE(image->Loaded()) << ToUTF8(image->LoadError());
    EXPECT_EQ(image->Format, c.Format);
    EXPECT_EQ(image->Width(), 16);
    EXPECT_EQ(image->Height(), 8);
    // Data() gives back the bytes exactly as they were loaded, not a re-encoding.
    EXPECT_EQ(image->Data(), data);
    EXPECT_FALSE(image->Animated);
    const QImage* picture = image->Picture();
    ASSERT_TRUE(picture);
    // The sample points sit well away from the seam at column 8, where lossy compression mixes the
    // two colours.
    EXPECT_TRUE(Near(picture->pixel(2, 4), 0xFFFF0000, c.Tolerance)) << PixelText(*picture, 2, 4);
    EXPECT_TRUE(Near(picture->pixel(13, 4), 0xFF0000FF, c.Tolerance)) << PixelText(*picture, 13, 4);
}

INSTANTIATE_TEST_SUITE_P(QtImages, ImageFormats,
    testing::Values(TFormatCase{"PNG", "PNG", hifPNG, 0}, TFormatCase{"JPEG", "JPEG", hifJPEG, 40},
        TFormatCase{"BMP", "BMP", hifBitmap, 0}, TFormatCase{"ICO", "ICO", hifIcon, 0}),
    [](const testing::TestParamInfo<TFormatCase>& info) { return std::string(info.param.Name); });

void PutBigEndian32(TBytes& data, size_t at, uint32_t v)
{
    // Writes v most significant byte first into data[at] to data[at + 3]; 60000 is 0x0000EA60 and
    // becomes 00 00 EA 60.
    for (int k = 0; k < 4; ++k)
        data[at + k] = uint8_t(v >> (24 - 8 * k));
}

// A real PNG whose header claims 60,000 x 60,000 pixels (with its checksum mended).
TBytes HugePng()
{
    TBytes data = Encoded(TwoHalves(), "PNG");
    // In a PNG the 8-byte signature is followed by the IHDR chunk: its length at 8, its type at
    // 12, the width at 16 and the height at 20.
    PutBigEndian32(data, 16, 60000);
    PutBigEndian32(data, 20, 60000);
    UString ihdr;
    // The chunk CRC covers the type and the 13 data bytes, offsets 12 to 28, and is stored at 29;
    // each byte becomes one char16_t of the string given to StringCRC32.
    for (size_t k = 12; k < 29; ++k)
        ihdr += char16_t(data[k]);
    PutBigEndian32(data, 29, ~StringCRC32(ihdr)); // without its final inversion
    return data;
}

// A real JPEG whose frame header claims 60,000 x 60,000 pixels.
TBytes HugeJpeg()
{
    TBytes data = Encoded(TwoHalves(), "JPEG");
    // Walks the segments after the two-byte start marker: each is a marker pair and then a
    // big-endian length that counts itself, so the next marker lies 2 + length further on. k + 9 <
    // size keeps k + 8 in range.
    for (size_t k = 2; k + 9 < data.size(); k += 2 + (size_t(data[k + 2]) << 8 | data[k + 3])) {
        // 0xC0 and 0xC2 are the baseline and progressive frame headers; after the marker, the
        // length and one precision byte come the height at k + 5 and the width at k + 7, both
        // big-endian.
        if (data[k + 1] == 0xC0 || data[k + 1] == 0xC2) {
            data[k + 5] = data[k + 7] = 60000 >> 8;
            data[k + 6] = data[k + 8] = 60000 & 0xFF;
            break;
        }
    }
    return data;
}

struct TOversizedCase {
    const char* Name;
    // Builds the bytes on demand, so each case starts from a fresh encode.
    TBytes (*Data)();
};

void PrintTo(const TOversizedCase& c, std::ostream* os)
{
    *os << c.Name;
}

class OversizedImages : public testing::TestWithParam<TOversizedCase> {};

TEST_P(OversizedImages, AreRefusedFromTheirHeader)
{
    TBytes data = GetParam().Data();
    // The free decoder refuses by throwing EHtImage; THtImageQt instead keeps the message in
    // LoadError and stays empty, with no size and no picture.
    try {
        DecodeImage(data);
        FAIL() << "decoded";
    } catch (const EHtImage& e) {
        EXPECT_EQ(std::string(e.what()), "Image is too large: 60000 x 60000 pixels (at most 16384 x 16384 and "
                                         "67108864 pixels)");
    }
    std::unique_ptr<THtImageQt> image = Loaded(data);
    EXPECT_FALSE(image->Loaded());
    EXPECT_EQ(image->Width(), 0);
    EXPECT_NE(ToUTF8(image->LoadError()).find("too large"), std::string::npos);
    EXPECT_EQ(image->Picture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(QtImages, OversizedImages,
    testing::Values(TOversizedCase{"PNG", &HugePng}, TOversizedCase{"JPEG", &HugeJpeg}),
    [](const testing::TestParamInfo<TOversizedCase>& info) { return std::string(info.param.Name); });

TEST(QtImages, DamagedDataIsNotLoaded)
{
    TBytes png = Encoded(TwoHalves(), "PNG");
    png.resize(40); // the header and no pixels
    // Three damaged inputs: a PNG cut to 40 bytes, a GIF signature with one byte after it, and 100
    // repeated bytes of no known format; each keeps its bytes and reports an error.
    for (const TBytes& data : {png, TBytes{'G', 'I', 'F', '8', '9', 'a', 1}, TBytes(100, 0x55)}) {
        std::unique_ptr<THtImageQt> image = Loaded(data);
        EXPECT_FALSE(image->Loaded());
        EXPECT_FALSE(image->LoadError().empty());
        EXPECT_EQ(image->Data(), data);
    }
    // Empty data is not loaded either, but unlike damaged data it leaves no error message.
    std::unique_ptr<THtImageQt> empty = Loaded(TBytes());
    EXPECT_FALSE(empty->Loaded());
    EXPECT_TRUE(empty->LoadError().empty());
}

TEST(QtImages, SvgIsKeptAsBytes)
{
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>";
    TBytes data(svg.begin(), svg.end());
    std::unique_ptr<THtImageQt> image = Loaded(data);
    // SVG is recognised and counts as loaded, but nothing is rasterised: Picture() stays null and
    // only the bytes are kept.
    EXPECT_TRUE(image->Loaded());
    EXPECT_EQ(image->Format, hifSVG);
    EXPECT_EQ(image->Data(), data);
    EXPECT_EQ(image->Picture(), nullptr);
}

TBytes TestGif(const std::string& name)
{
    // A missing file reads as empty, which the expectation turns into a failure naming the file.
    std::string data = ReadSystemFile(std::string(QB_TEST_DATA_DIR) + "/graphics/" + name);
    EXPECT_FALSE(data.empty()) << name;
    return TBytes(data.begin(), data.end());
}

QImage ComposedFrame(const TBytes& data, int frame)
{
    // Reference picture: the project's GIF decoder moved to the frame and composed by
    // GifFrameImage, which the Qt image's picture must equal exactly.
    THtGifImage gif;
    gif.LoadFromBytes(data);
    gif.SetFrameIndex(frame);
    return GifFrameImage(gif);
}

TEST(QtImages, GifsAnimateByTheirDelays)
{
    TBytes data = TestGif("animation.gif");
    std::unique_ptr<THtImageQt> image = Loaded(data);
    ASSERT_TRUE(image->Loaded()) << ToUTF8(image->LoadError());
    EXPECT_EQ(image->Format, hifGIF);
    EXPECT_EQ(image->Width(), 40);
    EXPECT_EQ(image->Height(), 30);
    EXPECT_TRUE(image->Animated);
    // A delay of 0 counts as 100 ms, as the decoder reads it.
    EXPECT_EQ(image->TotalTime, 100 + 100 + 250 + 70 + 500);
    EXPECT_EQ(*image->Picture(), ComposedFrame(data, 0));

    // The elapsed times add up: 50 reaches no delay, and 50 more reaches 100, the end of frame 0.
    EXPECT_FALSE(image->NextFrame(50));
    EXPECT_TRUE(image->NextFrame(50)); // 100 ms: frame 1
    EXPECT_EQ(image->CurrentFrame(), 0); // copied when next drawn
    EXPECT_EQ(*image->Picture(), ComposedFrame(data, 1));
    EXPECT_EQ(image->CurrentFrame(), 1);
    // Frame 1 lasts 100: 199 changes nothing, 200 moves to frame 2. Frame 2 lasts 250: 440 is
    // short and 450 moves to frame 3, then 520 to frame 4, and 1020 ends the loop.
    EXPECT_FALSE(image->NextFrame(99));
    EXPECT_TRUE(image->NextFrame(1));
    EXPECT_FALSE(image->NextFrame(240));
    EXPECT_TRUE(image->NextFrame(10));
    EXPECT_TRUE(image->NextFrame(70));
    EXPECT_TRUE(image->NextFrame(500)); // back to the first frame for the next loop
    // Drawing copies in the pending frame, after which CurrentFrame reports 0 again.
    image->Picture();
    EXPECT_EQ(image->CurrentFrame(), 0);
}

TEST(QtImages, AGifWithoutLoopingPlaysOnceAndStaysOnItsLastFrame)
{
    TBytes data = TestGif("restore.gif");
    std::unique_ptr<THtImageQt> image = Loaded(data);
    ASSERT_TRUE(image->Animated);
    // The first two 100 ms steps each change the frame; later steps, however long, change nothing,
    // and the picture stays on frame 2.
    EXPECT_TRUE(image->NextFrame(100));
    EXPECT_TRUE(image->NextFrame(100));
    EXPECT_FALSE(image->NextFrame(100));
    EXPECT_FALSE(image->NextFrame(1000));
    EXPECT_EQ(*image->Picture(), ComposedFrame(data, 2));
}

TEST(QtImages, ALoadingThreadDecodesAndTheMainThreadTakesOver)
{
    TBytes data = Encoded(TwoHalves(), "PNG");
    auto image = std::make_unique<THtImageQt>();
    // OnLoaded runs wholly on the other thread; join makes its writes visible before the checks.
    std::thread loader([&] { image->OnLoaded(data, true); });
    loader.join();
    // Nothing is visible before the main thread asks.
    EXPECT_EQ(image->Width(), 0);
    EXPECT_EQ(image->Format, hifUnknown);
    // Loaded() called here takes over what the loading thread decoded, and only then are the size
    // and format published.
    EXPECT_TRUE(image->Loaded());
    EXPECT_EQ(image->Width(), 16);
    EXPECT_EQ(image->Format, hifPNG);
    ASSERT_TRUE(image->Picture());
}

TEST(QtImages, TheAnimationThreadStepsWhileTheMainThreadDraws)
{
    TBytes data = TestGif("animation.gif");
    std::unique_ptr<THtImageQt> image = Loaded(data);
    ASSERT_TRUE(image->Animated);
    std::atomic<int> changes{0};
    // Steps the animation 10 ms at a time, 400 times, while this thread keeps asking for pictures,
    // so frame changes and frame copies interleave.
    std::thread ticker([&] {
        for (int k = 0; k < 400; ++k)
            changes += image->NextFrame(10) ? 1 : 0;
    });
    for (int k = 0; k < 200; ++k)
        ASSERT_TRUE(image->Picture());
    ticker.join();
    // 4000 ms of a 1020 ms loop played three times at most (its loop count).
    EXPECT_GE(changes.load(), 10);
    image->Picture();
    EXPECT_GE(image->CurrentFrame(), 0);
}

TEST(QtImages, TheKindMakesQtImagesFromBytes)
{
    TBytes data = Encoded(TwoHalves(), "BMP");
    // Creating from bytes through the Qt kind gives a THtImageQt that is already loaded and tied
    // back to the same kind.
    std::unique_ptr<THtImage> image = QtCanvasKind().CreateImage(data);
    EXPECT_TRUE(dynamic_cast<THtImageQt*>(image.get()));
    EXPECT_EQ(image->CanvasKind(), &QtCanvasKind());
    EXPECT_TRUE(image->Loaded());
    EXPECT_EQ(image->Height(), 8);
}

} // namespace
