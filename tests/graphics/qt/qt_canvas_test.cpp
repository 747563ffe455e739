// The Qt canvas on a QImage: where shapes land by the pixel rules, brushes
// and pens, clips, matrices, images, shadows, scenes and their errors.

#include <QBuffer>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

#include "graphics/brush.h"
#include "graphics/fixed_metric_canvas.h"
#include "graphics/image.h"
#include "graphics/path.h"
#include "graphics/qt/qt_bitmap.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "qt_test_support.h"

using namespace qb;
using namespace qb::test;

namespace {

// Tests the Qt canvas by drawing on a fresh off-screen canvas from TImageCanvas, calling Finish to
// get the QImage, and checking chosen pixels against expected colours, mostly with a tolerance
// through Near. Parameterised suites cover where shapes land, which way arcs turn and which way
// gradients run. Single tests cover gradient and dashed pens, shadows, images, scenes on outside
// devices or painters, layers, hit testing and bitmaps. Pixels are read only after Finish, so all
// drawing has to happen before it. The colour constants are opaque ARGB values with alpha in the
// top byte.
constexpr QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// A device pixel and the colour expected there; where only the position is compared, Color is left
// at 0.
struct TPixel {
    int X, Y;
    QRgb Color;
};

// One drawing on a 60 x 40 canvas and the pixels it must give.
struct TShapeCase {
    // Doubles as the gtest case name, so it must be unique and made only of letters, digits and
    // underscores.
    const char* Name;
    // Passed to TImageCanvas as the zoom, so at 2 each document unit covers two device pixels.
    float Scale;
    std::function<void(THtCanvasQt&)> Draw;
    std::vector<TPixel> Pixels;
};

// gtest finds this overload by argument-dependent lookup and prints the case by its name instead
// of dumping its bytes.
void PrintTo(const TShapeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ShapePixels : public testing::TestWithParam<TShapeCase> {};

TEST_P(ShapePixels, LandOnTheirPixels)
{
    const TShapeCase& c = GetParam();
    TImageCanvas canvas(60, 40, c.Scale);
    c.Draw(canvas.Canvas());
    const QImage& image = canvas.Finish();
    // A tolerance of 2 absorbs antialiasing rounding while still telling a covered pixel from a
    // half-covered one.
    for (const TPixel& p : c.Pixels)
        EXPECT_TRUE(Near(image.pixel(p.X, p.Y), p.Color, 2))
            << "(" << p.X << ", " << p.Y << ") is " << PixelText(image, p.X, p.Y);
}

void FillRed(THtCanvasQt& c, float x, float y, float w, float h)
{
    // The brush comes from the canvas by reference, so the canvas keeps owning it.
    c.FillRectangle(c.GetBrush(kRed), x, y, w, h);
}

// A rectangle with a smaller one inside, both drawn the same way round.
void FillNestedRectangles(THtCanvasQt& c, bool Winding)
{
    // Both rectangles are added in the same direction, so inside the inner one the winding count
    // is 2; even-odd treats that as outside and leaves a hole, while nonzero winding fills it.
    std::unique_ptr<THtPath> path = c.Kind().CreatePath();
    path->AddRectangle(10, 5, 40, 30);
    path->CloseFigure();
    path->AddRectangle(20, 15, 20, 10);
    path->CloseFigure();
    path->SetFillModeWinding(Winding);
    c.FillPath(c.GetBrush(kRed), *path);
}

// Fill rectangles take x, y, width and height, and their right and bottom edges are exclusive:
// FillRed(10, 10, 20, 10) covers columns 10..29 and rows 10..19. TRectF, as used by the clips,
// round rects and images, holds left, top, right and bottom instead.
const TShapeCase kShapeCases[] = {
    {"FilledRectangleCoversItsPixels", 1, [](THtCanvasQt& c) { FillRed(c, 10, 10, 20, 10); },
        {{10, 10, kRed}, {29, 19, kRed}, {9, 10, kWhite}, {30, 10, kWhite}, {10, 9, kWhite}, {10, 20, kWhite}}},
    {"OnePixelFrameLiesOnItsEdgePixels", 1, [](THtCanvasQt& c) { c.DrawRectangle(c.GetPen(kBlack, 1), 10, 10, 20, 10); },
        {{10, 10, kBlack}, {29, 10, kBlack}, {10, 19, kBlack}, {29, 19, kBlack}, {20, 10, kBlack}, {11, 11, kWhite},
            {9, 10, kWhite}, {30, 15, kWhite}, {20, 20, kWhite}}},
    {"WideFrameIsInsetByHalfItsPen", 1, [](THtCanvasQt& c) { c.DrawRectangle(c.GetPen(kBlack, 3), 10, 10, 20, 10); },
        {{10, 10, kBlack}, {12, 12, kBlack}, {27, 17, kBlack}, {13, 13, kWhite}, {9, 9, kWhite}, {30, 20, kWhite}}},
    {"OnePixelPathLineCoversOneRow", 1,
        [](THtCanvasQt& c) {
            // The line lies on y = 15, a pixel boundary, so a one-pixel pen would straddle two
            // rows unless it is shifted; the checks at rows 14 and 16 show it is not.
            std::unique_ptr<THtPath> path = c.Kind().CreatePath();
            path->AddLine(5, 15, 40, 15);
            c.DrawPath(c.GetPen(kBlack, 1), *path);
        },
        // Half a pixel down and right: the ends cover half their pixels.
        {{6, 15, kBlack}, {39, 15, kBlack}, {5, 15, 0xFF808080}, {40, 15, 0xFF808080}, {20, 14, kWhite},
            {20, 16, kWhite}}},
    {"ZoomScalesTheDocument", 2, [](THtCanvasQt& c) { FillRed(c, 5, 5, 10, 5); },
        {{10, 10, kRed}, {29, 19, kRed}, {9, 10, kWhite}, {30, 10, kWhite}, {10, 20, kWhite}}},
    {"TranslateThenFill", 1,
        [](THtCanvasQt& c) {
            // The translation is applied before the fill, so the rectangle at the origin lands at
            // device (10, 20) and covers pixels 10..14 by 20..24.
            c.TranslateTransform(10, 20);
            FillRed(c, 0, 0, 5, 5);
        },
        {{10, 20, kRed}, {14, 24, kRed}, {9, 20, kWhite}, {15, 20, kWhite}}},
    {"RotationTurnsClockwise", 1,
        [](THtCanvasQt& c) {
            // With y pointing down, +90 maps (x, y) to (-y, x). The rectangle from (5, -1) to (25,
            // 1) becomes x -1..1, y 5..25, and after the move by (30, 10) it covers x 29..31, y
            // 15..35. That is why (30, 20) and (30, 33) are red.
            c.TranslateTransform(30, 10);
            c.RotateTransform(90);
            FillRed(c, 5, -1, 20, 2); // along +x before turning: along +y after
        },
        {{30, 20, kRed}, {30, 33, kRed}, {40, 10, kWhite}, {20, 10, kWhite}}},
    {"ClipRectangleCutsAndRestoreLifts", 1,
        [](THtCanvasQt& c) {
            // SaveState has to come before the clip so that RestoreState removes it; the blue
            // square at (40, 30) lies outside the old clip and shows only because the clip has
            // been lifted.
            c.SaveState();
            c.IntersectClip(TRectF{10, 10, 20, 20});
            FillRed(c, 0, 0, 60, 40);
            c.RestoreState();
            // Drawn after the restore, so it shows that the clip is gone and not just that the red
            // fill was cut.
            c.FillRectangle(c.GetBrush(kBlue), 40, 30, 5, 5);
        },
        {{10, 10, kRed}, {19, 19, kRed}, {9, 15, kWhite}, {20, 15, kWhite}, {15, 20, kWhite}, {42, 32, kBlue}}},
    {"ClipPathCutsToTheOutline", 1,
        [](THtCanvasQt& c) {
            // The circle is built before SaveState; only the clip needs to be inside the saved
            // state.
            std::unique_ptr<THtPath> circle = c.Kind().CreatePath(true);
            circle->AddEllipse(10, 0, 40, 40);
            c.SaveState();
            c.IntersectClip(*circle);
            FillRed(c, 0, 0, 60, 40);
            c.RestoreState();
        },
        {{30, 20, kRed}, {30, 2, kRed}, {11, 1, kWhite}, {49, 39, kWhite}, {5, 20, kWhite}}},
    {"RoundedFillLeavesItsCorners", 1,
        [](THtCanvasQt& c) { c.FillRoundRect(c.GetBrush(kRed), TRectF{10, 5, 50, 35}, 10, 10); },
        {{10, 5, kWhite}, {49, 34, kWhite}, {30, 6, kRed}, {11, 20, kRed}, {30, 20, kRed}}},
    {"RoundedFrameIsInsetWithItsCorners", 1,
        [](THtCanvasQt& c) { c.RoundRect(c.GetPen(kBlack, 1), TRectF{10, 5, 50, 35}, 8, 8); },
        {{10, 5, kWhite}, {30, 5, kBlack}, {10, 20, kBlack}, {30, 20, kWhite}, {49, 20, kBlack}}},
    {"EvenOddLeavesTheHole", 1, [](THtCanvasQt& c) { FillNestedRectangles(c, false); },
        {{12, 7, kRed}, {30, 20, kWhite}}},
    {"WindingFillsTheHole", 1, [](THtCanvasQt& c) { FillNestedRectangles(c, true); },
        {{12, 7, kRed}, {30, 20, kRed}}},
    {"TransparentColourBlends", 1, [](THtCanvasQt& c) { c.FillRectangle(c.GetBrush(0x80FF0000), 0, 0, 10, 10); },
        {{5, 5, 0xFFFF7F7F}}},
    {"ClearFillsTheWholeDevice", 1,
        [](THtCanvasQt& c) {
            // The half scale must not shrink Clear: the corner pixel (59, 39) still turns blue, so
            // Clear covers the whole device whatever the matrix.
            c.ScaleTransform(0.5, 0.5);
            c.Clear(kBlue);
        },
        {{0, 0, kBlue}, {59, 39, kBlue}}},
};

// The name generator turns each case's Name into the test name, so a failure reports, for example,
// QtCanvas/ShapePixels.WindingFillsTheHole.
INSTANTIATE_TEST_SUITE_P(QtCanvas, ShapePixels, testing::ValuesIn(kShapeCases),
    [](const testing::TestParamInfo<TShapeCase>& info) { return std::string(info.param.Name); });

// An arc of a quarter turn from each quadrant's start angle: angles run
// clockwise from 3 o'clock with y down, both for the canvas's arcs and for
// arcs of paths.
struct TArcCase {
    const char* Name;
    // In degrees, clockwise from 3 o'clock; each case sweeps 90 from here.
    float Start;
    TPixel Inked; // on the arc's middle
};

void PrintTo(const TArcCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ArcQuadrants : public testing::TestWithParam<TArcCase> {};

TEST_P(ArcQuadrants, TurnClockwiseFromThreeOClock)
{
    // Worked case: Start 0 sweeps from 3 o'clock to 6 o'clock, and its middle at 45 degrees lies
    // 40 * cos 45, about 28, right of and below (50, 50), which is (78, 78).
    const TArcCase& c = GetParam();
    // (cx, cy) = (50, 50), radius 40: the quadrant middles lie near 28 px off.
    const TPixel middles[] = {{78, 78, 0}, {22, 78, 0}, {22, 22, 0}, {78, 22, 0}};
    // The canvas's own DrawArc and a path's AddArc are checked against the same rule, each on a
    // fresh canvas.
    for (bool asPath : {false, true}) {
        TImageCanvas canvas(100, 100);
        THtPen& pen = canvas->GetPen(kBlack, 4);
        if (asPath) {
            std::unique_ptr<THtPath> path = canvas->Kind().CreatePath();
            path->AddArc(10, 10, 80, 80, c.Start, 90);
            canvas->DrawPath(pen, *path);
        } else
            canvas->DrawArc(pen, 10, 10, 80, 80, c.Start, 90);
        // Finish comes after drawing in each pass, since the image is read per way of drawing.
        const QImage& image = canvas.Finish();
        for (const TPixel& m : middles) {
            // Exactly one of the four middles may be inked, so an arc that runs the wrong way or
            // too far fails at another middle.
            bool expected = m.X == c.Inked.X && m.Y == c.Inked.Y;
            // A 4-pixel pen leaves the middle pixel well away from white, while an untouched pixel
            // stays within 60 of white.
            EXPECT_EQ(!Near(image.pixel(m.X, m.Y), kWhite, 60), expected)
                << (asPath ? "path " : "canvas ") << "(" << m.X << ", " << m.Y << ") is " << PixelText(image, m.X, m.Y);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(QtCanvas, ArcQuadrants,
    testing::Values(TArcCase{"BottomRight", 0, {78, 78, 0}}, TArcCase{"BottomLeft", 90, {22, 78, 0}},
        TArcCase{"TopLeft", 180, {22, 22, 0}}, TArcCase{"TopRight", 270, {78, 22, 0}}),
    [](const testing::TestParamInfo<TArcCase>& info) { return std::string(info.param.Name); });

// Linear gradients from their start colour to their end colour: along a
// rectangle's diagonal, or by angle (0 up, 90 right, 180 down, 270 left)
// over the filled box.
struct TGradientCase {
    const char* Name;
    TRectF Line; // a single point means: by angle
    float Angle;
    TPixel Start, End;
};

void PrintTo(const TGradientCase& c, std::ostream* os)
{
    *os << c.Name;
}

class GradientEnds : public testing::TestWithParam<TGradientCase> {};

TEST_P(GradientEnds, HaveTheirColours)
{
    const TGradientCase& c = GetParam();
    TImageCanvas canvas(100, 100);
    // The brush belongs to the test through the unique_ptr, not to the canvas.
    std::unique_ptr<THtBrush> brush = canvas->Kind().CreateBrush(0);
    TRectF box{0, 0, 100, 100};
    brush->CreateGradient(c.Line, kRed, kBlue, c.Angle, box);
    // Stops at 0 and 1 with the same two colours, so the ends must be pure red and pure blue.
    const float positions[] = {0, 1};
    const TAlphaColor colors[] = {kRed, kBlue};
    brush->SetGradientColors(positions, colors);
    canvas->FillRectangle(*brush, box);
    const QImage& image = canvas.Finish();
    EXPECT_TRUE(Near(image.pixel(c.Start.X, c.Start.Y), kRed, 12)) << PixelText(image, c.Start.X, c.Start.Y);
    EXPECT_TRUE(Near(image.pixel(c.End.X, c.End.Y), kBlue, 12)) << PixelText(image, c.End.X, c.End.Y);
    // The centre must be far from both ends, which rules out a hard split in place of a blend.
    EXPECT_FALSE(Near(image.pixel(50, 50), kRed, 60));
    EXPECT_FALSE(Near(image.pixel(50, 50), kBlue, 60));
}

// Angle cases start at the edge opposite the direction: AngleUp (0) starts red at the bottom (50,
// 99) and ends blue at the top (50, 0).
INSTANTIATE_TEST_SUITE_P(QtCanvas, GradientEnds,
    testing::Values(TGradientCase{"LeftToRight", {0, 50, 100, 50}, 0, {0, 50, 0}, {99, 50, 0}},
        TGradientCase{"Diagonal", {0, 0, 100, 100}, 0, {0, 0, 0}, {99, 99, 0}},
        TGradientCase{"AngleUp", {}, 0, {50, 99, 0}, {50, 0, 0}},
        TGradientCase{"AngleRight", {}, 90, {0, 50, 0}, {99, 50, 0}},
        TGradientCase{"AngleDown", {}, 180, {50, 0, 0}, {50, 99, 0}},
        TGradientCase{"AngleLeft", {}, 270, {99, 50, 0}, {0, 50, 0}}),
    [](const testing::TestParamInfo<TGradientCase>& info) { return std::string(info.param.Name); });

TEST(QtCanvas, RadialGradientFromCentreToRim)
{
    TImageCanvas canvas(100, 100);
    std::unique_ptr<THtBrush> brush = canvas->Kind().CreateBrush(0);
    brush->CreateRadialGradient(10, 0, 40, 50, 40, 50, 40, nullptr); // centre (50, 50) after the offset
    const float positions[] = {0, 1};
    const TAlphaColor colors[] = {kRed, kBlue};
    brush->SetGradientColors(positions, colors);
    canvas->FillRectangle(*brush, 0, 0, 100, 100);
    const QImage& image = canvas.Finish();
    EXPECT_TRUE(Near(image.pixel(50, 50), kRed, 12)) << PixelText(image, 50, 50);
    EXPECT_TRUE(Near(image.pixel(95, 50), kBlue, 12)) << PixelText(image, 95, 50);
    // The corner lies farther from the centre than the checked rim point, so it shows that colour
    // past the last stop stays blue.
    EXPECT_TRUE(Near(image.pixel(2, 2), kBlue, 12)) << PixelText(image, 2, 2);
}

// A pen with a gradient brush paints its stroke with the gradient, and
// GetPen hands the pen back plain.
TEST(QtCanvas, GradientPenStrokesWithItsBrush)
{
    TImageCanvas canvas(100, 20);
    auto brush = canvas->Kind().CreateBrush(0);
    brush->CreateGradient(TRectF{0, 10, 100, 10}, kRed, kBlue, 90, TRectF{0, 0, 100, 20});
    const float positions[] = {0, 1};
    const TAlphaColor colors[] = {kRed, kBlue};
    brush->SetGradientColors(positions, colors);
    // The pen is taken before its Fill is set, and the move hands the gradient brush to the pen.
    THtPen& pen = canvas->GetPen(kBlack, 6);
    pen.Fill = std::move(brush);
    canvas->DrawLine(pen, 0, 10, 100, 10);
    // Checked before Finish: asking again for a pen returns it without the gradient fill set
    // above.
    EXPECT_EQ(canvas->GetPen(kBlack, 1).Fill, nullptr);
    const QImage& image = canvas.Finish();
    EXPECT_TRUE(Near(image.pixel(2, 10), kRed, 20)) << PixelText(image, 2, 10);
    EXPECT_TRUE(Near(image.pixel(97, 10), kBlue, 20)) << PixelText(image, 97, 10);
    // Eight pixels above a 6-pixel line lying on y = 10, outside its half width of 3, so the
    // stroke must not bleed there.
    EXPECT_TRUE(Near(image.pixel(50, 2), kWhite, 8)) << PixelText(image, 50, 2);
}

// The ink runs along row y, as (start, length) pairs.
std::vector<std::pair<int, int>> InkRuns(const QImage& image, int y)
{
    // Consecutive pixels that are not near white join one run. For example, ink at x 0..5 and
    // 10..15 gives {(0, 6), (10, 6)}.
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x)
        if (!Near(image.pixel(x, y), kWhite, 100)) {
            // A pixel starts a new run unless it sits right after the end of the last one.
            if (!runs.empty() && runs.back().first + runs.back().second == x)
                ++runs.back().second;
            else
                runs.emplace_back(x, 1);
        }
    return runs;
}

TEST(QtCanvas, DashesBreakTheLine)
{
    TImageCanvas canvas(100, 20);
    THtPen& pen = canvas->GetPen(kBlack, 2);
    const float dashes[] = {6, 4}; // pixels: 3 and 2 pen widths
    pen.SetDashes(dashes);
    canvas->DrawLine(pen, 0, 5, 100, 5);
    THtPen& styled = canvas->GetPen(kBlack, 2);
    styled.SetStyle(hpsDash);
    canvas->DrawLine(styled, 0, 15, 100, 15);
    const QImage& image = canvas.Finish();
    std::vector<std::pair<int, int>> runs = InkRuns(image, 5);
    // A 10-pixel period over a 100-pixel line gives exactly 10 dashes.
    ASSERT_EQ(runs.size(), 10u);
    for (const auto& [start, length] : runs)
        EXPECT_NEAR(length, 6, 1) << start;
    // Each dash begins one period, 6 + 4 = 10 pixels, after the last.
    EXPECT_NEAR(runs[1].first - runs[0].first, 10, 1);
    // The length of the hpsDash pattern is not pinned here, only that the line is broken into
    // several pieces.
    EXPECT_GE(InkRuns(image, 15).size(), 5u);
    // GetPen hands the pen back solid.
    EXPECT_TRUE(canvas->GetPen(kBlack, 2).Dashes.empty());
}

TEST(QtCanvas, ShadowsBlurOutsideOrInsideTheBox)
{
    TImageCanvas canvas(120, 60);
    THtShadowProps outer;
    // TRectF is left, top, right, bottom here, so the box spans 10..40; moved by 6 its shadow body
    // spans 16..46.
    outer.R = TRectF{10, 10, 40, 40};
    outer.HOffset = outer.VOffset = 6;
    outer.Blur = 4;
    outer.Color = kBlack;
    canvas->DrawShadow(nullptr, outer);
    // The copy keeps the offset, blur and colour, so only the box and the Inset flag differ.
    THtShadowProps inset = outer;
    inset.R = TRectF{70, 10, 110, 50};
    inset.Inset = true;
    canvas->DrawShadow(nullptr, inset);
    const QImage& image = canvas.Finish();
    // Outer: under the lower right edge, fading out; the box itself and far away untouched.
    EXPECT_LT(qRed(image.pixel(44, 44)), 160) << PixelText(image, 44, 44);
    // (44, 44) is inside the moved box and (52, 52) is past its edge, where the blur thins out, so
    // the second is lighter.
    EXPECT_LT(qRed(image.pixel(44, 44)), qRed(image.pixel(52, 52)));
    // (25, 25) lies inside the box itself, so the outer shadow is not drawn under the box.
    EXPECT_TRUE(Near(image.pixel(25, 25), kWhite, 2)) << PixelText(image, 25, 25);
    EXPECT_TRUE(Near(image.pixel(5, 55), kWhite, 2)) << PixelText(image, 5, 55);
    // Inset: dark along the top left inner edge, light in the middle, nothing outside.
    EXPECT_LT(qRed(image.pixel(71, 30)), 120) << PixelText(image, 71, 30);
    EXPECT_GT(qRed(image.pixel(95, 35)), 200) << PixelText(image, 95, 35);
    // Just left of the inset box at 70: an inset shadow stays inside its box.
    EXPECT_TRUE(Near(image.pixel(68, 30), kWhite, 2)) << PixelText(image, 68, 30);
}

TEST(QtCanvas, RepeatedShadowsAreBlurredOnce)
{
    TImageCanvas canvas(200, 60);
    THtShadowProps props;
    props.HOffset = props.VOffset = 3;
    props.Blur = 6;
    props.Color = kBlack;
    // Three boxes of the same size, 70 pixels apart, with the same blur and offset.
    for (float x : {10.0f, 80.0f, 150.0f}) {
        props.R = TRectF{x, 10, x + 30, 40};
        canvas->DrawShadow(nullptr, props);
    }
    const QImage& image = canvas.Finish();
    // The same picture in each place.
    for (int dx : {70, 140})
        EXPECT_EQ(image.pixel(42, 42), image.pixel(42 + dx, 42));
}

QByteArray EncodedImage(const QImage& image, const char* format)
{
    QByteArray bytes;
    // The QBuffer writes into bytes, which holds the encoded data after save returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encode is reported here but still returns the bytes, which may then be empty.
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

std::unique_ptr<THtImage> FourColourImage()
{
    QImage source(2, 2, QImage::Format_ARGB32);
    source.setPixel(0, 0, kRed);
    source.setPixel(1, 0, 0xFF00FF00);
    source.setPixel(0, 1, kBlue);
    source.setPixel(1, 1, kBlack);
    // Encoding to PNG and loading back through CreateImage tests decoding from bytes rather than
    // wrapping a QImage directly.
    QByteArray png = EncodedImage(source, "PNG");
    return QtCanvasKind().CreateImage(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png.constData()), size_t(png.size())));
}

TEST(QtCanvas, ImagesStretchIntoTheirRectangle)
{
    std::unique_ptr<THtImage> image = FourColourImage();
    ASSERT_TRUE(image->Loaded());
    TImageCanvas canvas(60, 40);
    canvas->DrawImage(*image, TRectF{0, 0, 40, 40}, 1);
    canvas->DrawImage(*image, TRectF{50, 0, 52, 2}, 1); // its own size: pixel for pixel
    // The 2 x 2 image spread over 10 x 10 at opacity 0.5: its top left red blends with white into
    // 0xFFFF7F7F.
    canvas->DrawImage(*image, TRectF{50, 20, 60, 30}, 0.5f);
    const QImage& out = canvas.Finish();
    // Smoothly stretched: pure colours towards the corners.
    EXPECT_TRUE(Near(out.pixel(5, 5), kRed)) << PixelText(out, 5, 5);
    EXPECT_TRUE(Near(out.pixel(35, 5), 0xFF00FF00)) << PixelText(out, 35, 5);
    EXPECT_TRUE(Near(out.pixel(5, 35), kBlue)) << PixelText(out, 5, 35);
    EXPECT_TRUE(Near(out.pixel(35, 35), kBlack)) << PixelText(out, 35, 35);
    // The middle of the top row lies between the red and green source pixels, so smooth scaling
    // leaves it well away from pure red.
    EXPECT_FALSE(Near(out.pixel(20, 5), kRed, 40)) << PixelText(out, 20, 5);
    // At its own size no filtering applies, so the pixels compare exactly.
    EXPECT_EQ(out.pixel(50, 0), kRed);
    EXPECT_EQ(out.pixel(51, 1), kBlack);
    EXPECT_TRUE(Near(out.pixel(51, 21), 0xFFFF7F7F)) << PixelText(out, 51, 21);
}

TEST(QtCanvas, TiledImagesRepeatFromTheOrigin)
{
    std::unique_ptr<THtImage> image = FourColourImage();
    TImageCanvas canvas(60, 40);
    // 10 x 10 tiles over (0, 0, 40, 20), shifted left by 5 pixels: tile
    // columns begin at -5, 5, 15 and 25. Each image pixel is pure at its
    // centre, 2.5 and 7.5 pixels into a tile.
    canvas->TileImage(*image, TRectF{0, 0, 40, 20}, 0, 1, true, true, TPointF{5, 0}, 10, 10);
    // One tile only, down from (45, 0).
    canvas->TileImage(*image, TRectF{45, 0, 60, 40}, 0, 1, false, false, TPointF{0, 0}, 10, 10);
    const QImage& out = canvas.Finish();
    EXPECT_TRUE(Near(out.pixel(2, 2), 0xFF00FF00)) << PixelText(out, 2, 2);
    EXPECT_TRUE(Near(out.pixel(7, 2), kRed)) << PixelText(out, 7, 2);
    EXPECT_TRUE(Near(out.pixel(17, 17), kBlue)) << PixelText(out, 17, 17);
    EXPECT_TRUE(Near(out.pixel(22, 12), 0xFF00FF00)) << PixelText(out, 22, 12);
    // Below the tiled area, which ends at y = 20.
    EXPECT_TRUE(Near(out.pixel(32, 22), kWhite)) << PixelText(out, 32, 22);
    EXPECT_TRUE(Near(out.pixel(47, 2), kRed)) << PixelText(out, 47, 2);
    // Below the single tile, which is only 10 pixels high.
    EXPECT_TRUE(Near(out.pixel(47, 15), kWhite)) << PixelText(out, 47, 15);
    EXPECT_TRUE(Near(out.pixel(57, 2), kWhite)) << PixelText(out, 57, 2);
}

TEST(QtCanvas, SceneFollowsViewportOffsetAndScale)
{
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The canvas is made without a device; the scene supplies the QImage, which must outlive the
    // scene.
    THtCanvasQt canvas(QtCanvasKind());
    THtCanvasScene scene;
    scene.Canvas = static_cast<QPaintDevice*>(&image);
    // Device mapping traced from the expected point: x = ViewPort left + Scale * (x + OffsetX) and
    // y = Scale * y, so (1, 1) becomes (10 + 2 * 6, 2) = (22, 2).
    scene.ViewPort = TRect{10, 0, 60, 40};
    scene.OffsetX = 5;
    scene.Scale = 2;
    canvas.BeginScene(scene);
    // With that mapping the rectangle covers device x 20..23 and y 0..3, which the checks below
    // probe at each edge.
    canvas.FillRectangle(canvas.GetBrush(kRed), 0, 0, 2, 2);
    // The canvas's matrix and the painter's agree.
    EXPECT_EQ(canvas.Painter()->worldTransform().map(QPointF(1, 1)), QPointF(22, 2));
    EXPECT_EQ(TransformPoint(canvas.CurrentMatrix(), TPointF{1, 1}), (TPointF{22, 2}));
    // The pixels are read only after EndScene.
    canvas.EndScene();
    EXPECT_EQ(image.pixel(20, 0), kRed);
    EXPECT_EQ(image.pixel(23, 3), kRed);
    EXPECT_EQ(image.pixel(19, 0), kWhite);
    EXPECT_EQ(image.pixel(24, 0), kWhite);
}

TEST(QtCanvas, ScenesThatCannotBeginAndUnbalancedRestores)
{
    THtCanvasQt canvas(QtCanvasKind());
    THtCanvasScene scene;
    // The catch checks the message and rethrows, so EXPECT_THROW still sees the exception type.
    EXPECT_THROW(
        try { canvas.BeginScene(scene); } catch (const EHtCanvas& e) {
            EXPECT_STREQ(e.what(), "Cannot begin scene");
            throw;
        },
        EHtCanvas);
    QImage empty;
    scene.Canvas = static_cast<QPaintDevice*>(&empty);
    // A null QImage cannot be painted on, so beginning on it throws.
    EXPECT_THROW(canvas.BeginScene(scene), EHtCanvas);
    QImage busy(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter other(&busy);
    scene.Canvas = static_cast<QPaintDevice*>(&busy);
    // Qt allows only one active painter on a device, and other is still painting busy.
    EXPECT_THROW(canvas.BeginScene(scene), EHtCanvas);
    // A painter that is already active can be handed over instead, and is
    // left as it came.
    other.setOpacity(0.25);
    // Two saves and a clip are left open on purpose; EndScene must undo them on the painter it was
    // handed while keeping the painter active and its opacity as it came.
    canvas.BeginScene(other, scene);
    canvas.SaveState();
    canvas.IntersectClip(TRectF{0, 0, 1, 1});
    canvas.SaveState();
    EXPECT_TRUE(other.hasClipping());
    canvas.EndScene();
    EXPECT_TRUE(other.isActive());
    EXPECT_FALSE(other.hasClipping());
    EXPECT_EQ(other.opacity(), 0.25);
    // The painter belongs to the test, which ends it.
    other.end();

    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    scene.Canvas = static_cast<QPaintDevice*>(&image);
    canvas.BeginScene(scene);
    canvas.SaveState();
    canvas.RestoreState();
    // The one save has already been restored, so another restore has nothing to pop and throws.
    EXPECT_THROW(canvas.RestoreState(), EHtCanvas);
    canvas.EndScene();
}

// Drawings inside a layer composite as one picture at its opacity, under
// the matrix and clip that were set when it began; a layer left open ends
// with the scene, and one begun outside a scene is harmless.
TEST(QtCanvas, LayersCompositeAtTheirOpacity)
{
    // The translation comes before SaveState, so it survives the RestoreState that lifts the clip.
    TImageCanvas c(40, 20);
    c->TranslateTransform(10, 0);
    c->SaveState();
    c->IntersectClip(TRectF{0, 0, 20, 20});
    // The clip (0..20 in x) is in place when the layer begins, so it stays on the whole layer.
    c->BeginLayer(0.5f);
    c->FillRectangle(c->GetBrush(0xFF0000FF), 0, 0, 15, 10);
    // Both blues are opaque inside the layer, so the overlap stays one colour and the layer is
    // blended once at half opacity, giving 0xFF7F7FFF.
    c->FillRectangle(c->GetBrush(0xFF0000FF), 5, 0, 15, 10); // overlaps the first
    c->SaveState();
    // With the translation this clip covers device x 10..14 and rows 10..19, where red paints over
    // white in the layer.
    c->IntersectClip(TRectF{0, 10, 5, 20});
    c->FillRectangle(c->GetBrush(0xFFFF0000), 0, 0, 40, 20);
    c->RestoreState();
    c->EndLayer();
    c->RestoreState();
    c->BeginLayer(0.5f);
    // Device x 32..36 and rows 10..14, since only the translation remains in force.
    c->FillRectangle(c->GetBrush(0xFF00FF00), 22, 10, 5, 5);
    const QImage& image = c.Finish(); // the second layer is still open
    EXPECT_TRUE(Near(image.pixel(12, 5), 0xFF7F7FFF, 2)) << PixelText(image, 12, 5);
    EXPECT_TRUE(Near(image.pixel(20, 5), 0xFF7F7FFF, 2)) << PixelText(image, 20, 5); // the overlap is no darker
    EXPECT_TRUE(Near(image.pixel(12, 15), 0xFFFF7F7F, 2)) << PixelText(image, 12, 15);
    // Device x 16 lies outside the inner clip and below the blue fills, which cover only rows
    // 0..9.
    EXPECT_EQ(image.pixel(16, 15), 0xFFFFFFFF);                                        // clipped inside the layer
    EXPECT_EQ(image.pixel(5, 5), 0xFFFFFFFF);                                          // the matrix moved it
    // Green at half over white; this shows that Finish composites the layer left open.
    EXPECT_TRUE(Near(image.pixel(34, 12), 0xFF7FFF7F, 2)) << PixelText(image, 34, 12);

    THtCanvasQt idle(QtCanvasKind());
    // No scene is active; beginning and ending a layer, and one extra EndLayer, must neither throw
    // nor crash.
    idle.BeginLayer(0.5f);
    idle.EndLayer();
    idle.EndLayer();
}

TEST(QtCanvas, HitTestsFollowTheOutline)
{
    const THtCanvasKind& kind = QtCanvasKind();
    std::unique_ptr<THtPath> path = kind.CreatePath();
    path->AddEllipse(0, 0, 40, 20);
    EXPECT_TRUE(kind.PointInPath(20, 10, *path));
    EXPECT_FALSE(kind.PointInPath(1, 1, *path));
    // (40, 10) is the ellipse's rightmost point, and 2 is the distance allowed from the outline.
    EXPECT_TRUE(kind.PointOnPath(40, 10, *path, 2));
    // The centre is inside the shape but far from its outline.
    EXPECT_FALSE(kind.PointOnPath(20, 10, *path, 2));
    // A path of another kind is answered from its recorded form.
    std::unique_ptr<THtPath> recorded = FixedMetricCanvasKind().CreatePath();
    recorded->AddRectangle(0, 0, 10, 10);
    EXPECT_TRUE(kind.PointInPath(5, 5, *recorded));
    EXPECT_FALSE(kind.PointInPath(15, 5, *recorded));
}

TEST(QtCanvas, BitmapsFillAndDrawOntoACanvas)
{
    std::unique_ptr<THtBitmap> bitmap = QtCanvasKind().CreateBitmap(10, 10, false);
    ASSERT_TRUE(bitmap);
    bitmap->FillRect(TRect{0, 0, 10, 10}, kBlue);
    // The left half, columns 0..4, is made fully transparent, which shows as white once drawn.
    bitmap->FillRect(TRect{0, 0, 5, 10}, 0x00000000);
    // The bitmap is widened after filling; the test expects the new columns 10..19 to show white.
    bitmap->SetSize(20, 10);
    EXPECT_EQ(bitmap->Width(), 20);
    TImageCanvas canvas(30, 10);
    bitmap->DrawOnCanvas(canvas.Canvas(), TRectF{0, 0, 20, 10}, 255, true);
    const QImage& out = canvas.Finish();
    EXPECT_EQ(out.pixel(2, 5), kWhite);
    // The blue half stays on the same pixels after drawing at full alpha, 255.
    EXPECT_EQ(out.pixel(7, 5), kBlue);
    EXPECT_EQ(out.pixel(15, 5), kWhite);
}

} // namespace
