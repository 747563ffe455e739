// Painting a laid-out page onto the recording canvas (fixed metrics): which
// records are drawn, in which order, with which rectangles and colours.

#include <gtest/gtest.h>

#include "case_name.h"
#include "layout_test_support.h"

#include "graphics/fixed_metric_canvas.h"
#include "graphics/meta_canvas.h"
#include "layout/paint.h"
#include "layout/paint_border.h"

using namespace qb;
using namespace qb::test;

namespace {

// The page's records, with the element of id "s" scrolled down by ScrollTop.
std::string Paint(UStringView Html, float Width = 200, int32_t ScrollTop = 0)
{
    // The callback is handed the document; with ScrollTop zero it does nothing, so only pages that
    // pass a scroll need an element of id "s".
    return PaintedRecords(Html, Width, [&](THtDocument& Doc) {
        if (ScrollTop)
            ById(Doc, u"s")->SetScrollTop(ScrollTop);
    });
}

// One painted page and the recording it must produce. Records holds one record per line, each
// ending in a newline, and Name serves only to identify the case.
struct TPaintCase {
    std::string Name;
    std::u16string Html;
    std::string Records;
};

// Lets gtest print a failing parameter by its Name rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const TPaintCase& c) { return os << c.Name; }

// The fixture is parameterised over kCases and holds no state, so each case paints its own page
// from nothing.
class PaintRecords : public testing::TestWithParam<TPaintCase> {};

TEST_P(PaintRecords, DrawsTheRecordsInOrder)
{
    // The whole recording is compared as one string. An extra, missing or reordered record fails
    // the case, and so does a coordinate printed with other rounding. Every page in the table is
    // painted 200px wide with no scroll.
    EXPECT_EQ(Paint(GetParam().Html), GetParam().Records);
}

const TPaintCase kCases[] = {
    {"BackgroundFillsTheBorderBox", u"<div style='background:red;width:50px;height:20px;padding:2px'></div>",
        "fill rect 0 0 54 24 brush FFFF0000\n"},
    {"SolidBorderSidesInsideTheBox", u"<div style='border:2px solid #00ff00;width:50px;height:20px'></div>",
        "fill rect 0 0 54 2 brush FF00FF00\n"
        "fill rect 52 2 2 20 brush FF00FF00\n"
        "fill rect 0 22 54 2 brush FF00FF00\n"
        "fill rect 0 2 2 20 brush FF00FF00\n"},
    {"DoubleDashedAndDottedSides",
        u"<div style='border:3px double red;border-left:2px dashed blue;border-right:1px dotted lime;width:10px;"
        u"height:10px'></div>",
        // double: two bands of a third, mitred against the dashed and dotted sides
        "fill path M0 0 L13 0 L12.67 1 L.67 1 Z brush FFFF0000\n"
        "fill path M1.33 2 L12.33 2 L12 3 L2 3 Z brush FFFF0000\n"
        // dotted: dots a width across, both ends dotted, clipped to the side's trapezoid
        "save\n"
        "clip path M13 0 L13 16 L12 13 L12 3 Z\n"
        "fill ellipse 12 0 1 1 brush FF00FF00\n"
        "fill ellipse 12 1.88 1 1 brush FF00FF00\n"
        "fill ellipse 12 3.75 1 1 brush FF00FF00\n"
        "fill ellipse 12 5.62 1 1 brush FF00FF00\n"
        "fill ellipse 12 7.5 1 1 brush FF00FF00\n"
        "fill ellipse 12 9.38 1 1 brush FF00FF00\n"
        "fill ellipse 12 11.25 1 1 brush FF00FF00\n"
        "fill ellipse 12 13.12 1 1 brush FF00FF00\n"
        "fill ellipse 12 15 1 1 brush FF00FF00\n"
        "restore\n"
        "fill path M13 16 L0 16 L.67 15 L12.67 15 Z brush FFFF0000\n"
        "fill path M12.33 14 L1.33 14 L2 13 L12 13 Z brush FFFF0000\n"
        // dashed: three widths long, the gaps share the rest
        "save\n"
        "clip path M0 16 L0 0 L2 3 L2 13 Z\n"
        "fill rect 0 0 2 6 brush FF0000FF\n"
        "fill rect 0 10 2 6 brush FF0000FF\n"
        "restore\n"},
    {"ColoursMeetInMitredCornersAlikeSidesJoin",
        u"<div style='border:2px solid blue;border-top-color:red;border-left-style:hidden;width:10px;"
        u"height:10px'></div>",
        // no left side: the top runs to the box's corner; the bottom takes the
        // corner it shares with the right
        "fill path M0 0 L12 0 L10 2 L0 2 Z brush FFFF0000\n"
        "fill path M12 0 L12 12 L10 12 L10 2 Z brush FF0000FF\n"
        "fill rect 0 12 12 2 brush FF0000FF\n"},
    {"TransparentSideKeepsItsWidthForTheMitre",
        u"<div style='border-left:10px solid transparent;border-bottom:10px solid red;width:0;height:0'></div>",
        "fill path M10 10 L0 10 L10 0 Z brush FFFF0000\n"}, // a triangle
    {"InsetShadesTopAndLeftGrooveHalvesOpposite",
        u"<div style='border:2px inset #906030;width:4px;height:4px'></div>"
        u"<div style='border:2px groove #906030;width:4px;height:4px'></div>",
        // inset: top and left at two thirds, joined; mitred where shades differ
        "fill path M0 0 L8 0 L6 2 L0 2 Z brush FF604020\n"
        "fill path M8 0 L8 6 L6 6 L6 2 Z brush FF906030\n"
        "fill path M8 8 L0 8 L2 6 L8 6 Z brush FF906030\n"
        "fill path M0 8 L0 2 L2 2 L2 6 Z brush FF604020\n"
        // groove: the outer half as inset, the inner half as outset
        "fill path M0 8 L8 8 L7 9 L0 9 Z brush FF604020\n"
        "fill path M1 9 L7 9 L6 10 L1 10 Z brush FF906030\n"
        "fill path M8 8 L8 15 L7 15 L7 9 Z brush FF906030\n"
        "fill path M7 9 L7 14 L6 14 L6 10 Z brush FF604020\n"
        "fill path M8 16 L0 16 L1 15 L8 15 Z brush FF906030\n"
        "fill path M7 15 L1 15 L2 14 L7 14 Z brush FF604020\n"
        "fill path M0 16 L0 9 L1 9 L1 15 Z brush FF604020\n"
        "fill path M1 15 L1 10 L2 10 L2 14 Z brush FF906030\n"},
    {"RoundedBorderIsTheBandBetweenTwoOutlines",
        u"<div style='border:1px solid red;border-radius:3px;background:blue;width:10px;height:10px'></div>",
        "fill roundrect 0 0 12 12 3 3 brush FF0000FF\n"
        "fill path M3 0 L9 0 A3 3 0 0 1 12 3 L12 9 A3 3 0 0 1 9 12 L3 12 A3 3 0 0 1 0 9 L0 3 A3 3 0 0 1 3 0 "
        "ZM3 1 L9 1 A2 2 0 0 1 11 3 L11 9 A2 2 0 0 1 9 11 L3 11 A2 2 0 0 1 1 9 L1 3 A2 2 0 0 1 3 1 Z brush FFFF0000\n"},
    {"RadiusOverHalfTheBoxIsAnEllipse",
        u"<div style='border:1px solid red;border-radius:10px;width:10px;height:10px'></div>",
        "fill path M6 0 A6 6 0 0 1 12 6 A6 6 0 0 1 6 12 A6 6 0 0 1 0 6 A6 6 0 0 1 6 0 "
        "ZM6 1 A5 5 0 0 1 11 6 A5 5 0 0 1 6 11 A5 5 0 0 1 1 6 A5 5 0 0 1 6 1 Z brush FFFF0000\n"},
    {"RoundedSidesOfDifferentColoursSplitOnTheCornerDiagonal",
        u"<div style='border:2px solid red;border-left-color:blue;border-radius:4px 0 0 0;width:6px;height:6px'>"
        u"</div>",
        "save\n"
        "clip path M0 0 L10 0 L5 5 Z\n"
        "fill path M4 0 L10 0 L10 10 L0 10 L0 4 A4 4 0 0 1 4 0 ZM4 2 L8 2 L8 8 L2 8 L2 4 A2 2 0 0 1 4 2 Z brush FFFF0000\n"
        "restore\n"
        "save\n"
        "clip path M10 0 L10 10 L5 5 Z\n"
        "fill path M4 0 L10 0 L10 10 L0 10 L0 4 A4 4 0 0 1 4 0 ZM4 2 L8 2 L8 8 L2 8 L2 4 A2 2 0 0 1 4 2 Z brush FFFF0000\n"
        "restore\n"
        "save\n"
        "clip path M10 10 L0 10 L5 5 Z\n"
        "fill path M4 0 L10 0 L10 10 L0 10 L0 4 A4 4 0 0 1 4 0 ZM4 2 L8 2 L8 8 L2 8 L2 4 A2 2 0 0 1 4 2 Z brush FFFF0000\n"
        "restore\n"
        "save\n"
        "clip path M0 10 L0 0 L5 5 Z\n"
        "fill path M4 0 L10 0 L10 10 L0 10 L0 4 A4 4 0 0 1 4 0 ZM4 2 L8 2 L8 8 L2 8 L2 4 A2 2 0 0 1 4 2 Z brush FF0000FF\n"
        "restore\n"},
    {"NegativeZeroAndPositiveZIndex",
        u"<div style='position:relative;z-index:1;background:red;height:5px'></div>"
        u"<div style='background:blue;height:5px'></div>"
        u"<div style='position:relative;z-index:-1;background:lime;height:5px'></div>",
        "fill rect 0 10 200 5 brush FF00FF00\n"
        "fill rect 0 5 200 5 brush FF0000FF\n"
        "fill rect 0 0 200 5 brush FFFF0000\n"},
    {"StackingContextPaintsAsOneLayerOfItsParent",
        u"<div style='position:relative;z-index:1;background:red;height:5px'>"
        u"<div style='position:relative;z-index:5;background:lime;height:2px'></div>"
        u"<div style='position:relative;z-index:-1;background:aqua;height:2px'></div></div>"
        u"<div style='position:relative;z-index:2;background:blue;height:5px'></div>",
        "fill rect 0 0 200 5 brush FFFF0000\n"
        "fill rect 0 2 200 2 brush FF00FFFF\n"
        "fill rect 0 0 200 2 brush FF00FF00\n"
        "fill rect 0 5 200 5 brush FF0000FF\n"},
    {"FloatAfterInlineContentPositionedAfterFloat",
        u"<div style='position:relative;z-index:1;background:red;height:5px'></div>"
        u"<div style='float:left;background:blue;width:5px;height:5px'></div><p style='margin:0'>t</p>",
        "text 5 5 10 15 \"t\" font Arial 10 FF000000\n"
        "fill rect 0 5 5 5 brush FF0000FF\n"
        "fill rect 0 0 200 5 brush FFFF0000\n"},
    {"OverflowClipsTextAndDecorations",
        u"<div style='overflow:hidden;height:10px'><p style='margin:0'>ab <u>cd</u> <s>ef</s></p></div>",
        "save\n"
        "clip 0 0 200 10\n"
        "text 0 0 10 10 \"ab\" font Arial 10 FF000000\n"
        "text 15 0 25 10 \"cd\" font Arial 10 FF000000\n"
        "line 15 9.5 25 9.5 pen FF000000 1\n"
        "text 30 0 40 10 \"ef\" font Arial 10 FF000000\n"
        "line 30 5 40 5 pen FF000000 1\n"
        "restore\n"},
    {"AbsoluteEscapesAClipBelowItsContainingBlock",
        u"<div style='position:relative'><div style='overflow:hidden;height:5px'>"
        u"<div style='position:absolute;top:0;width:8px;height:20px;background:red'></div></div></div>",
        "fill rect 0 0 8 20 brush FFFF0000\n"},
    {"ZeroHeightOverflowHiddenPaintsNoChildrenHiddenPaintsOnlyVisibleChild",
        u"<div style='overflow:hidden;height:0'><div style='background:red;height:5px'></div></div>"
        u"<div style='visibility:hidden;background:red;height:5px'><span style='visibility:visible'>v</span></div>",
        "text 0 0 5 10 \"v\" font Arial 10 FF000000\n"},
    {"OpacityGroupIsALayerALoneBoxTakesItInItsColourZeroPaintsNothing",
        u"<div style='opacity:0.5;background:#ff0000;height:5px'><div style='opacity:0.5;background:#0000ff;"
        u"height:5px'></div></div><div style='opacity:0;background:red;height:5px'>x</div>"
        u"<div style='opacity:0.25;background:#00ff00;height:5px'></div>",
        "save\n"
        "layer .5\n"
        "fill rect 0 0 200 5 brush FFFF0000\n"
        "fill rect 0 0 200 5 brush 800000FF\n"
        "end layer\n"
        "restore\n"
        "fill rect 0 10 200 5 brush 4000FF00\n"},
    {"ListMarkersNumbersFromStartAndDiscs", u"<ol start=5><li>x</li><li>y</li></ol><ul><li>z</li></ul>",
        "text 20 10 30 20 \"5.\" font Arial 10 FF000000\n"
        "text 40 10 45 20 \"x\" font Arial 10 FF000000\n"
        "text 20 20 30 30 \"6.\" font Arial 10 FF000000\n"
        "text 40 20 45 30 \"y\" font Arial 10 FF000000\n"
        "fill ellipse 25 43.1 5 5 brush FF000000\n"
        "text 40 40 45 50 \"z\" font Arial 10 FF000000\n"},
    {"CollapsedCellEdgesAreCentredOnTheBox",
        u"<table style='border-collapse:collapse'><tr><td style='border:2px solid red'>a</td></tr></table>",
        "fill rect 0 0 11 2 brush FFFF0000\n"
        "fill rect 9 2 2 12 brush FFFF0000\n"
        "fill rect 0 14 11 2 brush FFFF0000\n"
        "fill rect 0 2 2 12 brush FFFF0000\n"
        "text 3 3 8 13 \"a\" font Arial 10 FF000000\n"},
    {"OuterShadowBeforeInsetAfterTheBackground",
        u"<div style='box-shadow:2px 3px 4px red;background:blue;height:10px'></div>"
        u"<div style='box-shadow:inset 1px 1px 2px lime;background:blue;height:10px'></div>",
        "shadow 0 0 200 10 2 3 4 FFFF0000\n"
        "fill rect 0 0 200 10 brush FF0000FF\n"
        "fill rect 0 10 200 10 brush FF0000FF\n"
        "inset shadow 0 10 200 20 1 1 2 FF00FF00\n"},
    {"TextShadowUnderTheText", u"<p style='margin:0;text-shadow:1px 2px 0 red'>ab</p>",
        "text 1 2 11 12 \"ab\" font Arial 10 FFFF0000\n"
        "text 0 0 10 10 \"ab\" font Arial 10 FF000000\n"},
    {"PictureNotLoadedIsAPlaceholderFrame", u"<img width=20 height=10 style='padding:1px'>",
        "stroke rect 1 1 20 10 pen FFDDDDDD 1\n"},
    {"PlaceholderOver20PixelsIsDashed", u"<img width=30 height=10>", "stroke rect 0 0 30 10 pen FFDDDDDD 1 style 1\n"},
    {"MissingPictureWithoutSizeIs16By16", u"<img src=missing.png>", "stroke rect 0 0 16 16 pen FFDDDDDD 1\n"},
    {"InlineBoxPaintsPerLineStartEdgeFirstEndEdgeLast",
        u"<div style='width:40px'>x <span style='background:red;border:1px solid blue;padding:0 2px'>abc def</span>"
        u"</div>",
        "text 0 0 5 10 \"x\" font Arial 10 FF000000\n"
        // the first line: the left border and padding, no right edge
        "fill rect 10 -1 18 12 brush FFFF0000\n"
        "fill rect 10 -1 18 1 brush FF0000FF\n"
        "fill rect 10 10 18 1 brush FF0000FF\n"
        "fill rect 10 0 1 10 brush FF0000FF\n"
        // the second: from the line's start, with the right padding and border
        "fill rect 0 9 18 12 brush FFFF0000\n"
        "fill rect 0 9 18 1 brush FF0000FF\n"
        "fill rect 17 10 1 10 brush FF0000FF\n"
        "fill rect 0 20 18 1 brush FF0000FF\n"
        "text 13 0 28 10 \"abc\" font Arial 10 FF000000\n"
        "text 0 10 15 20 \"def\" font Arial 10 FF000000\n"},
    {"TransformSetsTheMatrixAroundTheBoxAndItsContent",
        u"<div style='transform:translate(10px,5px);background:red;width:20px;height:10px'>a</div>"
        u"<div style='transform:rotate(90deg);background:blue;width:20px;height:10px'></div>",
        "save\n"
        "matrix 1 0 0 1 10 5\n"
        "fill rect 0 0 20 10 brush FFFF0000\n"
        "text 0 0 5 10 \"a\" font Arial 10 FF000000\n"
        "restore\n"
        // a quarter turn about the box's centre (10, 15)
        "save\n"
        "matrix 0 1 -1 0 25 5\n"
        "fill rect 0 10 20 10 brush FF0000FF\n"
        "restore\n"},
    {"ClipAroundATransformStaysOutsideItsMatrixClipInsideGoesIn",
        u"<div style='overflow:hidden;height:50px'><div style='transform:scale(2) translateX(5px);"
        u"transform-origin:0 0;overflow:hidden;height:20px'><p style='margin:0'>t</p></div></div>",
        "save\n"
        "clip 0 0 200 50\n"
        "save\n"
        "matrix 2 0 0 2 10 0\n"
        "save\n"
        "clip 0 0 200 20\n"
        "text 0 0 5 10 \"t\" font Arial 10 FF000000\n"
        "restore\n"
        "restore\n"
        "restore\n"},
    {"ZeroScaleShowsNothingInlineBoxesAreNotTransformed",
        u"<div style='transform:scale(0);background:red;height:5px'>a</div>"
        u"<span style='transform:translateX(9px);background:blue'>b</span>",
        "fill rect 0 5 5 10 brush FF0000FF\n"
        "text 0 5 5 15 \"b\" font Arial 10 FF000000\n"},
    {"BoxesBelowThePageAreLeftOutUnlessAShadowOrATransformReachesIn",
        u"<div style='height:610px'></div><div style='background:red;height:5px'></div>"
        u"<div style='background:red;height:5px;box-shadow:0 -30px 0 blue'></div>"
        u"<div style='background:lime;height:10px;transform:translateY(-100px)'>t</div>",
        "shadow 0 615 200 620 0 -30 0 FF0000FF\n"
        "fill rect 0 615 200 5 brush FFFF0000\n"
        "save\n"
        "matrix 1 0 0 1 0 -100\n"
        "fill rect 0 620 200 10 brush FF00FF00\n"
        "text 0 620 5 630 \"t\" font Arial 10 FF000000\n"
        "restore\n"},
    {"TransformedAndTranslucentPaintOverLaterInFlowBlocks",
        u"<div style='transform:translate(1px,0);background:red;height:10px'></div>"
        u"<div style='opacity:0.5;border:1px solid lime;height:8px'></div>"
        u"<div style='margin-top:-15px;background:blue;height:10px'></div>",
        "fill rect 0 5 200 10 brush FF0000FF\n"
        "save\n"
        "matrix 1 0 0 1 1 0\n"
        "fill rect 0 0 200 10 brush FFFF0000\n"
        "restore\n"
        "save\n"
        "layer .5\n"
        "fill rect 0 10 200 1 brush FF00FF00\n"
        "fill rect 199 11 1 8 brush FF00FF00\n"
        "fill rect 0 19 200 1 brush FF00FF00\n"
        "fill rect 0 11 1 8 brush FF00FF00\n"
        "end layer\n"
        "restore\n"},
    {"BodyBackgroundCoversThePage", u"<body style='background:yellow'><div style='height:10px'></div>",
        "fill rect 0 0 200 600 brush FFFFFF00\n"},
};

// A 50x10 box scrolls a 30px child. The vertical bar leaves 50 - 16 = 34px for the child, and a
// ScrollTop of 7 draws it from y = -7. The clip stays on the box's own 0 0 50 10, so the scrolled
// content moves inside it.
TEST(Paint, ScrolledContentMovesInsideTheClip)
{
    // The width and scroll are passed explicitly, and the helper applies the scroll to the element
    // of id "s".
    EXPECT_EQ(Paint(u"<div id=s style='overflow:auto;height:10px;width:50px'><div style='height:30px;"
                    u"background:red'></div></div>",
                  200, 7),
        "save\n"
        "clip 0 0 50 10\n"
        "fill rect 0 -7 34 30 brush FFFF0000\n" // the bar takes 16px
        "restore\n");
}

// Pages nested as deep as the parser nests paint without exhausting the
// stack, down to the innermost text.
TEST(Paint, DeepestPagesPaintTheirInnermostText)
{
    // There are four kinds of nesting: inline padding, stacking contexts, clips and floats. Each
    // tag is opened 1020 times and never closed, and a failure names the tag whose nesting lost
    // the text.
    for (const char16_t* open : {u"<span style='padding:1px'>", u"<div style='position:relative;z-index:1'>",
             u"<div style='overflow:hidden'>", u"<div style='float:left'>"}) {
        // The page is built afresh for each tag, so the depths of the four kinds never add up.
        std::u16string html;
        for (int i = 0; i < 1020; ++i)
            html += open;
        // The innermost text sits in a bold element after every opened tag.
        html += u"<b>deepest</b>";
        // The search is for the quoted word, so it matches a text record's string. The check
        // passes only if the innermost run was reached and drawn.
        EXPECT_NE(Paint(html).find("\"deepest\""), std::string::npos) << ToUTF8(open);
    }
}

// The shades of the three-dimensional styles: which sides are in shade, and
// a colour too dark to shade lit instead.
TEST(Paint, BorderShadesBySideAndStyle)
{
    // The shade of c is dark, each channel at two thirds: 0x90 = 144 becomes 96 = 0x60, 0x60
    // becomes 0x40 and 0x30 becomes 0x20. Black cannot darken, so its shaded side stays black and
    // the opposite side is drawn lit instead.
    constexpr TAlphaColor c = 0xFF906030, dark = 0xFF604020, black = 0xFF000000, lit = 0xFF555555;
    // Each row gives a style, side, half and colour, with the shade BorderShade must return for
    // them.
    struct {
        TLineStyle Style;
        int32_t Side;
        // Outer picks which of the two bands of a groove or ridge is asked for.
        bool Outer;
        // The rows follow one scheme. Inset darkens the top and left and outset the bottom and
        // right. A groove's outer half shades as inset and its inner half as outset, and a ridge
        // does the reverse. Solid keeps its colour, and an alpha of 0x80 survives the shading
        // unchanged.
        TAlphaColor Colour, Shade;
    } cases[] = {
        {lsInset, bsdTop, true, c, dark}, {lsInset, bsdRight, true, c, c}, {lsOutset, bsdLeft, true, c, c},
        {lsOutset, bsdBottom, true, c, dark}, {lsGroove, bsdTop, true, c, dark}, {lsGroove, bsdTop, false, c, c},
        {lsRidge, bsdTop, true, c, c}, {lsRidge, bsdBottom, false, c, c}, {lsRidge, bsdBottom, true, c, dark},
        {lsSolid, bsdTop, true, c, c}, {lsInset, bsdTop, true, black, black}, {lsInset, bsdBottom, true, black, lit},
        {lsInset, bsdTop, true, 0x80906030, 0x80604020},
    };
    // A failure reports the style as its number, along with the side and the half, so the failing
    // row can be found.
    for (const auto& k : cases)
        EXPECT_EQ(BorderShade(k.Style, k.Side, k.Outer, k.Colour), k.Shade)
            << int(k.Style) << " side " << k.Side << (k.Outer ? " outer" : " inner");
}

// Each case is named by its Name, and gtest rejects duplicate names or names with characters other
// than letters, digits and underscores. Every Name in kCases must therefore stay unique and of
// that form.
INSTANTIATE_TEST_SUITE_P(Cases, PaintRecords, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<TPaintCase>& info) { return info.param.Name; });

} // namespace
