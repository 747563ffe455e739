// The decoder against giflib on the same files: pixel indices of every frame,
// delays, and the composed picture after each frame.

#include <cstring>

#include <gtest/gtest.h>

#include "gif_test_support.h"
#include "graphics/gif_image.h"

using namespace qb;
using namespace qb::test;

namespace {

class GifReferenceTest : public testing::TestWithParam<const char*> {};

// Each file's frames and composed pictures are compared against giflib's decode of the same file.
TEST_P(GifReferenceTest, FramesAndComposedPicturesMatchGiflib)
{
    const std::string name = GetParam();
    TReferenceImage reference = DecodeWithGiflib(name);
    THtGifImage image;
    image.LoadFromBytes(ReadGifFile(name));

    ASSERT_EQ(image.Frames().Count(), int32_t(reference.Frames.size()));
    ASSERT_EQ(image.Width(), reference.Width);
    ASSERT_EQ(image.Height(), reference.Height);
    for (int32_t k = 0; k < image.Frames().Count(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        THtGIFFrame* frame = image.Frames()[k];
        const TReferenceFrame& expected = reference.Frames[size_t(k)];
        EXPECT_EQ(frame->BoundsRect(), (TGifRect{expected.Left, expected.Top,
            expected.Left + expected.Width, expected.Top + expected.Height}));
        EXPECT_EQ(std::vector<uint8_t>(frame->Data().begin(), frame->Data().end()), expected.Indices);
        // A stored delay of 0 is reported as 10.
        EXPECT_EQ(frame->Delay(), expected.Delay == 0 ? 10 : expected.Delay);
        EXPECT_EQ(int32_t(frame->Disposal()), expected.Disposal);
        EXPECT_EQ(frame->Transparent(), expected.TransparentIndex >= 0);
    }

    // A single frame is checked through its ARGB pixels instead of the composed words.
    if (image.Frames().Count() == 1) {
        // A still picture is the frame's own bitmap.
        THtArgbPixels pixels = image.Bitmap()->ToArgbPixels();
        const TReferenceFrame& frame = reference.Frames[0];
        ASSERT_EQ(pixels.Pixels.size(), frame.Indices.size());
        for (size_t i = 0; i < frame.Indices.size(); ++i) {
            uint32_t rgb = frame.Colors.at(frame.Indices[i]);
            // giflib colours hold R | G << 8 | B << 16; red 0x0000FF becomes 0xFFFF0000 with red
            // moved to bits 16 to 23.
            uint32_t argb = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | rgb >> 16;
            ASSERT_EQ(pixels.Pixels[i], argb) << "pixel " << i;
        }
        return;
    }
    // Animated files compare the composed bitmap's raw words, with alpha set, against the
    // reference canvas after each frame.
    for (int32_t k = 0; k < image.Frames().Count(); ++k) {
        image.SetFrameIndex(k);
        const TBytes& data = image.Bitmap()->Data();
        std::vector<uint32_t> composed(data.size() / 4);
        std::memcpy(composed.data(), data.data(), data.size());
        ASSERT_EQ(composed, reference.Composed[size_t(k)]) << "composed frame " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, GifReferenceTest,
    testing::Values("still87a.gif", "animation.gif", "restore.gif", "noise256.gif", "interlaced1.gif",
        "interlaced2.gif", "interlaced5.gif", "interlaced13.gif", "transparent.gif", "loop0.gif"),
    [](const testing::TestParamInfo<const char*>& info) {
        // The test name is the file name up to its first dot, "loop0.gif" giving "loop0".
        std::string name = info.param;
        return name.substr(0, name.find('.'));
    });

} // namespace
