/*
 * Checks the Gaussian kernel builder and the one-dimensional blur that uses it. GaussianKernel
 * fills a TGaussianKernel with float weights, integer weights scaled by TGaussianKernel::Scale,
 * and a radius. BlurLine reads pixels from one buffer and writes the blurred run to another
 * between inclusive bounds, with an optional stride. The tests pin the accepted sigma range, the
 * threshold rule for dropping taps, the symmetry and sum of the weights, and how blurring treats
 * flat runs, edges, columns and one-pixel lines.
 */
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/exception.h"
#include "core/gaussian_blur.h"

using namespace qb;

namespace {

TEST(GaussianKernelTest, RefusesUnusableSigma)
{
    TGaussianKernel kernel;
    // Sigma 0.05, 2000 and NaN must fail the assertion, while 0.1 and 1000 pass, so both ends of
    // the range are accepted and NaN does not slip through the comparison.
    EXPECT_THROW(GaussianKernel(kernel, 0.001, 0.05), EAssertionFailed);
    EXPECT_THROW(GaussianKernel(kernel, 0.001, 2000), EAssertionFailed);
    EXPECT_THROW(GaussianKernel(kernel, 0.001, std::nan("")), EAssertionFailed);
    EXPECT_NO_THROW(GaussianKernel(kernel, 0.001, 0.1));
    EXPECT_NO_THROW(GaussianKernel(kernel, 0.001, 1000));
}

TEST(GaussianKernelTest, DropsOuterTapsBelowTheThreshold)
{
    TGaussianKernel kernel;
    // For sigma 1 the pair at +-4 weighs about 0.00027 and the pair at +-3 about 0.0089.
    GaussianKernel(kernel, 0.001, 1);
    // With threshold 0.001 the pair at +-4 falls below it and the pair at +-3 stays, so the kernel
    // has 2*3+1 = 7 taps indexed 0..6 with the centre at 3.
    ASSERT_EQ(kernel.Radius, 3);
    double sum = 0;
    uint64_t intSum = 0;
    for (int32_t i = -3; i <= 3; ++i) {
        sum += kernel.Weights[3 + i];
        intSum += kernel.IntWeights[3 + i];
        EXPECT_FLOAT_EQ(kernel.Weights[3 + i], kernel.Weights[3 - i]);
        // Each integer weight is the float weight times Scale rounded up, so the integer sum can
        // only exceed Scale, never fall short of it.
        EXPECT_EQ(kernel.IntWeights[3 + i], uint32_t(std::ceil(double(kernel.Weights[3 + i]) * TGaussianKernel::Scale)));
    }
    EXPECT_NEAR(sum, 1, 1e-6);
    // Rounding up adds less than one per tap, so seven taps keep the sum within Scale and Scale +
    // 8.
    EXPECT_GE(intSum, TGaussianKernel::Scale);
    EXPECT_LE(intSum, TGaussianKernel::Scale + 8u);
    EXPECT_GT(kernel.Weights[3], kernel.Weights[4]);
    // For sigma 1 the tap at offset 1 relative to the centre is exp(-1^2 / 2) = exp(-0.5), about
    // 0.607.
    EXPECT_NEAR(kernel.Weights[4] / kernel.Weights[3], std::exp(-0.5), 1e-6);

    // With threshold 0 no tap falls below it, so the radius comes only from the builder's own
    // limit, 30 for sigma 5.
    GaussianKernel(kernel, 0, 5);
    EXPECT_EQ(kernel.Radius, 30); // nothing weighs less than nothing
    // A threshold of 2 exceeds every weight, yet the radius stays at 1.
    GaussianKernel(kernel, 2, 5);
    EXPECT_EQ(kernel.Radius, 1); // at least one tap on each side
}

TEST(BlurLineTest, KeepsFlatLinesAndSmoothsEdges)
{
    TGaussianKernel kernel;
    GaussianKernel(kernel, 0.001, 1.5);

    // A constant line must come back unchanged in every channel, the two ends included.
    std::vector<uint32_t> flat(20, 0x80402010u), out(20, 0);
    BlurLine(kernel, flat.data(), out.data(), 0, 19);
    for (uint32_t p : out)
        EXPECT_EQ(p, 0x80402010u);

    // A step from transparent black to opaque white.
    std::vector<uint32_t> step(20, 0);
    for (size_t i = 10; i < 20; ++i)
        step[i] = 0xFFFFFFFFu;
    // Pixels 0 and 19 lie far from the step between 9 and 10, so they keep their input values.
    BlurLine(kernel, step.data(), out.data(), 0, 19);
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(out[19], 0xFFFFFFFFu);
    uint32_t before = (out[9] >> 24), after = (out[10] >> 24);
    EXPECT_GT(before, 0u);
    EXPECT_LT(before, 128u);
    EXPECT_GT(after, 128u);
    EXPECT_LT(after, 255u);
    // The two pixels either side of the edge mirror each other, so their alpha values add up to
    // 255.
    EXPECT_EQ(before + after, 255u); // symmetric around the edge
    // The low byte never decreases from left to right, so the blurred step stays monotone.
    for (size_t i = 1; i < 20; ++i)
        EXPECT_GE(out[i] & 0xFF, out[i - 1] & 0xFF);
}

TEST(BlurLineTest, WalksColumnsAndClampsAtTheBounds)
{
    TGaussianKernel kernel;
    GaussianKernel(kernel, 0.001, 2);
    // A 3-wide image; blur column 1 between rows 2 and 5 only.
    const int width = 3, height = 8;
    // Every output pixel starts as 0xDEADBEEF, so any pixel written outside column 1, rows 2..5,
    // shows up.
    std::vector<uint32_t> image(width * height, 0xFF000000u), out(width * height, 0xDEADBEEFu);
    // Only pixel (1, 4) has a nonzero low byte; every other pixel has 0 there.
    image[4 * width + 1] = 0xFF0000FFu;
    // Offsetting both pointers by 1 selects column 1, and the stride of width moves one row per
    // pixel; 2 and 5 are inclusive row indexes.
    BlurLine(kernel, image.data() + 1, out.data() + 1, 2, 5, width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t p = out[y * width + x];
            // Each written row is within reach of the bright pixel at row 4, so its low byte rises
            // above 0.
            if (x == 1 && y >= 2 && y <= 5)
                EXPECT_GT(p & 0xFF, 0u) << y;
            else
                EXPECT_EQ(p, 0xDEADBEEFu) << x << "," << y;
        }
    }
    // One pixel between equal bounds is its own neighbourhood.
    uint32_t single = 0x11223344u, result = 0;
    // With first equal to last only the pixel itself is weighed, so the output equals the input.
    BlurLine(kernel, &single, &result, 0, 0);
    EXPECT_EQ(result, single);
}

} // namespace
