// SVG path data read into a recorded path and written back: every command,
// absolute and relative, implicit repeats, numbers that run together, arcs
// with their flags and radii, and the bounds of what was read.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "graphics/custom_path.h"

using namespace qb;

namespace {

// One parse case: the input, the text AsString must give back, and the bounds in the form
// BoundsText writes.
struct TPathCase {
    const char* Name;
    const char* Data;
    const char* Written; // AsString
    const char* Bounds;  // x y w h
};

// Two decimals hide float noise in arc and curve bounds, so each case can compare plain strings.
std::string BoundsText(const TRectF& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f %.2f", double(r.Left), double(r.Top), double(r.Width()),
        double(r.Height()));
    return text;
}

std::unique_ptr<THtCustomPath> Parsed(const char* data)
{
    auto path = std::make_unique<THtCustomPath>();
    path->Parse(FromUTF8(data));
    return path;
}

// A quadratic with control Q becomes a cubic with controls P0 + 2/3 (Q - P0) and P2 + 2/3 (Q -
// P2): for Q5 10 10 0 that is (3.3333, 6.6667) and (6.6667, 6.6667), and its peak at t = 0.5 is 5,
// the bounds height. In "M1e1.5-3-4" the exponent ends at the dot, giving 10, .5, -3 and -4. A
// radius of 1 cannot span a chord of 20, so it grows to 10.
const TPathCase kCases[] = {
    {"MoveThenImplicitLine", "M10 10 20 20", "M10 10 L20 20 ", "10.00 10.00 10.00 10.00"},
    {"RelativeMoveImplicitLines", "m1 1 2 0 0 2", "M1 1 L3 1 L3 3 ", "1.00 1.00 2.00 2.00"},
    {"CloseReturnsToSubpathStart", "m10 10 l5 5 z l1 0", "M10 10 L15 15 ZM10 10 L11 10 ", "10.00 10.00 5.00 5.00"},
    {"RelativeMoveAfterCloseStartsAtSubpathStart", "M10 10 l10 0 l0 10 z m5 5 l1 1",
        "M10 10 L20 10 L20 20 ZM15 15 L16 16 ", "10.00 10.00 10.00 10.00"},
    {"SecondCloseAddsNothing", "M0 0 L4 0 Z Z z", "M0 0 L4 0 Z", "0.00 0.00 4.00 0.00"},
    {"HorizontalAndVertical", "M0 0 H10 V10 h-5 v-5", "M0 0 L10 0 L10 10 L5 10 L5 5 ", "0.00 0.00 10.00 10.00"},
    {"CubicWritesThreePoints", "M0 0 C1 1 2 2 3 3", "M0 0 C1 1,2 2,3 3 ", "0.00 0.00 3.00 3.00"},
    {"RelativeCubicRepeatsFromEachEnd", "M0 0 c1 1 2 2 3 3 1 1 2 2 3 3", "M0 0 C1 1,2 2,3 3,4 4,5 5,6 6 ",
        "0.00 0.00 6.00 6.00"},
    {"SmoothCubicReflectsControl", "M0 0 C1 0 2 1 3 3 S5 6 6 6", "M0 0 C1 0,2 1,3 3 C4 5,5 6,6 6 ",
        "0.00 0.00 6.00 6.00"},
    {"SmoothCubicAfterLineUsesCurrentPoint", "M0 0 L3 3 S5 6 6 6", "M0 0 L3 3 C3 3,5 6,6 6 ",
        "0.00 0.00 6.00 6.00"},
    {"QuadraticBecomesCubic", "M0 0 Q5 10 10 0", "M0 0 C3.3333 6.6667,6.6667 6.6667,10 0 ",
        "0.00 0.00 10.00 5.00"},
    {"SmoothQuadraticReflects", "M0 0 Q5 10 10 0 T20 0",
        "M0 0 C3.3333 6.6667,6.6667 6.6667,10 0 C13.3333 -6.6667,16.6667 -6.6667,20 0 ", "0.00 -5.00 20.00 10.00"},
    {"RelativeSmoothQuadraticRepeats", "M0 0 q5 10 10 0 t10 0 10 0",
        "M0 0 C3.3333 6.6667,6.6667 6.6667,10 0 C13.3333 -6.6667,16.6667 -6.6667,20 0,23.3333 6.6667,26.6667 "
        "6.6667,30 0 ",
        "0.00 -5.00 30.00 10.00"},
    {"NumbersRunTogether", "M1e1.5-3-4", "M10 .5 L-3 -4 ", "-3.00 -4.00 13.00 4.50"},
    {"SeparatorsAndSigns", "M 1,2 L+3 , 4", "M1 2 L3 4 ", "1.00 2.00 2.00 2.00"},
    {"IncompleteGroupIsDropped", "M0 0 L5", "M0 0 ", "0.00 0.00 0.00 0.00"},
    {"HalfCircleClockwise", "M0 0 A10 10 0 0 1 20 0", "M0 0 A10 10 0 0 1 20 0 ", "0.00 -10.00 20.00 10.00"},
    {"HalfCircleCounterClockwise", "M0 0 A10 10 0 0 0 20 0", "M0 0 A10 10 0 0 0 20 0 ", "0.00 0.00 20.00 10.00"},
    {"ArcFlagsWithoutSeparators", "M0 0a10 10 0 0120 0", "M0 0 A10 10 0 0 1 20 0 ", "0.00 -10.00 20.00 10.00"},
    {"LargeArcGoesTheLongWay", "M0 0 A10 10 0 1 1 10 10", "M0 0 A10 10 0 1 1 10 10 ", "0.00 -10.00 20.00 20.00"},
    {"SmallArcTakesTheShortWay", "M0 0 A10 10 0 0 1 10 10", "M0 0 A10 10 0 0 1 10 10 ", "0.00 0.00 10.00 10.00"},
    {"TooSmallRadiiAreEnlarged", "M0 0 A1 1 0 0 1 20 0", "M0 0 A10 10 0 0 1 20 0 ", "0.00 -10.00 20.00 10.00"},
    {"EllipticArc", "M0 0 A20 10 0 0 1 40 0", "M0 0 A20 10 0 0 1 40 0 ", "0.00 -10.00 40.00 10.00"},
    {"ZeroRadiusIsALine", "M0 0 A0 5 0 0 1 20 0", "M0 0 L20 0 ", "0.00 0.00 20.00 0.00"},
    {"ArcToItsOwnStartIsNothing", "M5 5 A10 10 0 0 1 5 5", "M5 5 ", "5.00 5.00 0.00 0.00"},
};

