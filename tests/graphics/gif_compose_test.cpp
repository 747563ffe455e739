// Composing animations: disposal to the background and to the previous
// picture, and stepping FrameIndex forwards and back.

#include <cstring>

#include <gtest/gtest.h>

#include "gif_test_support.h"
#include "graphics/gif_image.h"

using namespace qb;
using namespace qb::test;

namespace {

constexpr uint32_t kRed = 0xFF0000FF;   // 0xFF000000 | Blue << 16 | Green << 8 | Red
constexpr uint32_t kBlue = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF008000;

std::vector<uint32_t> Pixels(THtGifImage& image)
{
    const TBytes& data = image.Bitmap()->Data();
    std::vector<uint32_t> pixels(data.size() / 4);
    std::memcpy(pixels.data(), data.data(), data.size());
    return pixels;
}

TEST(GifComposeTest, RestoreToPreviousPutsBackWhatWasUnderTheFrame)
{
    THtGifImage image;
    image.LoadFromBytes(ReadGifFile("restore.gif"));
    image.SetFrameIndex(1);
    EXPECT_EQ(image.Bitmap()->GetPixel(3, 3), kBlue);
    image.SetFrameIndex(2);
    // Frame 1 covered (2,2)-(6,6) and is disposed of to what lay below: red.
    for (auto [x, y] : {std::pair{2, 2}, {5, 5}, {3, 4}})
        EXPECT_EQ(image.Bitmap()->GetPixel(x, y), kRed) << x << "," << y;
    EXPECT_EQ(image.Bitmap()->GetPixel(8, 8), kGreen);
    EXPECT_EQ(image.Bitmap()->GetPixel(0, 0), kRed);
}

TEST(GifComposeTest, BackgroundDisposalUsesTheTableColourWithoutAlpha)
{
    THtGifImage image;
    image.LoadFromBytes(ReadGifFile("animation.gif"));
    image.SetFrameIndex(4);
    // Frame 3 (8,6)-(38,27) is disposed of to the background before the
    // opaque frame 4 (25,15)-(37,27): global entry 2, green, top byte 0.
    EXPECT_EQ(image.Bitmap()->GetPixel(9, 7), 0x00008000u);
    EXPECT_EQ(image.Bitmap()->GetPixel(0, 0) >> 24, 0xFFu);

    // A drawing background colour set by the host replaces the table's.
    THtGifImage custom;
    custom.LoadFromBytes(ReadGifFile("animation.gif"));
    custom.SetDrawBackgroundColor(0x80123456);
    custom.SetFrameIndex(4);
    EXPECT_EQ(custom.Bitmap()->GetPixel(9, 7), 0x80123456u);
}

TEST(GifComposeTest, FrameIndexStepsAndStartsOver)
{
    THtGifImage stepped;
    stepped.LoadFromBytes(ReadGifFile("animation.gif"));
    stepped.SetFrameIndex(3);
    stepped.SetFrameIndex(1); // back: redrawn from frame 0
    THtGifImage direct;
    direct.LoadFromBytes(ReadGifFile("animation.gif"));
    direct.SetFrameIndex(1);
    EXPECT_EQ(stepped.FrameIndex(), 1);
    EXPECT_EQ(Pixels(stepped), Pixels(direct));

    stepped.SetFrameIndex(99);
    EXPECT_EQ(stepped.FrameIndex(), 4);
    direct.SetFrameIndex(4);
    EXPECT_EQ(Pixels(stepped), Pixels(direct));
}

TEST(GifComposeTest, BitmapOfAnImageStartsAtFrameZero)
{
    THtGifImage empty;
    EXPECT_EQ(empty.Bitmap(), nullptr);

    THtGifImage image;
    image.LoadFromBytes(ReadGifFile("animation.gif"));
    TGifBitmap* bitmap = image.Bitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(image.FrameIndex(), 0);
    EXPECT_EQ(bitmap->PixelFormat(), THtGIFPixelFormat::pf32bit);
    EXPECT_EQ(bitmap->Width(), 40);

    THtArgbPixels argb = bitmap->ToArgbPixels();
    uint32_t stored = bitmap->GetPixel(0, 0);
    uint32_t expected = (stored & 0xFF00FF00u) | (stored & 0xFF) << 16 | (stored >> 16 & 0xFF);
    EXPECT_EQ(argb.Pixels[0], expected);
}

} // namespace
