// Inline SVG on the fixed-metric kind: the records its drawing leaves on
// the recording canvas, the boxes of its elements, hit tests, and SVG
// pictures.

#include <gtest/gtest.h>

#include <string>

#include "graphics/fixed_metric_canvas.h"
#include "graphics/image.h"
#include "graphics/meta_canvas.h"
#include "graphics/meta_list.h"
#include "graphics/meta_records.h"
#include "layout/document.h"
#include "layout/layout_test_support.h"
#include "layout/paint.h"
#include "layout/svg_element.h"
#include "layout/svg_paint.h"
#include "layout/svg_picture.h"

namespace qb::test {
namespace {

// The default attributes give a 100 by 50 drawing. The body is painted through PaintedRecords, so
// every case starts with kOpen.
std::string Svg(std::u16string Body, std::u16string Attrs = u"width='100' height='50'")
{
    return PaintedRecords(u"<svg " + Attrs + u">" + Body + u"</svg>");
}

// The records between the svg's own clip and its restore.
constexpr const char* kOpen = "save\nmatrix 1 0 0 1 0 0\nclip 0 0 100 50\n";

struct TSvgCase {
    std::string Name;
    std::u16string Body;
    // Records hold only what lies between kOpen and the final restore, so each case lists just its
    // own drawing.
    std::string Records; // after kOpen, before the final restore
};

std::ostream& operator<<(std::ostream& os, const TSvgCase& c) { return os << c.Name; }

class SvgRecords : public testing::TestWithParam<TSvgCase> {};

TEST_P(SvgRecords, DrawsThePathsAndBrushes)
{
    EXPECT_EQ(Svg(GetParam().Body), kOpen + GetParam().Records + "restore\n");
}

// Worked values: the rect at x 10, y 5, size 20 by 10 becomes a path from (10,5) to (30,15). rx
// alone rounds the corners by 3 both ways. A circle path starts at cx + r. Opacity 0.5 times
// fill-opacity 0.5 is 0.25, alpha 40. Stop offsets of 10px, 25px and 80px over a 50-unit gradient
// give .2, .5 and a clamped 1. "abcd" centred on x 50 is 20 wide, so it spans 40 to 60; the box
// sits 8 above the baseline and 2 below it.
const TSvgCase kShapes[] = {
    {"RectFilledAndStroked", u"<rect x='10' y='5' width='20' height='10' fill='red' stroke='blue' stroke-width='2'/>",
        "fill path M10 5 L30 5 L30 15 L10 15 L10 5 Z brush FFFF0000\n"
        "stroke path M10 5 L30 5 L30 15 L10 15 L10 5 Z pen FF0000FF 2\n"},
    {"RectWithOnlyRxRoundsBothWays", u"<rect x='1' y='2' width='20' height='10' rx='3'/>",
        "fill path M4 2 L18 2 A3 3 0 0 1 21 5 L21 9 A3 3 0 0 1 18 12 L4 12 A3 3 0 0 1 1 9 L1 5 A3 3 0 0 1 4 2 Z brush "
        "FF000000\n"},
    {"RectWithoutSizeDrawsNothing", u"<rect width='0' height='10'/>", ""},
    {"CircleIsAnEllipseOfItsRadius", u"<circle cx='50' cy='25' r='10'/>",
        "fill path M60 25 A10 10 0 0 1 40 25 A10 10 0 0 1 60 25 Z brush FF000000\n"},
    {"DashedEllipseStrokeOnly",
        u"<ellipse cx='20' cy='10' rx='8' ry='4' fill='none' stroke='red' stroke-dasharray='2 1'/>",
        "stroke path M28 10 A8 4 0 0 1 12 10 A8 4 0 0 1 28 10 Z pen FFFF0000 1 dashes 2 1\n"},
    {"LineIsNeverFilled", u"<line x1='0' y1='0' x2='10' y2='10' stroke='green'/>",
        "stroke path M0 0 L10 10  pen FF008000 1\n"},
    {"PathData", u"<path d='M0 0 L10 0 L10 10 Z' fill='#00ff00'/>", "fill path M0 0 L10 0 L10 10 Z brush FF00FF00\n"},
    {"PolygonCloses", u"<polygon points='0,0 10,0 10,10'/>", "fill path M0 0 L10 0 L10 10 Z brush FF000000\n"},
    {"PolylineStaysOpen", u"<polyline points='0,0 10,0 10,10' fill='none' stroke='black'/>",
        "stroke path M0 0 L10 0 L10 10  pen FF000000 1\n"},
    {"OpacitiesMultiply", u"<rect width='10' height='10' fill='blue' fill-opacity='0.5' opacity='0.5'/>",
        "fill path M0 0 L10 0 L10 10 L0 10 L0 0 Z brush 400000FF\n"},
    {"GroupPaintIsInherited", u"<g fill='red' stroke='blue'><rect width='3' height='3'/></g>",
        "fill path M0 0 L3 0 L3 3 L0 3 L0 0 Z brush FFFF0000\n"
        "stroke path M0 0 L3 0 L3 3 L0 3 L0 0 Z pen FF0000FF 1\n"},
    {"StyleAttributeBeatsThePresentationAttribute", u"<rect width='3' height='3' fill='red' style='fill:lime'/>",
        "fill path M0 0 L3 0 L3 3 L0 3 L0 0 Z brush FF00FF00\n"},
    {"NestedTransformsCompose",
        u"<g transform='translate(5,5)'><g transform='scale(2)'><rect width='4' height='4'/></g></g>",
        // each matrix is recorded as the step from the one before, and
        // stepped back on the way out
        "matrix 1 0 0 1 5 5\nmatrix 2 0 0 2 0 0\n"
        "fill path M0 0 L4 0 L4 4 L0 4 L0 0 Z brush FF000000\nmatrix .5 0 0 .5 0 0\nmatrix 1 0 0 1 -5 -5\n"},
    {"RotateAboutACentre", u"<rect width='4' height='4' transform='rotate(90 2 2)'/>",
        "matrix 0 1 -1 0 4 0\nfill path M0 0 L4 0 L4 4 L0 4 L0 0 Z brush FF000000\nmatrix 0 -1 1 0 0 4\n"},
    {"NestedSvgIsAClippedViewport",
        u"<svg x='10' y='10' width='20' height='20' viewBox='0 0 10 10'><rect width='10' height='10'/></svg>",
        "save\nmatrix 1 0 0 1 10 10\nclip 0 0 20 20\nmatrix 2 0 0 2 0 0\n"
        "fill path M0 0 L10 0 L10 10 L0 10 L0 0 Z brush FF000000\nrestore\n"},
    {"LinearGradientInTheBox",
        u"<defs><linearGradient id='g'><stop offset='0' stop-color='red'/><stop offset='100%' "
        u"stop-color='blue'/></linearGradient></defs><rect width='5' height='5' fill='url(#g)'/>",
        "fill path M0 0 L5 0 L5 5 L0 5 L0 0 Z gradient 0 0 1 0 90 @0 FFFF0000 @1 FF0000FF\n"},
    {"RadialGradientStopOpacity",
        u"<radialGradient id='r' r='50%'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue' "
        u"stop-opacity='.5'/></radialGradient><rect width='100' height='40' fill='url(#r)'/>",
        "fill path M0 0 L100 0 L100 40 L0 40 L0 0 Z radial .5 .5 .5 .5 .5 @0 FFFF0000 @1 800000FF\n"},
    {"UserSpaceGradientDownwards",
        u"<linearGradient id='u' gradientUnits='userSpaceOnUse' x1='0' y1='0' x2='0' y2='50'><stop offset='20%' "
        u"stop-color='red'/><stop offset='.5' stop-color='blue'/></linearGradient><rect width='10' height='50' "
        u"fill='url(#u)'/>",
        "fill path M0 0 L10 0 L10 50 L0 50 L0 0 Z gradient 0 0 0 50 180 @.2 FFFF0000 @.5 FF0000FF @1 FF0000FF\n"},
    // Lengths are shares of the gradient's length, each at its own index.
    {"StopOffsetsAsLengths",
        u"<linearGradient id='u' gradientUnits='userSpaceOnUse' x1='0' y1='0' x2='0' y2='50'><stop offset='10px' "
        u"stop-color='red'/><stop offset='25px' stop-color='lime'/><stop offset='80px' stop-color='blue'/>"
        u"</linearGradient><rect width='10' height='50' fill='url(#u)'/>",
        "fill path M0 0 L10 0 L10 50 L0 50 L0 0 Z gradient 0 0 0 50 180 @.2 FFFF0000 @.5 FF00FF00 @1 FF0000FF\n"},
    {"GradientStopsThroughHref",
        u"<linearGradient id='base'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='lime'/>"
        u"</linearGradient><linearGradient id='g' href='#base' x2='0' y2='1'/><rect width='4' height='4' "
        u"fill='url(#g)'/>",
        "fill path M0 0 L4 0 L4 4 L0 4 L0 0 Z gradient 0 0 0 1 180 @0 FFFF0000 @1 FF00FF00\n"},
    {"MissingGradientPaintsNothing", u"<rect width='4' height='4' fill='url(#none)'/>", ""},
    // Strokes take gradients as fills do: the pen carries the brush.
    {"LinearGradientStroke",
        u"<linearGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/>"
        u"</linearGradient><rect width='5' height='5' fill='none' stroke='url(#g)' stroke-width='2' "
        u"stroke-opacity='.5'/>",
        "stroke path M0 0 L5 0 L5 5 L0 5 L0 0 Z pen FF000000 2 gradient 0 0 1 0 90 @0 80FF0000 @1 800000FF\n"},
    {"RadialGradientStrokeBesideGradientFill",
        u"<radialGradient id='r'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='lime'/>"
        u"</radialGradient><circle cx='10' cy='10' r='5' fill='url(#r)' stroke='url(#r)'/>",
        "fill path M15 10 A5 5 0 0 1 5 10 A5 5 0 0 1 15 10 Z radial .5 .5 .5 .5 .5 @0 FFFF0000 @1 FF00FF00\n"
        "stroke path M15 10 A5 5 0 0 1 5 10 A5 5 0 0 1 15 10 Z pen FF000000 1 radial .5 .5 .5 .5 .5 @0 FFFF0000 "
        "@1 FF00FF00\n"},
    {"GroupStrokeGradientIsInheritedAndAColourReplacesIt",
        u"<linearGradient id='g'><stop offset='0' stop-color='red'/></linearGradient><g stroke='url(#g)' "
        u"fill='none'><rect width='3' height='3'/><rect width='3' height='3' stroke='blue'/></g>",
        "stroke path M0 0 L3 0 L3 3 L0 3 L0 0 Z pen FF000000 1 gradient 0 0 1 0 90 @0 FFFF0000 @1 FFFF0000\n"
        "stroke path M0 0 L3 0 L3 3 L0 3 L0 0 Z pen FF0000FF 1\n"},
    {"MissingStrokeGradientPaintsNoStroke",
        u"<rect width='4' height='4' stroke='url(#none)'/>", "fill path M0 0 L4 0 L4 4 L0 4 L0 0 Z brush FF000000\n"},
    {"ClipPathClipsTheGroup",
        u"<clipPath id='c'><circle cx='10' cy='10' r='5'/></clipPath><g clip-path='url(#c)'><rect width='20' "
        u"height='20'/></g>",
        "save\nclip path M15 10 A5 5 0 0 1 5 10 A5 5 0 0 1 15 10 Z\n"
        "fill path M0 0 L20 0 L20 20 L0 20 L0 0 Z brush FF000000\nrestore\n"},
    {"TextAnchorMiddleCentresOnX", u"<text x='50' y='20' text-anchor='middle' font-size='10'>abcd</text>",
        "text 40 12 60 22 \"abcd\" font Arial 10 FF000000\n"},
    {"TSpanContinuesAndTakesItsOwnFill",
        u"<text x='10' y='40' font-size='10'>Hi <tspan fill='red'>there</tspan></text>",
        "text 10 32 25 42 \"Hi \" font Arial 10 FF000000\ntext 25 32 50 42 \"there\" font Arial 10 FFFF0000\n"},
    {"TSpanPositions", u"<text x='0' y='10' font-size='10'>a<tspan x='30' dy='5'>b</tspan></text>",
        "text 0 2 5 12 \"a\" font Arial 10 FF000000\ntext 30 7 35 17 \"b\" font Arial 10 FF000000\n"},
    {"UseDrawsItsTargetMoved", u"<defs><rect id='r' width='2' height='2'/></defs><use href='#r' x='3' y='4'/>",
        "matrix 1 0 0 1 3 4\nfill path M0 0 L2 0 L2 2 L0 2 L0 0 Z brush FF000000\nmatrix 1 0 0 1 -3 -4\n"},
    {"DefsAreNotDrawn", u"<defs><rect width='2' height='2'/></defs>", ""},
    {"DisplayNoneIsNotDrawn", u"<rect width='2' height='2' display='none'/>", ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, SvgRecords, testing::ValuesIn(kShapes),
    [](const testing::TestParamInfo<TSvgCase>& i) { return i.param.Name; });

// --- viewBox and preserveAspectRatio ---

struct TViewCase {
    std::string Name;
    std::u16string Attrs;
    std::string Matrix; // the records from the svg's clip on
};

std::ostream& operator<<(std::ostream& os, const TViewCase& c) { return os << c.Name; }

class SvgViewBox : public testing::TestWithParam<TViewCase> {};

TEST_P(SvgViewBox, MapsUserUnitsIntoTheBox)
{
    // The compare starts at the first "clip", which skips the save and matrix in front of the clip
    // and checks the viewport and the rect that fills the viewBox.
    std::string r = Svg(u"<rect width='100' height='50'/>", GetParam().Attrs);
    EXPECT_EQ(r.substr(r.find("clip")), GetParam().Matrix + "fill path M0 0 L100 0 L100 50 L0 50 L0 0 Z brush FF000000\nrestore\n");
}

// Traces: a width of 200 with a 100 by 50 viewBox gives a height of 100 and scale 2. In 300 by
// 300, meet takes min(3, 6) = 3, so the content is 150 high, centred at (300 - 150) / 2 = 75. none
// scales 3 and 6. slice takes 6, and 50 * 6 fills the height. xMaxYMid in 300 by 50 takes scale 1
// and shifts right by 300 - 100 = 200. A viewBox origin of (50, 25) shifts by -50, -25.
const TViewCase kViews[] = {
    {"WidthGivenScalesBoth", u"width='200' viewBox='0 0 100 50'", "clip 0 0 200 100\nmatrix 2 0 0 2 0 0\n"},
    {"MeetCentresVertically", u"style='width:300px;height:300px' viewBox='0 0 100 50'",
        "clip 0 0 300 300\nmatrix 3 0 0 3 0 75\n"},
    {"NoneStretches", u"style='width:300px;height:300px' viewBox='0 0 100 50' preserveAspectRatio='none'",
        "clip 0 0 300 300\nmatrix 3 0 0 6 0 0\n"},
    {"SliceCovers", u"style='width:300px;height:300px' viewBox='0 0 100 50' preserveAspectRatio='xMinYMax slice'",
        "clip 0 0 300 300\nmatrix 6 0 0 6 0 0\n"},
    {"XMaxMeetAlignsRight", u"width='300' height='50' viewBox='0 0 100 50' preserveAspectRatio='xMaxYMid'",
        "clip 0 0 300 50\nmatrix 1 0 0 1 200 0\n"},
    {"OriginMoves", u"width='100' height='50' viewBox='50 25 100 50'", "clip 0 0 100 50\nmatrix 1 0 0 1 -50 -25\n"},
};
INSTANTIATE_TEST_SUITE_P(Cases, SvgViewBox, testing::ValuesIn(kViews),
    [](const testing::TestParamInfo<TViewCase>& i) { return i.param.Name; });

// --- Sizes and boxes ---

TEST(SvgLayout, IntrinsicSizes)
{
    auto doc = LayoutPage(u"<svg id='a'></svg><br><svg id='b' width='200' viewBox='0 0 100 50'></svg><br>"
                          u"<svg id='c' viewBox='0 0 100 25'></svg><br><svg id='d' height='20' viewBox='0 0 100 50'>"
                          u"</svg>");
    // The compare drops each printed box up to its first space, the x, and checks the top at 0 and
    // the 300 by 150 default size.
    EXPECT_EQ(PrintRect(BoxOf(*doc, u"a")).substr(PrintRect(BoxOf(*doc, u"a")).find(' ', 0)), PrintRect(TRectF{0, 0, 300, 150}).substr(PrintRect(TRectF{0, 0, 300, 150}).find(' ', 0)));
    EXPECT_EQ(BoxOf(*doc, u"a").Width(), 300);
    EXPECT_EQ(BoxOf(*doc, u"a").Height(), 150);
    EXPECT_EQ(BoxOf(*doc, u"b").Width(), 200);
    EXPECT_EQ(BoxOf(*doc, u"b").Height(), 100);
    // Only a viewBox: as wide as the container (200), high by the ratio.
    EXPECT_EQ(BoxOf(*doc, u"c").Width(), 200);
    EXPECT_EQ(BoxOf(*doc, u"c").Height(), 50);
    // A height of 20 with a 2:1 viewBox gives a width of 40.
    EXPECT_EQ(BoxOf(*doc, u"d").Width(), 40);
    EXPECT_EQ(BoxOf(*doc, u"d").Height(), 20);
}

TEST(SvgLayout, SheetRulesReachSvgContent)
{
    std::string r = PaintedRecords(u"<style>rect.c{fill:lime}</style><svg width='100' height='50'><rect class='c' "
                                   u"width='3' height='3'/></svg>");
    // A rule from the page's sheet changes the fill of a rect inside the svg.
    EXPECT_NE(r.find("brush FF00FF00"), std::string::npos) << r;
}

TEST(SvgLayout, StyleElementInsideTheDrawing)
{
    std::string r = Svg(u"<style>.c{fill:lime}</style><rect class='c' width='3' height='3'/>");
    EXPECT_NE(r.find("brush FF00FF00"), std::string::npos) << r;
}

TEST(SvgLayout, ContentIsNotLaidOutAsHtml)
{
    // Text inside the drawing makes no line of its own: the svg stays 300 x 150.
    auto doc = LayoutPage(u"<div id='d' style='display:block'><svg id='s' style='display:block'><text>words "
                          u"words</text> loose text </svg></div>");
    // The div is as high as the default 150px svg, so neither the text element nor the loose text
    // adds a line box.
    EXPECT_EQ(BoxOf(*doc, u"d").Height(), 150);
}

TEST(SvgLayout, BoxesOfDrawnElements)
{
    auto doc = LayoutPage(u"<div style='height:7px'></div><svg width='200' height='100' viewBox='0 0 100 50'>"
                          u"<g id='g' transform='translate(10,5)'><rect id='r' width='10' height='5'/>"
                          u"<circle id='c' cx='30' cy='10' r='5'/></g><text id='t' x='0' y='40' font-size='10'>ab"
                          u"<tspan id='s'>cd</tspan></text><defs><rect id='hidden' width='5' height='5'/></defs></svg>");
    // The viewBox scales by 2 and the svg starts below the 7px div. The rect at translate(10,5)
    // covers (10,5)-(20,10), which becomes (20,10)-(40,20), then +7 gives (20,17)-(40,27). The
    // circle centred at (40,15) with r 5 maps to (70,27)-(90,47), and the group is the union of
    // the two.
    EXPECT_EQ(PrintRect(SvgDocumentBox(*ById(*doc, u"r"))), PrintRect(TRectF{20, 17, 40, 27}));
    EXPECT_EQ(PrintRect(SvgDocumentBox(*ById(*doc, u"c"))), PrintRect(TRectF{70, 27, 90, 47}));
    EXPECT_EQ(PrintRect(SvgDocumentBox(*ById(*doc, u"g"))), PrintRect(TRectF{20, 17, 90, 47}));
    // Text at baseline 40 spans y 32 to 42, times 2 plus 7 gives 71 to 91. "ab" is 10 units wide,
    // so the tspan "cd" spans x 10 to 20, which is 20 to 40 on the page.
    EXPECT_EQ(PrintRect(SvgDocumentBox(*ById(*doc, u"t"))), PrintRect(TRectF{0, 71, 40, 91}));
    EXPECT_EQ(PrintRect(SvgDocumentBox(*ById(*doc, u"s"))), PrintRect(TRectF{20, 71, 40, 91}));
    // An element inside defs has an empty box.
    EXPECT_EQ(PrintRect(SvgDocumentBox(*ById(*doc, u"hidden"))), PrintRect(TRectF{}));
}

// --- foreignObject ---

// Its HTML is laid out for its width and painted at its x and y, clipped to
// its box, under the drawing's transforms.
TEST(SvgForeignObject, LaysOutItsHtmlInItsBox)
{
    std::string r = Svg(u"<g transform='translate(5,0)'><foreignObject x='10' y='20' width='30' height='12'>"
                        u"<div style='font-size:10px;background:red'>ab cd ef</div></foreignObject></g>");
    // "ab cd" is 25px and fits the 30px width, while "ab cd ef" would need 40, so ef wraps. The
    // clip stops at y 32, which cuts off the second line although the background fill is 24 high.
    EXPECT_EQ(r, std::string(kOpen) + "matrix 1 0 0 1 5 0\n"
        // the clip's right and bottom, then the move to its corner on top of the group's
        "save\nclip 10 20 40 32\nmatrix 1 0 0 1 10 20\n"
        // 30 wide: "ef" wraps to a second line, which the box cuts off
        "fill rect 0 0 30 24 brush FFFF0000\n"
        "text 0 1 10 11 \"ab\" font Arial 10 FF000000\n"
        "text 15 1 25 11 \"cd\" font Arial 10 FF000000\n"
        "restore\nmatrix 1 0 0 1 -5 0\nrestore\n");
}

// Painting the whole document again on a fresh recording canvas picks up changes made since the
// last paint.
std::string Records(THtDocument& Doc)
{
    std::unique_ptr<THtCanvas> canvas = FixedMetricRecordingKind().CreateCanvas();
    auto& meta = static_cast<THtMetaCanvas&>(*canvas);
    meta.BeginScene(THtCanvasScene{});
    PaintDocument(Doc, meta, TRectF{0, 0, 200, 600});
    return ToUTF8(meta.Meta()->AsText());
}

TEST(SvgForeignObject, WithoutASizeDrawsNothingAndAChangeRedraws)
{
    // A foreignObject without a height draws nothing inside the svg's own save and restore.
    EXPECT_EQ(Svg(u"<foreignObject width='30'><p>x</p></foreignObject>"), std::string(kOpen) + "restore\n");
    auto doc = LayoutPage(u"<svg width='100' height='50'><foreignObject id='f' width='40' height='20'>"
                          u"<span>old</span></foreignObject></svg>");
    EXPECT_NE(Records(*doc).find("\"old\""), std::string::npos);
    // No layout call follows SetInnerHTML; the next paint must still show the new content.
    ById(*doc, u"f")->SetInnerHTML(u"<span>new</span>");
    std::string r = Records(*doc);
    EXPECT_NE(r.find("\"new\""), std::string::npos) << r;
    EXPECT_EQ(r.find("\"old\""), std::string::npos) << r;
    // The box stays at the foreignObject's own 40 by 20 at the page origin.
    EXPECT_EQ(PrintRect(SvgDocumentBox(*ById(*doc, u"f"))), PrintRect(TRectF{0, 0, 40, 20}));
}

// --- Hit tests ---

struct THitCase {
    std::string Name;
    float X, Y;
    // The svg's own id is not repeated in every case: an empty Id stands for the svg itself.
    std::u16string Id; // empty: the svg itself
};

std::ostream& operator<<(std::ostream& os, const THitCase& c) { return os << c.Name; }

class SvgHits : public testing::TestWithParam<THitCase> {};

TEST_P(SvgHits, FindsTheTopmostShape)
{
    auto doc = LayoutPage(u"<svg id='svg' width='200' height='100' viewBox='0 0 100 50'>"
                          u"<rect id='fill' x='0' y='0' width='20' height='20'/>"
                          u"<rect id='ring' x='30' y='0' width='20' height='20' fill='none' stroke='red' stroke-width='2'/>"
                          u"<g id='group' transform='translate(60,0)'><circle id='inner' cx='10' cy='10' r='10'/></g>"
                          u"<rect id='top' x='10' y='10' width='5' height='5' fill='blue'/>"
                          u"<rect id='ghost' x='0' y='30' width='10' height='10' fill='none'/>"
                          u"<line id='line' x1='20' y1='40' x2='50' y2='40' stroke='black'/>"
                          u"<defs><rect id='d' width='4' height='4'/></defs><use id='use' href='#d' x='90' y='40'/>"
                          u"<foreignObject id='fo' x='70' y='25' width='20' height='10'><p>x</p></foreignObject>"
                          u"</svg>");
    // Points are in page pixels; the viewBox halves them, so (10,10) is user (5,5).
    TElement* e = doc->ElementAtPoint(TPointF{GetParam().X, GetParam().Y});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetAttribute(u"id"), GetParam().Id.empty() ? u"svg" : GetParam().Id);
}

// Traces in user units: (24,24) is (12,12), inside both fill and the later top, and the later one
// wins. (61,2) is (30.5,1), on ring's 2-wide stroke. (80,20) is (40,10), inside ring's unfilled
// interior. (140,20) is the circle's centre (70,10). (122,2) is (61,1), about 12.7 from that
// centre, so it misses the r 10 circle. (60,81) is half a unit off the line. (182,82) is (91,41),
// inside the used rect at 90. (182,60) is (91,30), right of the foreignObject, which ends at 90.
const THitCase kHits[] = {
    {"FilledInside", 10, 10, u"fill"},
    {"LaterShapeOnTop", 24, 24, u"top"},
    {"StrokeOutline", 61, 2, u"ring"},
    {"StrokeOnlyInteriorMisses", 80, 20, u""},
    {"ShapeInsideATransformedGroup", 140, 20, u"inner"},
    {"OutsideTheCircleMisses", 122, 2, u""},
    {"UnfilledUnstrokedMisses", 10, 70, u""},
    {"NearTheLine", 60, 81, u"line"},
    {"UseAnswersForWhatItDraws", 182, 82, u"use"},
    {"InsideAForeignObject", 150, 60, u"fo"},
    {"BesideAForeignObject", 182, 60, u""},
};
INSTANTIATE_TEST_SUITE_P(Cases, SvgHits, testing::ValuesIn(kHits),
    [](const testing::TestParamInfo<THitCase>& i) { return i.param.Name; });

// --- Mends ---

size_t Count(const std::string& Text, const std::string& What)
{
    size_t n = 0;
    // The search restarts one character after each hit, so overlapping occurrences are counted
    // too.
    for (size_t p = Text.find(What); p != std::string::npos; p = Text.find(What, p + 1))
        ++n;
    return n;
}

TEST(SvgUse, ReferenceCyclesDrawOnceAndStop)
{
    // A group drawing itself through a use inside it: the group, then once
    // through the use.
    EXPECT_EQ(Count(Svg(u"<g id='a'><rect width='2' height='2'/><use href='#a' x='5'/></g>"), "fill path"), 2u);
    // Two uses drawing each other's groups.
    std::u16string pair = u"<g id='a'><rect width='2' height='2'/><use href='#b'/></g>"
                          u"<g id='b'><circle r='1'/><use href='#a'/></g>";
    std::string r = Svg(pair);
    EXPECT_EQ(Count(r, "fill path"), 6u);
    // Hit testing walks the same references and comes back.
    auto doc = LayoutPage(u"<svg width='100' height='50'>" + pair + u"</svg>");
    // This point is on none of the shapes, so the hit test has to follow the a and b references
    // and end there before it can answer with the svg.
    TElement* e = doc->ElementAtPoint(TPointF{90, 40});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Tag(), u"svg");
}

TEST(SvgUse, MultiplyingChainsStayBounded)
{
    // Each group draws the one before ten times: 10^7 rectangles unbounded.
    std::u16string body = u"<defs><rect id='g0' width='1' height='1'/>";
    // g1 to g7 each hold ten uses of the group before them, so g7 would reach 10^7 rectangles.
    for (int i = 1; i <= 7; ++i) {
        body += u"<g id='g" + FromUTF8(std::to_string(i)) + u"'>";
        for (int k = 0; k < 10; ++k)
            body += u"<use href='#g" + FromUTF8(std::to_string(i - 1)) + u"'/>";
        body += u"</g>";
    }
    body += u"</defs><use href='#g7'/>";
    std::string r = Svg(body);
    // The count stays at or under kMaxSvgUseVisits, and above 1000 the chain is still drawn in
    // large part.
    EXPECT_LE(Count(r, "fill path"), kMaxSvgUseVisits);
    EXPECT_GT(Count(r, "fill path"), 1000u);
}

TEST(SvgPath, BadDataKeepsWhatParsedAndThePageGoesOn)
{
    // K is not a path command: the path keeps "M0 0 L10 0" and drops the rest, and the following
    // rect is still drawn.
    std::string r = Svg(u"<path d='M0 0 L10 0 K 5 5 L 0 10' fill='red'/><rect width='3' height='3'/>");
    EXPECT_EQ(r, std::string(kOpen) + "fill path M0 0 L10 0  brush FFFF0000\n"
                                     "fill path M0 0 L3 0 L3 3 L0 3 L0 0 Z brush FF000000\nrestore\n");
}

// --- SVG pictures ---

TEST(SvgPicture, RecordsTheDrawingAtItsSize)
{
    THtImage image;
    // A nesting of 0 renders the markup as a picture at the svg's declared 40 by 30 size.
    ASSERT_TRUE(RenderSvgPicture(image,
        u"<?xml version='1.0'?><svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'><rect x='5' y='5' "
        u"width='10' height='10' fill='red'/></svg>",
        0, FixedMetricRecordingKind()));
    EXPECT_TRUE(image.IsMeta());
    EXPECT_TRUE(image.Loaded());
    EXPECT_EQ(image.Width(), 40);
    EXPECT_EQ(image.Height(), 30);
    ASSERT_NE(image.Meta(), nullptr);
    std::string text = ToUTF8(image.Meta()->AsText());
    EXPECT_NE(text.find("fill path M5 5 L15 5 L15 15 L5 15 L5 5 Z brush FFFF0000"), std::string::npos) << text;
}

TEST(SvgPicture, WithoutSvgNothingIsDrawn)
{
    THtImage image;
    // Markup without an svg returns false and leaves the image without a recording.
    EXPECT_FALSE(RenderSvgPicture(image, u"<p>no drawing</p>", 0, FixedMetricRecordingKind()));
    EXPECT_FALSE(image.IsMeta());
}

// The records of a recording and of the recorded pictures it shows.
std::string DeepText(const THtMetaList& List, int Depth = 0)
{
    std::string text = ToUTF8(List.AsText());
    // Each image record whose image holds a recording is appended in brackets. Depth stops the
    // descent at ten levels.
    for (int32_t k = 0; k < List.Count() && Depth < 10; ++k)
        if (auto* rec = dynamic_cast<THtMetaImageRec*>(List.GetRec(k)); rec && rec->Image && rec->Image->Meta())
            text += "[" + DeepText(*rec->Image->Meta(), Depth + 1) + "]";
    return text;
}

// A picture showing a picture showing ...: Levels deep.
std::u16string NestedPicture(int Levels)
{
    std::u16string markup = u"<svg width='10' height='10'><rect width='1' height='1' fill='red'/></svg>";
    for (int i = 0; i < Levels; ++i) {
        std::u16string escaped;
        // The characters that would break the single-quoted data URL are percent-escaped. '%' is
        // escaped too, so each level's escapes survive the next wrap and decode one level at a
        // time.
        for (char16_t c : markup)
            escaped += c == u'<' ? u"%3C"
                : c == u'>'      ? u"%3E"
                : c == u'#'      ? u"%23"
                : c == u'%'      ? u"%25"
                : c == u'\''     ? u"%27"
                                 : std::u16string(1, c);
        // Each pass wraps the previous markup as the href of a 10 by 10 image, so Levels counts
        // the pictures inside the outer one.
        markup = u"<svg width='10' height='10'><image width='10' height='10' href='data:image/svg+xml," + escaped
            + u"'/></svg>";
    }
    return markup;
}

TEST(SvgPicture, NestsAtMostTwoLevels)
{
    // Two levels below the first picture still reach the red rectangle...
    THtImage two;
    ASSERT_TRUE(RenderSvgPicture(two, NestedPicture(2), 0, FixedMetricRecordingKind()));
    EXPECT_NE(DeepText(*two.Meta()).find("FFFF0000"), std::string::npos) << DeepText(*two.Meta());
    // ...three do not.
    THtImage three;
    ASSERT_TRUE(RenderSvgPicture(three, NestedPicture(3), 0, FixedMetricRecordingKind()));
    EXPECT_EQ(DeepText(*three.Meta()).find("FFFF0000"), std::string::npos) << DeepText(*three.Meta());
    // The first picture and two below it, the third level refused.
    EXPECT_EQ(Count(DeepText(*three.Meta()), "[save"), 2u) << DeepText(*three.Meta());
    THtImage deep;
    // Starting one past kMaxSvgPictureNesting makes even a picture with no nesting fail.
    EXPECT_FALSE(RenderSvgPicture(deep, NestedPicture(0), kMaxSvgPictureNesting + 1, FixedMetricRecordingKind()));
}

TEST(SvgPicture, ReadsNoFiles)
{
    // A style sheet and a picture beside the current folder: neither is read.
    std::string dir = testing::TempDir();
    {
        // The sheet written here would turn rect fills lime if any of the three file references
        // below were read.
        FILE* f = std::fopen((dir + "/svg_picture_side.css").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("rect { fill: lime }", f);
        std::fclose(f);
    }
    UString folder = FromUTF8(dir);
    THtImage image;
    ASSERT_TRUE(RenderSvgPicture(image,
        u"<link rel='stylesheet' href='file://" + folder + u"/svg_picture_side.css'><svg width='10' height='10'>"
        u"<style>@import 'file://" + folder + u"/svg_picture_side.css';</style><rect width='5' height='5'/>"
        u"<image width='5' height='5' href='file://" + folder + u"/svg_picture_side.css'/></svg>",
        0, FixedMetricRecordingKind()));
    std::string text = ToUTF8(image.Meta()->AsText());
    // No lime and a default black fill show that the link, the @import and the image href all went
    // unread.
    EXPECT_EQ(text.find("FF00FF00"), std::string::npos) << text;
    EXPECT_NE(text.find("brush FF000000"), std::string::npos) << text;
}

} // namespace
} // namespace qb::test
