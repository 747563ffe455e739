#pragma once

// The timing functions of transitions: quadratic and cubic easing curves.
// t runs from 0 to 100 (the elapsed fraction times 100), b is the start
// value and c the change (end - start); the result is the value at t.

#include "css/css_enums.h"

namespace qb {

float TimingValue(TCSSTiming Timing, float t, float b, float c);

} // namespace qb
