/*
 * Evaluates a transition's easing curve at t, which runs from 0 to 100: linear, ease-in, ease-out
 * and ease are quadratic, ease-in-out is cubic, each starting at b and changing by c.
 */
#include "css/css_timing.h"

namespace qb {

float TimingValue(TCSSTiming Timing, float t, float b, float c)
{
    constexpr float d = 100;
    switch (Timing) {
    case tmEase: {
        // Quadratic in and out.
        float u = t / (d / 2);
        if (u < 1)
            return b + c / 2 * u * u;
        u -= 1;
        // At t = 50 u becomes 0 and the value is b + c/2; at t = 100 u is 1 and the value is b +
        // c.
        return b - c / 2 * (u * (u - 2) - 1);
    }
    case tmEaseIn: {
        float u = t / d;
        return b + c * u * u;
    }
    case tmEaseOut: {
        float u = t / d;
        return b - c * u * (u - 2);
    }
    case tmEaseInOut: {
        // Cubic in and out.
        float u = t / (d / 2);
        if (u < 1)
            return b + c / 2 * u * u * u;
        u -= 2;
        return b + c / 2 * (u * u * u + 2);
    }
    case tmLinear:
        break;
    }
    return b + c * t / d;
}

} // namespace qb
