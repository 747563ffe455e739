// Corner radii resolved from styles, scaled to fit their box, inset for the
// padding box, and the rounded outline they give.

#include <gtest/gtest.h>

#include "layout_test_support.h"

#include "graphics/fixed_metric_canvas.h"
#include "graphics/path.h"
#include "layout/corner_radii.h"

using namespace qb;
using namespace qb::test;

namespace {

struct TRadiiCase {
    std::string Name;
    std::u16string Style;
    // Horizontal and vertical radius by corner: top-left, top-right,
    // bottom-right, bottom-left.
    float R[8];
};

std::ostream& operator<<(std::ostream& os, const TRadiiCase& c) { return os << c.Name; }

class CornerRadii : public testing::TestWithParam<TRadiiCase> {};

// The box is 100 x 50 (border box).
TEST_P(CornerRadii, ResolveForTheBorderBox)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(
        u"<div id=d style='width:96px;height:46px;border:2px solid;" + GetParam().Style + u"'></div>");
    TElement* e = ById(*doc, u"d");
    TCornerRadii r = ResolveCornerRadii(*e->Style(), 100, 50);
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_FLOAT_EQ(r.R[corner].X, GetParam().R[2 * corner]) << "corner " << corner;
        EXPECT_FLOAT_EQ(r.R[corner].Y, GetParam().R[2 * corner + 1]) << "corner " << corner;
    }
}

const TRadiiCase kCases[] = {
    {"OneLengthForAll", u"border-radius:10px", {10, 10, 10, 10, 10, 10, 10, 10}},
    {"SlashGivesTheVerticalRadius", u"border-radius:10px/5px", {10, 5, 10, 5, 10, 5, 10, 5}},
    {"SlashWithSeveralValues", u"border-radius:10px 20px / 5px", {10, 5, 20, 5, 10, 5, 20, 5}},
    {"FourCornersClockwise", u"border-radius:1px 2px 3px 4px", {1, 1, 2, 2, 3, 3, 4, 4}},
    {"LonghandWithTwoLengths", u"border-top-left-radius:10px 20px", {10, 20, 0, 0, 0, 0, 0, 0}},
    {"PercentOfWidthAcrossAndHeightDown", u"border-radius:10%", {10, 5, 10, 5, 10, 5, 10, 5}},
    {"HalfMakesAnEllipse", u"border-radius:50%", {50, 25, 50, 25, 50, 25, 50, 25}},
    // 50 / (40 + 40): every radius takes the same factor 0.625.
    {"OverlappingRadiiScaleDownTogether", u"border-radius:40px;border-top-left-radius:40px 10px",
        {25, 6.25f, 25, 25, 25, 25, 25, 25}},
    {"AZeroRadiusMakesASquareCorner", u"border-radius:10px;border-top-right-radius:10px 0",
        {10, 10, 0, 0, 10, 10, 10, 10}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CornerRadii, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<TRadiiCase>& info) { return info.param.Name; });

TEST(CornerRadiiInset, ShrinkByTheSidesTheyMeetAndTurnSquare)
{
    TCornerRadii r;
    for (TPointF& c : r.R)
        c = TPointF{10, 6};
    // Top 2, right 4, bottom 8, left 1.
    TCornerRadii inner = r.Inset(2, 4, 8, 1);
    EXPECT_FLOAT_EQ(inner.R[crTopLeft].X, 9);
    EXPECT_FLOAT_EQ(inner.R[crTopLeft].Y, 4);
    EXPECT_FLOAT_EQ(inner.R[crTopRight].X, 6);
    EXPECT_FLOAT_EQ(inner.R[crTopRight].Y, 4);
    // The bottom border is thicker than the vertical radius.
    EXPECT_FLOAT_EQ(inner.R[crBottomRight].X, 0);
    EXPECT_FLOAT_EQ(inner.R[crBottomLeft].Y, 0);
    EXPECT_FALSE(inner.Uniform());
    EXPECT_FALSE(inner.Empty());
    EXPECT_TRUE(r.Inset(6, 10, 6, 10).Empty());
}

TEST(RoundedRect, OutlineAndContainment)
{
    TCornerRadii r;
    r.R[crTopLeft] = TPointF{10, 10};
    r.R[crBottomRight] = TPointF{20, 5};
    TRectF box{10, 20, 110, 70};
    std::unique_ptr<THtPath> path = RoundedRectPath(FixedMetricRecordingKind(), box, r);
    TRectF b = path->GetBounds();
    EXPECT_NEAR(b.Left, 10, 0.01);
    EXPECT_NEAR(b.Top, 20, 0.01);
    EXPECT_NEAR(b.Right, 110, 0.01);
    EXPECT_NEAR(b.Bottom, 70, 0.01);
    // The top-left corner pixel is cut off, the square top-right one is not.
    EXPECT_FALSE(RoundedRectContains(box, r, TPointF{10.5f, 20.5f}));
    EXPECT_TRUE(RoundedRectContains(box, r, TPointF{109.5f, 20.5f}));
    EXPECT_TRUE(RoundedRectContains(box, r, TPointF{13, 23})) << "inside the arc";
    // Bottom right: 20 across, 5 down.
    EXPECT_FALSE(RoundedRectContains(box, r, TPointF{107, 69}));
    EXPECT_TRUE(RoundedRectContains(box, r, TPointF{92, 69}));
    EXPECT_TRUE(RoundedRectContains(box, r, TPointF{60, 45}));
    EXPECT_FALSE(RoundedRectContains(box, r, TPointF{110, 45})) << "the right edge is outside";
}

} // namespace
