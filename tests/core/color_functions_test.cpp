/*
 * Tests the colour helpers on 32-bit values with alpha in the top byte and red, green and blue
 * below it. MakeRGB leaves alpha at zero, and lightening, darkening and opacity keep or scale
 * alpha while clamping each channel. HSB values give hue in degrees, -1 for greys, with saturation
 * and brightness in percent, and converting to HSB and back must give the same colour.
 */
#include <gtest/gtest.h>

#include "core/color_functions.h"

using namespace qb;

namespace {

TEST(ColorFunctionsTest, MakeRGBLeavesAlphaZero)
{
    EXPECT_EQ(MakeRGB(1, 2, 3), 0x00010203u);
    EXPECT_EQ(MakeRGB(255, 255, 255), 0x00FFFFFFu);
}

TEST(ColorFunctionsTest, LightenAndDarkenKeepAlpha)
{
    EXPECT_EQ(LightenColor(0x80102030u, 100), 0x80FFFFFFu);
    EXPECT_EQ(DarkenColor(0x80102030u, 100), 0x80000000u);
    EXPECT_EQ(LightenColor(0x80102030u, 0), 0x80102030u);
    // Multiplication, then integer division.
    EXPECT_EQ(LightenColor(0xFF000000u | MakeRGB(100, 0, 255), 50), 0xFF000000u | MakeRGB(177, 127, 255));
    // Darkening takes the rounded-down share off each channel: 100 - 50 = 50, 255 - 127 = 128, and
    // 3 - 1 = 2.
    EXPECT_EQ(DarkenColor(MakeRGB(100, 255, 3), 50), MakeRGB(50, 128, 2));
    // Out-of-range percentages stay within the channels.
    EXPECT_EQ(LightenColor(0xFF102030u, 250), 0xFFFFFFFFu);
    EXPECT_EQ(DarkenColor(0xFF102030u, 250), 0xFF000000u);
    // A huge negative percentage clamps to black instead of wrapping.
    EXPECT_EQ(LightenColor(0xFF102030u, -1000000000), 0xFF000000u);
}

TEST(ColorFunctionsTest, HueSaturationBrightness)
{
    struct Case {
        uint32_t color;
        double hue, saturation, brightness;
    };
    const Case cases[] = {
        {0xFF0000, 0, 100, 100},
        {0x00FF00, 120, 100, 100},
        {0x0000FF, 240, 100, 100},
        {0xFF00FF, 300, 100, 100},
        {0xFFFF00, 60, 100, 100},
        {0x800000, 0, 100, 50.196},
        {0xFF8080, 0, 49.804, 100},
        {0x808080, -1, 0, 50.196},
        {0x000000, -1, 0, 0},
        {0xFFFFFF, -1, 0, 100},
    };
    for (const Case& c : cases) {
        // Alpha 0x7F is added to show that the HSB values depend only on the colour channels.
        THSBColor hsb = RGBToHSB(0x7F000000u | c.color);
        EXPECT_NEAR(hsb.Hue, c.hue, 0.01) << std::hex << c.color;
        EXPECT_NEAR(hsb.Saturation, c.saturation, 0.01) << std::hex << c.color;
        EXPECT_NEAR(hsb.Brightness, c.brightness, 0.01) << std::hex << c.color;
    }
}

TEST(ColorFunctionsTest, HSBToRGBInvertsRGBToHSB)
{
    // The step samples colours across the whole range; HSBToRGB always sets alpha to 0xFF.
    for (uint32_t c = 0; c < 0x1000000; c += 0x010305)
        EXPECT_EQ(HSBToRGB(RGBToHSB(c)), 0xFF000000u | c) << std::hex << c;
    // Hue -1 with zero saturation gives grey, and 50% brightness gives 0x80 in each channel.
    EXPECT_EQ(HSBToRGB({-1, 0, 50}), 0xFF808080u);
    EXPECT_EQ(HSBToRGB({360, 100, 100}), 0xFFFF0000u);
    // Out-of-range saturation and brightness are clamped, so brightness -5 gives black.
    EXPECT_EQ(HSBToRGB({120, 250, -5}), 0xFF000000u);
}

TEST(ColorFunctionsTest, ColorWithOpacityScalesAlpha)
{
    EXPECT_EQ(ColorWithOpacity(0x80123456u, 1), 0x80123456u);
    EXPECT_EQ(ColorWithOpacity(0xFF123456u, 0.5f), 0x80123456u); // 127.5 to even
    // 0x80 * 0.25 = 32, which is 0x20.
    EXPECT_EQ(ColorWithOpacity(0x80123456u, 0.25f), 0x20123456u);
    EXPECT_EQ(ColorWithOpacity(0xFF123456u, 0), 0x00123456u);
    // Results are clamped to 0 to 255, both above and below.
    EXPECT_EQ(ColorWithOpacity(0x80123456u, 3), 0xFF123456u);
    EXPECT_EQ(ColorWithOpacity(0x80123456u, -1), 0x00123456u);
}

} // namespace
