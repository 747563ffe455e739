// The base canvas on the fixed-metric kind, checked through the recording
// canvas: shapes reduced to paths, saved states, widgets, fonts and their
// collection, brushes and pens, images, backgrounds and paging.

#include <gtest/gtest.h>

#include "css/css_background.h"
#include "graphics/brush.h"
#include "graphics/fixed_metric_canvas.h"
#include "graphics/font.h"
#include "graphics/meta_canvas.h"

using namespace qb;

namespace {

// A recording canvas over the fixed-metric kind, in one scene.
class RecordingTest : public testing::Test {
protected:
    // Every test starts inside a begun, empty scene, so Records shows only what the test draws.
    RecordingTest()
        : Canvas(FixedMetricRecordingKind().CreateCanvas())
    {
        Canvas->BeginScene(THtCanvasScene{});
    }
    THtMetaCanvas& Meta() { return static_cast<THtMetaCanvas&>(*Canvas); }
    // The recorded list rendered as text, one line per record.
    std::string Records() { return ToUTF8(Meta().Meta()->AsText()); }

    std::unique_ptr<THtCanvas> Canvas;
};

// A canvas that records only paths and strings, so the base shapes show.
class TPathOnlyCanvas : public THtCanvas {
public:
    // Only these four primitives reach the recording target; every other drawing call runs
    // THtCanvas's own implementation, which has to reduce it to them.
    explicit TPathOnlyCanvas(THtMetaCanvas& ATarget)
        : THtCanvas(FixedMetricCanvasKind())
        , Target(ATarget)
    {
    }
    void DrawPath(THtPen& Pen, const THtPath& Path) override { Target.DrawPath(Pen, Path); }
    void FillPath(THtBrush& Brush, const THtPath& Path) override { Target.FillPath(Brush, Path); }
    void DrawString(UStringView s, const TRectF& R, THtFont& Font, const THtTextStyle& TextStyle,
        int32_t AFirstChar, int32_t ALength) override
    {
        Target.DrawString(s, R, Font, TextStyle, AFirstChar, ALength);
    }
    void DrawImage(THtImage& Image, const TRectF& R, float Opacity) override
    {
        Target.DrawImage(Image, R, Opacity);
    }
    THtMetaCanvas& Target;
};

TEST_F(RecordingTest, BaseShapesBecomePaths)
{
    TPathOnlyCanvas base(Meta());
    base.BeginScene(THtCanvasScene{});
    THtPen& pen = base.GetPen(0xFF102030, 2);
    // The line is stroked as a path from its start point to its end point.
    base.DrawLine(pen, 0, 0, 10, 5);
    // The rectangle's last two arguments are width and height: 1,2,3,4 spans x 1 to 4 and y 2 to
    // 6.
    base.DrawRectangle(pen, 1, 2, 3, 4);
    base.FillRectangle(base.GetBrush(0xFFFF0000), 0, 0, 5, 5);
    // Clear fills a fixed rectangle 100000 by 400000 with the given colour.
    base.Clear(0xFFFFFFFF);
    // The wave alternates between y 11 and 9 around 10, one step every 3 units along x, ending at
    // 9 within the 10-unit length.
    base.DrawWavyLine(0, 10, 10, 99, pen);
    EXPECT_EQ(Records(),
        "stroke path M0 0 L10 5  pen FF102030 2\n"
        "stroke path M1 2 L4 2 L4 6 L1 6 L1 2  pen FF102030 2\n"
        "fill path M0 0 L5 0 L5 5 L0 5 L0 0  brush FFFF0000\n"
        "fill path M0 0 L100000 0 L100000 400000 L0 400000 L0 0  brush FFFFFFFF\n"
        "stroke path M0 11 L3 9 L6 11 L9 9  pen FF102030 2\n");
}

TEST_F(RecordingTest, EllipsesAndRoundRectanglesOnTheBase)
{
    TPathOnlyCanvas base(Meta());
    THtPen& pen = base.GetPen(0xFF000000, 2);
    // The path is inset by half the pen's width, so the 0 to 20 square becomes 1 to 19 and the
    // radius 9.
    base.RoundRect(pen, TRectF{0, 0, 20, 20}, 20, 20); // corners meet: a whole ellipse
    // The same inset moves the straight edges to 5 through 35 and keeps the 4-unit corner arcs.
    base.RoundRect(pen, TRectF{0, 0, 40, 20}, 4, 4);
    std::string text = Records();
    EXPECT_NE(text.find("stroke path M19 10 A9 9 0 0 1 1 10 A9 9 0 0 1 19 10 Z"), std::string::npos) << text;
    EXPECT_NE(text.find("stroke path M5 1 L35 1 A4 4 0 0 1 39 5 L39 15 A4 4 0 0 1 35 19 L5 19 A4 4 0 0 1 1 15 "
                        "L1 5 A4 4 0 0 1 5 1 Z"),
        std::string::npos)
        << text;
}

TEST_F(RecordingTest, WidgetsUseTheirFixedColours)
{
    TPathOnlyCanvas base(Meta());
    // These widgets draw with fixed colours, whatever pen or brush is current.
    base.DrawCheck(TRectF{0, 0, 13, 13}, true, false, true, false);
    base.DrawButton(TRectF{0, 0, 60, 20}, false, true, false, false);
    std::string text = Records();
    EXPECT_NE(text.find("stroke path M1 1 L12 1 L12 12 L1 12 L1 1  pen FF000050 1"), std::string::npos) << text;
    EXPECT_NE(text.find("stroke path M4 5 L6 8  pen FF000050 2"), std::string::npos) << text;
    EXPECT_NE(text.find("stroke path M6 8 L11 3  pen FF000050 2"), std::string::npos) << text;
    EXPECT_NE(text.find("gradient 0 0 0 20 180 @0 FFE3F9FF @.5 FFE3F9FF @.5 FFA5D0E5 @1 FFA5D0E5"), std::string::npos)
        << text;
    EXPECT_NE(text.find("pen FF505090 1"), std::string::npos) << text;
}

TEST_F(RecordingTest, StatesAndTransforms)
{
    THtCanvas& c = *Canvas;
    c.SaveState();
    c.TranslateTransform(10, 20);
    c.ScaleTransform(2, 2);
    c.TranslateTransform(0, 0); // nothing
    c.ScaleTransform(1, 1);     // nothing
    // Scaling applies inside the translation, so (1,1) becomes (2,2) and then (12,22).
    EXPECT_EQ(TransformPoint(c.CurrentMatrix(), {1, 1}), (TPointF{12, 22}));
    EXPECT_FLOAT_EQ(c.CurrentScale(), 2);
    c.RestoreState();
    EXPECT_EQ(c.CurrentMatrix(), THtMatrixData());
    // An extra restore with no saved state leaves the matrix alone but is still recorded.
    c.RestoreState(); // nothing saved: unchanged
    EXPECT_EQ(c.CurrentMatrix(), THtMatrixData());
    // The identity translate and scale record nothing.
    EXPECT_EQ(Records(), "save\nmatrix 1 0 0 1 10 20\nmatrix 2 0 0 2 0 0\nrestore\nrestore\n");
}

TEST(CanvasScene, RootMatrixAndReset)
{
    std::unique_ptr<THtCanvas> canvas = FixedMetricCanvasKind().CreateCanvas();
    THtCanvasScene scene;
    scene.ViewPort = TRect{5, 6, 100, 100};
    scene.OffsetX = 1;
    scene.OffsetY = 2;
    scene.Scale = 2;
    canvas->SaveState();
    canvas->TranslateTransform(3, 3);
    // BeginScene resets the current matrix even after a saved translation.
    canvas->BeginScene(scene);
    EXPECT_EQ(canvas->CurrentMatrix(), THtMatrixData());
    // The origin maps to ((5 + 1) × 2, (6 + 2) × 2), that is (12, 16).
    EXPECT_EQ(TransformPoint(canvas->RootMatrix, {0, 0}), (TPointF{12, 16}));
    // 10.25 × 2 = 20.5, which comes back as 20.
    EXPECT_EQ(canvas->Scale(10.25f), 20);
}

TEST(CanvasFonts, CollectionSharesFontsByFamilySizeAndWeight)
{
    std::unique_ptr<THtFontCollection> fonts = FixedMetricCanvasKind().CreateFontCollection();
    THtFont& a = fonts->GetFont(u"Arial", 12, {hfsUnderline});
    // Family names compare without regard to case, and the style is not part of the key; the
    // shared font reports an empty style.
    THtFont& b = fonts->GetFont(u"arial", 12, {});
    EXPECT_EQ(&a, &b);
    EXPECT_TRUE(b.Style().Empty());
    THtFont& bold = fonts->GetFont(u"Arial", 12, {hfsBold});
    EXPECT_NE(&bold, &a);
    EXPECT_EQ(fonts->GetFont(u"Arial", 12.5f, {}).Height(), 12.5f);
    // Arial 12, bold Arial 12 and Arial 12.5 are three distinct fonts.
    EXPECT_EQ(fonts->Count(), 3);
    std::vector<UString> families;
    fonts->GetFonts(families);
    EXPECT_EQ(families, std::vector<UString>{u"Arial"});
    // A height of 12 gives a size of 9, three quarters of the height.
    EXPECT_FLOAT_EQ(a.Size(), 9);
    EXPECT_EQ(&a.Owner()->CanvasKind(), &FixedMetricCanvasKind());
}

TEST(CanvasFonts, GenericFamiliesAndInstalledFonts)
{
    struct {
        const char16_t* In;
        const char16_t* Out;
    } cases[] = {{u"Sans-Serif", u"Arial"}, {u"monospace", u"Courier New"}, {u"SERIF", u"Times New Roman"},
        {u"system-ui", u"Segoe UI"}, {u"Verdana", u"Verdana"}, {u"times", u"Times New Roman"}};
    for (const auto& c : cases) {
        UString family = c.In;
        // Generic names map to fixed families without regard to case; times maps too, while other
        // names stay as given.
        THtCanvasKind::DecodeFontFamily(family);
        EXPECT_EQ(family, c.Out);
    }
    // HasFont ignores case as well; Verdana survives decoding yet is not installed.
    EXPECT_TRUE(FixedMetricCanvasKind().HasFont(u"courier new"));
    EXPECT_FALSE(FixedMetricCanvasKind().HasFont(u"Verdana"));
    std::unique_ptr<THtFontCollection> fonts = FixedMetricCanvasKind().CreateFontCollection();
    EXPECT_EQ(fonts->GetFont(u"serif", 10, {}).RealName, u"Times New Roman");
}

TEST(FixedMetrics, MeasuringIsHalfAnEmPerCharacter)
{
    const THtCanvasKind& kind = FixedMetricCanvasKind();
    THtFont& font = kind.SharedFontCollection().GetFont(u"Whatever", 20, {});
    THtTextStyle style;
    // Every character is half the 20 px height wide, so "hello" measures 50.
    EXPECT_FLOAT_EQ(kind.MeasureString(u"hello", font, style, 1), 50);
    // Characters are counted from 1: from 2, three characters are "ell", 30 wide.
    EXPECT_FLOAT_EQ(kind.MeasureString(u"hello", font, style, 2, 2, 3), 30);
    // From 4, a length of -1 or one past the end takes "lo", 20 wide; a start past the end
    // measures 0.
    EXPECT_FLOAT_EQ(kind.MeasureString(u"hello", font, style, 1, 4, -1), 20);
    EXPECT_FLOAT_EQ(kind.MeasureString(u"hello", font, style, 1, 4, 99), 20);
    EXPECT_FLOAT_EQ(kind.MeasureString(u"hello", font, style, 1, 9, 2), 0);
    style.LetterSpacing = 1;
    // Letter spacing adds 1 per character: 20 + 2 = 22.
    EXPECT_FLOAT_EQ(kind.MeasureString(u"ab", font, style, 1), 22);
    // Ascent and descent split the 20 px height 16 to 4.
    EXPECT_FLOAT_EQ(font.Ascent, 16);
    EXPECT_FLOAT_EQ(font.Descent, 4);
    EXPECT_FLOAT_EQ(font.LineHeight, 20);
    // The recording kind measures with the kind it records for.
    EXPECT_FLOAT_EQ(FixedMetricRecordingKind().MeasureString(u"hello", font, THtTextStyle(), 1), 50);
    EXPECT_EQ(&FixedMetricRecordingKind().ObjectKind(), &kind);
    EXPECT_FALSE(FixedMetricRecordingKind().GetFlags().Has(hcfSupportsTextLayouts));
}

TEST(CanvasBrushes, GradientStopsAndClones)
{
    std::unique_ptr<THtBrush> brush = FixedMetricCanvasKind().CreateBrush(0xFF000000);
    // Makes a gradient between the two colours at 45 degrees.
    brush->CreateGradient(TRectF{0, 0, 10, 10}, 0xFF0000FF, 0xFFFF0000, 45, TRectF{0, 0, 20, 20});
    const float positions[] = {0, 0.8f};
    const TAlphaColor colors[] = {0xFF111111, 0xFF222222};
    brush->SetGradientColors(positions, colors);
    // Stops that end before 1 get a final stop at 1 in the last colour.
    EXPECT_EQ(brush->GradientPositions, (std::vector<float>{0, 0.8f, 1}));
    EXPECT_EQ(brush->GradientColors, (std::vector<TAlphaColor>{0xFF111111, 0xFF222222, 0xFF222222}));
    std::unique_ptr<THtBrush> copy = brush->Clone();
    EXPECT_EQ(copy->Kind, hbGradient);
    EXPECT_EQ(copy->GradientColors, brush->GradientColors);
    EXPECT_EQ(copy->GradientRect, brush->GradientRect);
    EXPECT_EQ(copy->Angle, 45);
    EXPECT_EQ(copy->CanvasKind(), &FixedMetricCanvasKind());

    std::unique_ptr<THtBrush> radial = FixedMetricCanvasKind().CreateBrush(0);
    radial->CreateRadialGradient(1, 2, 3, 4, 5, 6, 7, THtCustomMatrix::CreateScaled(2, 1));
    std::unique_ptr<THtBrush> radialCopy = radial->Clone();
    ASSERT_NE(radialCopy->Matrix, nullptr);
    // The copy holds a matrix of its own with the same values.
    EXPECT_NE(radialCopy->Matrix.get(), radial->Matrix.get());
    EXPECT_EQ(radialCopy->Matrix->Matrix, radial->Matrix->Matrix);
    EXPECT_EQ(radialCopy->Radius, 7);
}

TEST(CanvasPens, DashesInWidthsAndTheReusablePen)
{
    std::unique_ptr<THtCanvas> canvas = FixedMetricCanvasKind().CreateCanvas();
    THtPen& pen = canvas->GetPen(0xFF000000, 2);
    const float dashes[] = {6, 2};
    pen.SetDashes(dashes);
    // Dash lengths are stored in units of the pen's width: 6 and 2 at width 2 become 3 and 1.
    EXPECT_EQ(pen.Dashes, (std::vector<float>{3, 1}));
    pen.SetLineCap(lcRound);
    pen.SetStyle(hpsDash);
    std::unique_ptr<THtPen> copy = pen.Clone();
    EXPECT_EQ(copy->Dashes, pen.Dashes);
    EXPECT_EQ(copy->LineCap(), lcRound);
    THtPen& again = canvas->GetPen(0xFFFF0000, 3);
    // GetPen hands back the same pen object, reset to solid with flat caps, no dashes and the new
    // colour and width.
    EXPECT_EQ(&again, &pen);
    EXPECT_TRUE(again.Dashes.empty());
    EXPECT_EQ(again.LineCap(), lcFlat);
    EXPECT_EQ(again.Style(), hpsSolid);
    EXPECT_EQ(again.Width(), 3);
}

TEST(CanvasImages, FormatsBySignature)
{
    struct {
        std::vector<uint8_t> Data;
        THtImageFormat Format;
        bool IsImage;
    } cases[] = {
        {{0x89, 'P', 'N', 'G', 0x0D}, hifUnknown, false}, // five bytes are too few
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A}, hifPNG, true},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, hifJPEG, true},
        {{'G', 'I', 'F', '8', '9', 'a'}, hifGIF, true},
        {{'B', 'M', 0, 0, 0, 0}, hifBitmap, true},
        {{'<', 'S', 'v', 'G', ' ', 'x'}, hifSVG, false},
        {{'<', '?', 'x', 'm', 'l', ' '}, hifSVG, false},
        {{0, 0, 1, 0, 1, 0}, hifIcon, false},
        {{'I', 'I', 0x2A, 0, 8, 0, 0, 0, 0, 0}, hifTIFF, true},
        {{'M', 'M', 0, 0x2A, 0, 0}, hifTIFF, false}, // too short to be an image
        {{1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, hifUnknown, true},
    };
    for (const auto& c : cases) {
        // Format and whether the bytes count as an image are checked separately; SVG and icon data
        // are recognized yet do not count as images.
        EXPECT_EQ(THtImage::RecognizeFormat(c.Data), c.Format) << c.Data.size();
        EXPECT_EQ(THtImage::IsImage(c.Data), c.IsImage) << int(c.Format);
    }
    // A GIF header gives the fixed-metric image its size.
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 40, 0, 30, 0, 0, 0, 0};
    std::unique_ptr<THtImage> image = FixedMetricCanvasKind().CreateImage(gif);
    EXPECT_TRUE(image->Loaded());
    EXPECT_EQ(image->Width(), 40);
    EXPECT_EQ(image->Height(), 30);
    EXPECT_EQ(image->Data(), gif);
}

