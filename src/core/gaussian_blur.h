#pragma once

// Separable Gaussian blur of 32-bit pixels: a kernel of weights for a given
// sigma, applied along rows and then along columns.

#include <cstddef>
#include <cstdint>

namespace qb {

struct TGaussianKernel {
    static constexpr int32_t MaxRadius = 30;
    static constexpr uint32_t Scale = (1u << 24) - 1; // integer weight of 1.0
    // Taps on each side of the centre; tap i (-Radius..Radius) is at index Radius + i.
    int32_t Radius = 0;
    float Weights[2 * MaxRadius + 1] = {};    // sum to 1
    uint32_t IntWeights[2 * MaxRadius + 1] = {}; // Weights times Scale, rounded up
};

// Fills kernel with the weights exp(-(i/sigma)^2 / 2), i = -30..30,
// normalised, then drops outer pairs of taps while their accumulated weight
// stays below threshold (keeping at least one tap on each side) and
// normalises the kept ones again. Raises EAssertionFailed for a sigma outside
// 0.1 to 1000.
void GaussianKernel(TGaussianKernel& kernel, double threshold, double sigma);

// Blurs pixels first..last (inclusive) of a row or column, where pixel i is
// at source[i * stride], into target at the same places; taps beyond the
// bounds take the pixel at the bound. Each channel (alpha too) is summed in
// 24-bit fixed point. source and target must not overlap.
void BlurLine(const TGaussianKernel& kernel, const uint32_t* source, uint32_t* target, int32_t first,
    int32_t last, ptrdiff_t stride = 1);

} // namespace qb