class PathDataTest : public testing::TestWithParam<TPathCase> {};

// Each case is checked for its written text, its bounds, and a second parse of that text.
TEST_P(PathDataTest, WrittenBackAndBounded)
{
    const TPathCase& c = GetParam();
    std::unique_ptr<THtCustomPath> path = Parsed(c.Data);
    EXPECT_EQ(ToUTF8(path->AsString()), c.Written) << c.Data;
    EXPECT_EQ(BoundsText(path->GetBounds()), c.Bounds) << c.Data;
    // What was written reads back as the same outline.
    std::unique_ptr<THtCustomPath> again = Parsed(ToUTF8(path->AsString()).c_str());
    // Reading the written text again must give the same text, so AsString drops nothing that Parse
    // needs.
    EXPECT_EQ(ToUTF8(again->AsString()), c.Written) << c.Data;
}

// Test names come from each case's Name, which gtest requires to be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PathDataTest, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<TPathCase>& info) { return std::string(info.param.Name); });

TEST(PathDataErrors, UnknownCommandKeepsWhatCameBefore)
{
    THtCustomPath path;
    try {
        // The cubic before K is kept: Parse records each command as it goes and throws at the
        // unknown letter.
        path.Parse(u"M0 0 C1 1 2 2 3 3 K 1 1");
        FAIL() << "no error";
    } catch (const EHtPath& e) {
        EXPECT_STREQ(e.what(), "Unknown path command K");
    }
    EXPECT_EQ(ToUTF8(path.AsString()), "M0 0 C1 1,2 2,3 3 ");
}