// A recorded image 10 x 10 holding one filled square.
std::unique_ptr<THtImage> RecordedSquare()
{
    auto list = new THtMetaList(true);
    // One green filled 10 × 10 rectangle.
    list->Add(std::make_unique<THtMetaRectRec>(0, 0, 10, 10, FixedMetricCanvasKind().CreateBrush(0xFF00FF00),
        nullptr));
    std::unique_ptr<THtImage> image = FixedMetricCanvasKind().CreateImage();
    // The recording is given as 10 by 10 units.
    image->SetMeta(list, false, 10, 10);
    return image;
}

TEST_F(RecordingTest, RecordedImagesPlayScaledIntoTheirRectangle)
{
    std::unique_ptr<THtImage> image = RecordedSquare();
    TPathOnlyCanvas base(Meta());
    // The base canvas plays the image: its square becomes a faded path.
    static_cast<THtCanvas&>(base).THtCanvas::DrawImage(*image, TRectF{5, 5, 25, 25}, 0.5f);
    EXPECT_EQ(Records(), "fill path M0 0 L10 0 L10 10 L0 10 L0 0  brush 8000FF00\n");
    Meta().Meta()->Clear();
    THtCanvas& c = *Canvas;
    // On the recording canvas the playback records a clip to the target, a move to 5,5 and a scale
    // of 2, because the 10-unit image fills a 20-unit rectangle.
    c.THtCanvas::DrawImage(*image, TRectF{5, 5, 25, 25}, 0.5f);
    EXPECT_EQ(Records(), "save\nclip 5 5 25 25\nmatrix 1 0 0 1 5 5\nmatrix 2 0 0 2 0 0\n"
                         "fill rect 0 0 10 10 brush 8000FF00\nrestore\n");
}

