// The recorded path: what each operation records, bounds and transforms,
// hit tests on lines and curves, and the base shapes built from lines and arcs.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "graphics/custom_path.h"

using namespace qb;

namespace {

void ExpectRect(const TRectF& r, float l, float t, float w, float h, float tolerance = 1e-3f)
{
    EXPECT_NEAR(r.Left, l, tolerance);
    EXPECT_NEAR(r.Top, t, tolerance);
    EXPECT_NEAR(r.Width(), w, tolerance);
    EXPECT_NEAR(r.Height(), h, tolerance);
}

std::string Kinds(const THtCustomPath& path)
{
    static const char* names[] = {"M", "L", "C", "A", "S", "Z", "E", "Q"};
    std::string s;
    for (const THtPathRec& rec : path.Recs())
        s += names[rec.Kind];
    return s;
}

TEST(CustomPathRecords, LinesMovesAndFigures)
{
    THtCustomPath path;
    path.MoveTo(0, 0);
    path.MoveTo(1, 1); // consecutive moves collapse
    path.LineTo(5, 1);
    path.LineTo(5, 1); // the same point again adds nothing
    path.CloseFigure();
    path.LineTo(7, 7); // no current point after a close: a move
    path.LineTo(8, 8);
    EXPECT_EQ(Kinds(path), "MLZML");
    EXPECT_EQ(ToUTF8(path.AsString()), "M1 1 L5 1 ZM7 7 L8 8 ");
    EXPECT_EQ(path.LastPoint(), (TPointF{8, 8}));
}

TEST(CustomPathRecords, AddLineContinuesTheFigureAtItsEnd)
{
    THtCustomPath path;
    path.AddLine(0, 0, 10, 0);
    path.AddLine(10, 0, 10, 10);
    path.AddLine(20, 20, 30, 30);
    EXPECT_EQ(Kinds(path), "MLLML");
}

TEST(CustomPathRecords, LastPointAfterEachKind)
{
    THtCustomPath path;
    EXPECT_EQ(path.LastPoint(), (TPointF{0, 0}));
    path.AddArc(0, 0, 20, 10, 0, 90); // ends at the bottom of the ellipse
    EXPECT_NEAR(path.LastPoint().X, 10, 1e-4);
    EXPECT_NEAR(path.LastPoint().Y, 10, 1e-4);
    path.CloseFigure();
    path.StartFigure();
    EXPECT_NEAR(path.LastPoint().Y, 10, 1e-4);
    EXPECT_FALSE(path.CurrentPoint());
    path.AddEllipse(0, 0, 4, 4);
    EXPECT_FALSE(path.CurrentPoint());
}

TEST(CustomPathRecords, QuadraticRunsOfTwoPointsStayQuadratic)
{
    THtCustomPath path;
    path.MoveTo(0, 0);
    TPointF two[] = {{5, 10}, {10, 0}};
    path.AddQBeziers(two);
    TPointF three[] = {{10, 0}, {15, -10}, {20, 0}};
    path.AddQBeziers(three);
    EXPECT_EQ(Kinds(path), "MQC");
    EXPECT_EQ(ToUTF8(path.AsString()), "M0 0 Q5 10 10 0 C13.3333 -6.6667,16.6667 -6.6667,20 0 ");
    ExpectRect(path.GetBounds(), 0, -5, 20, 10);
}

TEST(CustomPathBounds, EmptyEllipseAndCurves)
{
    THtCustomPath path;
    EXPECT_EQ(path.GetBounds(), TRectF{});
    path.AddEllipse(10, 20, 30, 40);
    ExpectRect(path.GetBounds(), 10, 20, 30, 40);
    // A curve bulging past its end points is bounded by its extreme, not its controls.
    THtCustomPath bulge;
    bulge.Parse(u"M0 0 C0 -40 40 -40 40 0");
    ExpectRect(bulge.GetBounds(), 0, -30, 40, 30);
}

TEST(CustomPathBounds, TransformedPaths)
{
    THtCustomPath square;
    square.AddRectangle(0, 0, 10, 10);
    THtMatrixData rotate = RotationMatrix(45);
    float half = 10 * std::sqrt(2.0f) / 2;
    ExpectRect(square.GetBounds(&rotate), -half, 0, 2 * half, 2 * half);
    // The path itself is unchanged by a bounds query.
    ExpectRect(square.GetBounds(), 0, 0, 10, 10);

    // A circle rotated keeps its bounds; scaled, they scale.
    THtCustomPath circle;
    circle.AddEllipse(-5, -5, 10, 10);
    ExpectRect(circle.GetBounds(&rotate), -5, -5, 10, 10, 0.05f);
    THtMatrixData scale = MultiplyMatrix(ScalingMatrix(2, 3), TranslationMatrix(100, 0));
    ExpectRect(circle.GetBounds(&scale), 90, -15, 20, 30, 0.05f);
}

TEST(CustomPathTransform, ArcsBecomeCurvesUnlessOnlyMoved)
{
    THtCustomPath path;
    path.MoveTo(20, 0);
    path.AddArc(0, -10, 20, 20, 0, 90);
    path.AddEllipse(10, 0, 4, 2);
    THtCustomPath moved;
    moved.AddPath(path);
    moved.Transform(TranslationMatrix(5, 5));
    EXPECT_EQ(Kinds(moved), "MAE");
    ExpectRect(moved.GetBounds(), 15, 5, 10, 10);

    THtCustomPath scaled;
    scaled.AddPath(path);
    scaled.Transform(ScalingMatrix(2, 2));
    EXPECT_EQ(Kinds(scaled), "MCMCZ");
    ExpectRect(scaled.GetBounds(), 20, 0, 20, 20, 0.05f);
    EXPECT_TRUE(scaled.HasCurves());
}

TEST(CustomPathShape, RectanglesAreRectangles)
{
    THtCustomPath rect;
    rect.AddRectangle(1, 2, 3, 4);
    EXPECT_TRUE(rect.IsRect());
    EXPECT_FALSE(rect.HasCurves());
    THtCustomPath diagonal;
    diagonal.Parse(u"M0 0 L10 0 L10 10 L0 0");
    EXPECT_FALSE(diagonal.IsRect());
    THtCustomPath rounded;
    rounded.AddRoundRect(0, 0, 20, 20, 4, 4);
    EXPECT_FALSE(rounded.IsRect());
    EXPECT_TRUE(rounded.HasCurves());
    ExpectRect(rounded.GetBounds(), -0.5f, -0.5f, 21, 21);
}

TEST(CustomPathHitTest, FillRulesAndCurves)
{
    // Two nested squares drawn the same way round: the hole is filled by the
    // winding rule and empty by the even-odd rule.
    THtCustomPath nested;
    nested.Parse(u"M0 0 H30 V30 H0 Z M10 10 H20 V20 H10 Z");
    EXPECT_TRUE(nested.ContainsPoint(15, 15));
    EXPECT_TRUE(nested.ContainsPoint(5, 5));
    nested.SetFillModeWinding(false);
    EXPECT_FALSE(nested.ContainsPoint(15, 15));
    EXPECT_TRUE(nested.ContainsPoint(5, 5));
    EXPECT_FALSE(nested.ContainsPoint(35, 5));

    THtCustomPath circle;
    circle.AddEllipse(0, 0, 20, 20);
    EXPECT_TRUE(circle.ContainsPoint(10, 10));
    EXPECT_TRUE(circle.ContainsPoint(10, 0.5f));
    EXPECT_FALSE(circle.ContainsPoint(1, 1)); // inside the box, outside the circle

    // An open curve: its stroke passes through the curve's middle point.
    THtCustomPath curve;
    curve.Parse(u"M0 0 Q50 100 100 0");
    EXPECT_TRUE(curve.PointOnOutline(50, 50, 2));
    EXPECT_FALSE(curve.PointOnOutline(50, 53, 2));
    EXPECT_TRUE(curve.PointOnOutline(50, 53, 8));
    // Filling closes it: the area between the curve and its chord.
    EXPECT_TRUE(curve.ContainsPoint(50, 25));
    EXPECT_FALSE(curve.ContainsPoint(50, -1));

    THtCustomPath arc;
    arc.Parse(u"M0 0 A10 10 0 0 1 20 0");
    EXPECT_TRUE(arc.PointOnOutline(10, -10, 1));
    EXPECT_FALSE(arc.PointOnOutline(10, 10, 1));
}

TEST(CustomPathShape, RoundRectangleCorners)
{
    THtCustomPath path;
    path.AddRoundRect(0, 0, 100, 50, 10, 10);
    // The corners of the grown box are cut off, the middle of each edge is on it.
    EXPECT_FALSE(path.ContainsPoint(-0.2f, -0.2f));
    EXPECT_TRUE(path.PointOnOutline(50, -0.5f, 0.1f));
    EXPECT_TRUE(path.PointOnOutline(100.5f, 25, 0.1f));
    EXPECT_TRUE(path.ContainsPoint(3, 3));
}

TEST(PathAngles, EllipseAndCircleConversionsAreInverse)
{
    THtCustomPath path;
    for (float t : {0.3f, 1.2f, 2.0f, 3.5f, 5.9f}) {
        float polar = path.THtPath::XEllipse(t, 20, 10);
        EXPECT_NEAR(THtPath::XCircle(polar, 20, 10), t, 1e-5);
        // The polar angle points at the same ellipse point.
        double x = 20 * std::cos(t), y = 10 * std::sin(t);
        EXPECT_NEAR(std::atan2(y, x), std::remainder(double(polar), 2 * 3.14159265358979), 1e-5);
    }
    // Recorded paths take parametric angles as they are.
    EXPECT_EQ(path.XEllipse(1.2f, 20, 10), 1.2f);
}

TEST(PathAngles, ArcToBezierStaysOnTheEllipse)
{
    for (float sweep : {0.5f, 1.5707964f, 3.0f, -4.0f, 6.2831855f}) {
        std::vector<TPointF> pts;
        THtPath::ArctoBezier(5, 5, 20, 10, 0.25f, sweep, pts);
        int segments = int(std::ceil(std::fabs(sweep) / 1.5707964f - 1e-6f));
        ASSERT_EQ(pts.size(), size_t(3 * segments + 1)) << sweep;
        THtCustomPath path;
        path.AddBeziers(pts);
        for (const THtPolyline& line : path.Flatten(0.01f))
            for (TPointF p : line.Points) {
                double u = (p.X - 5) / 20.0, v = (p.Y - 5) / 10.0;
                EXPECT_NEAR(u * u + v * v, 1.0, 0.002) << sweep;
            }
        EXPECT_NEAR(pts.back().X, 5 + 20 * std::cos(0.25 + sweep), 1e-3);
        EXPECT_NEAR(pts.back().Y, 5 + 10 * std::sin(0.25 + sweep), 1e-3);
    }
    std::vector<TPointF> none;
    THtPath::ArctoBezier(0, 0, 1, 1, 0, 0, none);
    EXPECT_TRUE(none.empty());
}

TEST(CustomPathText, EllipsesAndWholeTurnsSurviveBeingWritten)
{
    THtCustomPath path;
    path.AddEllipse(10, 20, 30, 40);
    path.AddArc(100, 100, 20, 20, 0, 360);
    THtCustomPath again;
    again.Parse(path.AsString());
    ExpectRect(again.GetBounds(), 10, 20, 110, 100, 0.01f);
    EXPECT_TRUE(again.ContainsPoint(25, 40));
    EXPECT_TRUE(again.ContainsPoint(110, 110));
    EXPECT_FALSE(again.ContainsPoint(60, 60));
}

} // namespace