TEST(PathDataErrors, StrayCharactersAndNumbersWithoutCommandAreSkipped)
{
    // Numbers before the first command and stray characters are passed over; numbers after Z start
    // no new segment.
    EXPECT_EQ(ToUTF8(Parsed("3 4 M1 1 # .. - L2 2")->AsString()), "M1 1 L2 2 ");
    EXPECT_EQ(ToUTF8(Parsed("M0 0 L1 1 Z 5 5 6")->AsString()), "M0 0 L1 1 Z");
    EXPECT_TRUE(Parsed("")->Empty());
}

TEST(PathDataArcs, RotatedArcEndsAtItsEndPoint)
{
    std::unique_ptr<THtCustomPath> path = Parsed("M0 0 A20 10 30 0 1 30 10");
    // A rotated arc is written as curves, not as an arc record: one move, then one curve record.
    ASSERT_EQ(path->Recs().size(), 2u);
    EXPECT_EQ(path->Recs()[1].Kind, prCurveTo);
    TPointF end = path->LastPoint();
    EXPECT_NEAR(end.X, 30, 1e-3);
    EXPECT_NEAR(end.Y, 10, 1e-3);
    // Every point of the outline lies on the rotated ellipse.
    THtCustomPath ellipse;
    for (const THtPolyline& line : path->Flatten(0.01f))
        for (TPointF p : line.Points) {
            // Map back to the unrotated frame about the arc's centre.
            THtArcCentre arc = ellipse.CalcArc(0, 0, 30, 10, 20, 10, 30, false, true);
            double a = -30 * 3.14159265358979 / 180;
            double x = p.X - arc.CX, y = p.Y - arc.CY;
            // u and v turn the offset from the centre by -30 degrees into the ellipse's own axes,
            // where any point on it gives u * u / (RX * RX) + v * v / (RY * RY) = 1.
            double u = x * std::cos(a) - y * std::sin(a), v = x * std::sin(a) + y * std::cos(a);
            EXPECT_NEAR(u * u / (arc.RX * arc.RX) + v * v / (arc.RY * arc.RY), 1.0, 0.01);
        }
}

TEST(PathDataArcs, CentreFormOfEndpointArcs)
{
    THtCustomPath path;
    // The four choices of flags give the four arcs between two points.
    struct {
        bool Large, Sweep;
        float CX, CY, Sweep2;
    } cases[] = {
        {false, true, 0, 10, 90},
        {false, false, 10, 0, -90},
        {true, true, 10, 0, 270},
        {true, false, 0, 10, -270},
    };
    for (const auto& c : cases) {
        // From (0, 0) to (10, 10) with radius 10 the centre is (0, 10) or (10, 0); the small arc
        // sweeps 90 degrees and the large one 270, with the sign following the sweep flag.
        THtArcCentre arc = path.CalcArc(0, 0, 10, 10, 10, 10, 0, c.Large, c.Sweep);
        ASSERT_TRUE(arc.Valid);
        EXPECT_NEAR(arc.CX, c.CX, 1e-4) << c.Large << c.Sweep;
        EXPECT_NEAR(arc.CY, c.CY, 1e-4) << c.Large << c.Sweep;
        EXPECT_NEAR(arc.SweepAngle, c.Sweep2, 1e-3) << c.Large << c.Sweep;
        EXPECT_NEAR(arc.RX, 10, 1e-4);
    }
    // Equal end points give no arc, and so does a zero radius.
    EXPECT_FALSE(path.CalcArc(3, 3, 3, 3, 10, 10, 0, false, true).Valid);
    EXPECT_FALSE(path.CalcArc(0, 0, 3, 3, 0, 10, 0, false, true).Valid);
    // Radii too small for the chord grow in proportion until the chord is a diameter.
    THtArcCentre grown = path.CalcArc(0, 0, 40, 0, 2, 1, 0, false, true);
    // The chord is 40, but radii 2 and 1 span only 4 across, so both scale by 10 to 20 and 10 and
    // the centre falls on the chord's midpoint, x = 20.
    EXPECT_NEAR(grown.RX, 20, 1e-3);
    EXPECT_NEAR(grown.RY, 10, 1e-3);
    EXPECT_NEAR(grown.CX, 20, 1e-3);
}

} // namespace