TEST_F(RecordingTest, BackgroundsArePositionedAndTiled)
{
    std::unique_ptr<THtImage> image = RecordedSquare();
    TElementBackground background;
    background.BgRepeat = brRepeatX;
    background.PositionY = MakeMeasure(3);
    THtCanvas& c = *Canvas;
    // Tiles repeat along x only, starting 4 units left of the rectangle's edge and 3 down, at -4,
    // 6 and 16, until past the width of 25.
    c.THtCanvas::FillImage(TRectF{0, 0, 25, 20}, *image, 4, 0, background, 1, 0);
    EXPECT_EQ(Records(), "image -4 3 6 13 10 10\nimage 6 3 16 13 10 10\nimage 16 3 26 13 10 10\n");

    // A tile that rounds below a pixel paints nothing.
    Meta().Meta()->Clear();
    background.SizeX = MakeMeasure(0.4f);
    c.THtCanvas::FillImage(TRectF{0, 0, 1000, 1000}, *image, 0, 0, background, 1, 0);
    EXPECT_EQ(Records(), "");

    // Centred, no repeat, contained.
    background.SizeX = TMeasure();
    background.BgRepeat = brNoRepeat;
    // Centred in a 30-wide rectangle, the 10-wide image starts at 10; contain leaves it at 10 × 10
    // because the rectangle is 10 high.
    background.PositionX.Flags |= mfNotAuto | mfCenter;
    background.PositionY = TMeasure();
    c.THtCanvas::FillImage(TRectF{0, 0, 30, 10}, *image, 0, 0, background, 1, 0);
    background.BackgroundSize = bsContain;
    c.THtCanvas::FillImage(TRectF{0, 0, 30, 10}, *image, 0, 0, background, 1, 0);
    EXPECT_EQ(Records(), "image 10 0 20 10 10 10\nimage 10 0 20 10 10 10\n");
}

