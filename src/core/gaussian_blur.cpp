/*
 * Builds a truncated, renormalised Gaussian kernel holding float and fixed-point weights; BlurLine
 * uses only the fixed-point weights, one row or column per call.
 */
#include "core/gaussian_blur.h"

#include <cmath>

#include "core/exception.h"

namespace qb {

void GaussianKernel(TGaussianKernel& kernel, double threshold, double sigma)
{
    // Written as a negated range test so a NaN sigma is rejected too.
    if (!(sigma >= 0.1 && sigma <= 1000))
        throw EAssertionFailed("GaussianKernel: sigma must lie between 0.1 and 1000");
    constexpr int32_t R = TGaussianKernel::MaxRadius;
    double weights[2 * R + 1];
    double sum = 0;
    for (int32_t i = -R; i <= R; ++i) {
        double x = i / sigma;
        weights[R + i] = std::exp(-x * x / 2);
        sum += weights[R + i];
    }
    for (double& w : weights)
        w /= sum;

    int32_t radius = R;
    double dropped = 0;
    // The outer pair whose addition reaches threshold is kept, and radius never drops below 1.
    while (radius > 1) {
        dropped += weights[R - radius] + weights[R + radius];
        if (dropped >= threshold)
            break;
        --radius;
    }

    double kept = 0;
    for (int32_t i = -radius; i <= radius; ++i)
        kept += weights[R + i];
    kernel = TGaussianKernel();
    kernel.Radius = radius;
    for (int32_t i = -radius; i <= radius; ++i) {
        double w = weights[R + i] / kept;
        kernel.Weights[radius + i] = float(w);
        // Rounding up makes the integer weights sum to at least Scale, so a flat line keeps its
        // value after the shift in BlurLine.
        kernel.IntWeights[radius + i] = uint32_t(std::ceil(w * TGaussianKernel::Scale));
    }
}

void BlurLine(const TGaussianKernel& kernel, const uint32_t* source, uint32_t* target, int32_t first,
    int32_t last, ptrdiff_t stride)
{
    const int32_t radius = kernel.Radius;
    // x is 64-bit so x + k cannot overflow at the ends of the int32 range.
    for (int64_t x = first; x <= last; ++x) {
        uint64_t sum[4] = {0, 0, 0, 0};
        for (int32_t k = -radius; k <= radius; ++k) {
            int64_t at = x + k < first ? first : x + k > last ? last : x + k;
            uint32_t pixel = source[ptrdiff_t(at) * stride];
            uint64_t w = kernel.IntWeights[radius + k];
            for (int c = 0; c < 4; ++c)
                sum[c] += uint64_t((pixel >> (8 * c)) & 0xFF) * w;
        }
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            // Adding 2^23 before the shift by 24 rounds to nearest; the clamp catches sums pushed
            // past 255 by the rounded-up weights.
            uint64_t v = (sum[c] + (1u << 23)) >> 24;
            out |= uint32_t(v > 255 ? 255 : v) << (8 * c);
        }
        target[ptrdiff_t(x) * stride] = out;
    }
}

} // namespace qb
