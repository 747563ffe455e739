// Painting a laid-out page onto the recording canvas (fixed metrics): which
// records are drawn, in which order, with which rectangles and colours.

#include <gtest/gtest.h>

#include "case_name.h"
#include "layout_test_support.h"

#include "graphics/fixed_metric_canvas.h"
#include "graphics/meta_canvas.h"
#include "layout/paint.h"

using namespace qb;
using namespace qb::test;

namespace {

std::string Paint(UStringView Html, float Width = 200, int32_t ScrollTop = 0)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(Html, Width);
    if (ScrollTop)
        ById(*doc, u"s")->SetScrollTop(ScrollTop);
    std::unique_ptr<THtCanvas> canvas = FixedMetricRecordingKind().CreateCanvas();
    auto& meta = static_cast<THtMetaCanvas&>(*canvas);
    meta.BeginScene(THtCanvasScene{});
    PaintDocument(*doc, meta, TRectF{0, 0, Width, 600});
    return ToUTF8(meta.Meta()->AsText());
}

struct TPaintCase {
    std::string Name;
    std::u16string Html;
    std::string Records;
};

std::ostream& operator<<(std::ostream& os, const TPaintCase& c) { return os << c.Name; }

class PaintRecords : public testing::TestWithParam<TPaintCase> {};

TEST_P(PaintRecords, DrawsTheRecordsInOrder)
{
    EXPECT_EQ(Paint(GetParam().Html), GetParam().Records);
}

const TPaintCase kCases[] = {
    {"BackgroundFillsTheBorderBox", u"<div style='background:red;width:50px;height:20px;padding:2px'></div>",
        "fill rect 0 0 54 24 brush FFFF0000\n"},
    {"SolidBorderSidesInsideTheBox", u"<div style='border:2px solid #00ff00;width:50px;height:20px'></div>",
        "fill rect 0 0 54 2 brush FF00FF00\n"
        "fill rect 52 0 2 24 brush FF00FF00\n"
        "fill rect 0 22 54 2 brush FF00FF00\n"
        "fill rect 0 0 2 24 brush FF00FF00\n"},
    {"DoubleDashedAndDottedSides",
        u"<div style='border:3px double red;border-left:2px dashed blue;border-right:1px dotted lime;width:10px;"
        u"height:10px'></div>",
        "fill rect 0 0 13 1 brush FFFF0000\n"
        "fill rect 0 2 13 1 brush FFFF0000\n"
        "line 12.5 0 12.5 16 pen FF00FF00 1 style 2\n"
        "fill rect 0 15 13 1 brush FFFF0000\n"
        "fill rect 0 13 13 1 brush FFFF0000\n"
        "line 1 0 1 16 pen FF0000FF 2 style 1\n"},
    {"RoundedCornersFillAndStroke",
        u"<div style='border:1px solid red;border-radius:3px;background:blue;width:10px;height:10px'></div>",
        "fill roundrect 0 0 12 12 3 3 brush FF0000FF\n"
        "stroke roundrect 0 0 12 12 3 3 pen FFFF0000 1\n"},
    {"RadiusOverHalfTheBoxIsAnEllipse",
        u"<div style='border:1px solid red;border-radius:10px;width:10px;height:10px'></div>",
        "stroke ellipse .5 .5 11 11 pen FFFF0000 1\n"},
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
    {"OpacityMultipliesDownAndZeroPaintsNothing",
        u"<div style='opacity:0.5;background:#ff0000;height:5px'><div style='opacity:0.5;background:#0000ff;"
        u"height:5px'></div></div><div style='opacity:0;background:red;height:5px'>x</div>",
        "fill rect 0 0 200 5 brush 80FF0000\n"
        "fill rect 0 0 200 5 brush 400000FF\n"},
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
        "fill rect 9 0 2 16 brush FFFF0000\n"
        "fill rect 0 14 11 2 brush FFFF0000\n"
        "fill rect 0 0 2 16 brush FFFF0000\n"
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
        "stroke rect 1 1 20 10 pen FFA0A0A0 1\n"},
    {"BodyBackgroundCoversThePage", u"<body style='background:yellow'><div style='height:10px'></div>",
        "fill rect 0 0 200 600 brush FFFFFF00\n"},
};

TEST(Paint, ScrolledContentMovesInsideTheClip)
{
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
    for (const char16_t* open : {u"<span style='padding:1px'>", u"<div style='position:relative;z-index:1'>",
             u"<div style='overflow:hidden'>", u"<div style='float:left'>"}) {
        std::u16string html;
        for (int i = 0; i < 1020; ++i)
            html += open;
        html += u"<b>deepest</b>";
        EXPECT_NE(Paint(html).find("\"deepest\""), std::string::npos) << ToUTF8(open);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintRecords, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<TPaintCase>& info) { return info.param.Name; });

} // namespace