TEST_F(RecordingTest, OnlyVisibleTilesAreDrawn)
{
    std::unique_ptr<THtImage> image = RecordedSquare();
    THtCanvasScene scene;
    scene.ClipRect = TRect{0, 0, 20, 20};
    Canvas->BeginScene(scene);
    Meta().Meta()->Clear();
    TElementBackground background;
    Canvas->THtCanvas::FillImage(TRectF{0, 0, 1e6f, 1e6f}, *image, 0, 0, background, 1, 0);
    // Against a 20 × 20 clip, 10-unit tiles give 2 × 2 visible tiles, 4 records, however large the
    // rectangle is.
    EXPECT_EQ(Meta().Meta()->Count(), 4);
}

TEST(CanvasPaging, PagesTurnAsAsked)
{
    std::unique_ptr<THtCanvas> canvas = FixedMetricRecordingKind().CreateCanvas();
    // 210 × 297 mm at 96 dpi is about 793.7 by 1122.5 pixels, given as 794 and 1123.
    canvas->BeginPaging(210, 297, 96);
    EXPECT_TRUE(canvas->Paged());
    EXPECT_EQ(canvas->PageWidthPixels(), 794);
    EXPECT_EQ(canvas->PageHeightPixels(), 1123);
    canvas->NewPage(coLandscape);
    canvas->NewPage(coPortrait);
    // BeginPaging opens the first page, and each NewPage adds one.
    ASSERT_EQ(canvas->PageCount(), 3);
    EXPECT_EQ(canvas->GetPage(1)->Orientation, coLandscape);
    // A landscape page swaps width and height.
    EXPECT_EQ(canvas->GetPage(1)->WidthPx, 1123);
    EXPECT_EQ(canvas->GetPage(2)->Orientation, coPortrait);
    // GetPage indexes from 0, while Number counts from 1.
    EXPECT_EQ(canvas->GetPage(2)->Number, 3);
    EXPECT_EQ(canvas->GetPage(3), nullptr);
    // A plain page has no drawing of its own.
    THtPage plain(10, 10, 1, 96);
    try {
        // A plain THtPage throws EHtException from AsMetaFileBytes, and the catch checks its
        // message.
        plain.AsMetaFileBytes();
        FAIL();
    } catch (const EHtException& e) {
        EXPECT_STREQ(e.what(), "Metafile is not implemented for class THtPage");
    }
}

} // namespace
