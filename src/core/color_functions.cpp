/*
 * Colour arithmetic on packed 32-bit values. LightenColor and DarkenColor share MapChannels, which
 * applies one integer formula to blue, green and red, clamps each result to 0 to 255 and copies
 * alpha through. RGBToHSB and HSBToRGB convert between the channels and hue in degrees with
 * saturation and brightness in percent; Fraction brings those percentages into 0 to 1.
 * ColorWithOpacity changes only the alpha byte.
 */
#include "core/color_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qb {

namespace {

// x limited to 0 to 100 and scaled to 0 to 1; NaN counts as 0.
double Fraction(double percent)
{
    // The NaN case follows from the comparison: NaN > 0 is false.
    return percent > 0 ? std::min(percent, 100.0) / 100 : 0;
}

uint32_t Channel(uint32_t c, int shift)
{
    return (c >> shift) & 0xFF;
}

template<typename Move>
uint32_t MapChannels(uint32_t c, Move move)
{
    uint32_t out = c & 0xFF000000u;
    // Shifts 0, 8 and 16 cover blue, green and red; alpha was copied once, before the loop.
    for (int shift = 0; shift <= 16; shift += 8) {
        // The clamp catches percentages below 0 or above 100. Integer division truncates:
        // lightening v = 100 by 50 gives 100 + 155 * 50 / 100 = 177.
        int64_t v = std::clamp<int64_t>(move(int64_t(Channel(c, shift))), 0, 255);
        out |= uint32_t(v) << shift;
    }
    return out;
}

} // namespace

uint32_t LightenColor(uint32_t c, int32_t percent)
{
    return MapChannels(c, [percent](int64_t v) { return v + (255 - v) * percent / 100; });
}

uint32_t DarkenColor(uint32_t c, int32_t percent)
{
    return MapChannels(c, [percent](int64_t v) { return v - v * percent / 100; });
}

THSBColor RGBToHSB(uint32_t c)
{
    double r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
    double high = std::max({r, g, b}), low = std::min({r, g, b});
    double range = high - low;
    THSBColor hsb;
    hsb.Brightness = high * 100 / 255;
    // Example: red 255, green 128, blue 64 gives range 191, brightness 100, saturation about 74.9,
    // and hue (128 - 64) / 191 * 60, about 20.1.
    hsb.Saturation = high == 0 ? 0 : range * 100 / high;
    if (range == 0) {
        hsb.Hue = -1;
        return hsb;
    }
    double hue;
    // When red is the highest channel, green below blue gives a negative hue, which is wrapped
    // into 0 to 360 below.
    if (high == r)
        hue = (g - b) / range;
    else if (high == g)
        hue = 2 + (b - r) / range;
    else
        hue = 4 + (r - g) / range;
    hue *= 60;
    if (hue < 0)
        hue += 360;
    hsb.Hue = hue;
    return hsb;
}

uint32_t HSBToRGB(const THSBColor& hsb)
{
    double s = Fraction(hsb.Saturation);
    double v = Fraction(hsb.Brightness) * 255;
    auto round = [](double x) { return uint32_t(std::clamp(std::lround(x), 0L, 255L)); };
    // The negated test also sends a NaN hue to grey.
    if (!(hsb.Hue >= 0) || s == 0) {
        uint32_t grey = round(v);
        return 0xFF000000u | MakeRGB(grey, grey, grey);
    }
    // A hue of 360 or more wraps, so sector is 0 to 5; the default case covers 5.
    double h = std::fmod(hsb.Hue, 360.0) / 60;
    int sector = int(h);
    double f = h - sector;
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r, g, b;
    switch (sector) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    return 0xFF000000u | MakeRGB(round(r), round(g), round(b));
}

uint32_t ColorWithOpacity(uint32_t c, float opacity)
{
    if (opacity == 1)
        return c;
    // Example: alpha 200 at opacity 0.5 gives 100.
    double alpha = std::nearbyint(double(opacity) * double(c >> 24));
    // A NaN or negative result gives alpha 0.
    uint32_t a = !(alpha > 0) ? 0 : alpha >= 255 ? 255 : uint32_t(alpha);
    return (c & 0x00FFFFFFu) | a << 24;
}

} // namespace qb
