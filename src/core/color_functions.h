#pragma once

// Arithmetic on 32-bit colours: alpha in bits 24 to 31, then red, green and
// blue.

#include <cstdint>

namespace qb {

struct THSBColor {
    double Hue = -1;       // degrees, 0 to 360; -1 for a grey
    double Saturation = 0; // percent, 0 to 100
    double Brightness = 0; // percent, 0 to 100
};

// Red in bits 16 to 23, green in 8 to 15, blue in 0 to 7, alpha 0.
constexpr uint32_t MakeRGB(uint32_t r, uint32_t g, uint32_t b)
{
    return (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

// Moves red, green and blue towards 255 by (255 - channel) * percent / 100;
// alpha is kept.
uint32_t LightenColor(uint32_t c, int32_t percent);
// Moves red, green and blue towards 0 by channel * percent / 100; alpha is kept.
uint32_t DarkenColor(uint32_t c, int32_t percent);

// Hue, saturation and brightness of the colour's red, green and blue.
THSBColor RGBToHSB(uint32_t c);
// The opaque colour of hsb (a hue below 0 gives a grey); values out of
// range are brought into it.
uint32_t HSBToRGB(const THSBColor& hsb);

// c unchanged when opacity is 1, else with alpha scaled by opacity (rounded,
// halves to even, kept within 0 to 255).
uint32_t ColorWithOpacity(uint32_t c, float opacity);

} // namespace qb
