/*
 * Tests the rectangle helpers on integer TRect and float TRectF, both given as left, top, right,
 * bottom. Right and bottom act as exclusive edges: overlap needs a shared area, a point on the
 * right or bottom edge is outside, and Width and Height are plain differences.
 */
#include <gtest/gtest.h>

#include "core/rect_functions.h"

using namespace qb;

namespace {

TEST(RectFunctionsTest, OverlapNeedsSharedArea)
{
    const TRect a{0, 0, 10, 10};
    EXPECT_TRUE(RectsOverlap(a, TRect{5, 5, 15, 15}));
    EXPECT_TRUE(RectsOverlap(a, TRect{2, 2, 3, 3}));
    // Rectangles that share only an edge or a corner have no area in common.
    EXPECT_FALSE(RectsOverlap(a, TRect{10, 0, 20, 10})); // touching edges
    EXPECT_FALSE(RectsOverlap(a, TRect{0, 10, 10, 20}));
    EXPECT_FALSE(RectsOverlap(a, TRect{-5, -5, 0, 0}));
    // Float and integer rectangles can be mixed, and a float rectangle reaching 0.5 into the other
    // counts as overlap.
    EXPECT_TRUE(RectsOverlap(TRectF{9.5f, 9.5f, 12, 12}, a));
    EXPECT_FALSE(RectsOverlap(TRectF{10, 0, 12, 12}, a));
}

TEST(RectFunctionsTest, PointInRectIncludesLeftAndTopEdgesOnly)
{
    const TRectF r{0, 0, 10, 5};
    EXPECT_TRUE(PointInRectF(r, TPointF{0, 0}));
    EXPECT_TRUE(PointInRectF(r, TPointF{9.99f, 4.99f}));
    EXPECT_FALSE(PointInRectF(r, TPointF{10, 2}));
    EXPECT_FALSE(PointInRectF(r, TPointF{2, 5}));
    EXPECT_FALSE(PointInRectF(r, TPointF{-0.01f, 2}));
    // An integer point is tested by the same rule, so x = 10 lies outside.
    EXPECT_TRUE(PointInRectF(r, TPoint{9, 4}));
    EXPECT_FALSE(PointInRectF(r, TPoint{10, 4}));
}

TEST(RectFunctionsTest, IntersectionAndConversions)
{
    // The intersection takes the larger left and top and the smaller right and bottom: max(0,5),
    // max(0,-5), min(10,20), min(10,8).
    EXPECT_EQ(IntersectRectInt(TRect{0, 0, 10, 10}, TRect{5, -5, 20, 8}), (TRect{5, 0, 10, 8}));
    // Rectangles that do not meet give an inverted one, as it comes.
    EXPECT_EQ(IntersectRectInt(TRect{0, 0, 1, 1}, TRect{5, 5, 6, 6}), (TRect{5, 5, 1, 1}));

    // Halves round to the even neighbour: 0.5 to 0, 1.5 to 2, 2.5 to 2 and -0.5 to 0.
    EXPECT_EQ(RoundRectF(TRectF{0.5f, 1.5f, 2.5f, -0.5f}), (TRect{0, 2, 2, 0}));
    EXPECT_EQ(RoundRectF(TRectF{0.49f, 1.51f, -2.6f, 7}), (TRect{0, 2, -3, 7}));
    // Coordinates outside the int32 range clamp to its limits.
    EXPECT_EQ(RoundRectF(TRectF{1e20f, -1e20f, 0, 0}), (TRect{INT32_MAX, INT32_MIN, 0, 0}));
    EXPECT_EQ(RectToRectF(TRect{1, -2, 3, 4}), (TRectF{1, -2, 3, 4}));
    // Width is right minus left, 11 - 1 = 10, and Height is bottom minus top, 7 - 2 = 5.
    EXPECT_EQ((TRect{1, 2, 11, 7}).Width(), 10);
    EXPECT_EQ((TRect{1, 2, 11, 7}).Height(), 5);
}

} // namespace
