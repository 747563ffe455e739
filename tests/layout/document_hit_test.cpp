// Hit testing a laid-out page (fixed metrics, 10px text five pixels a
// character): the topmost painted box at a document point.

#include <gtest/gtest.h>

#include "case_name.h"
#include "layout_test_support.h"

using namespace qb;
using namespace qb::test;

namespace {

// The id of the element at (X, Y), its tag when it has none, "" for nothing.
std::string HitName(THtDocument& Doc, float X, float Y)
{
    // Asks for the topmost box in document coordinates; a null result means the point lies on
    // nothing, as below the last block or past its right edge.
    TElement* e = Doc.ElementAtPoint(TPointF{X, Y});
    if (!e)
        return "";
    const UString& id = e->GetAttribute(u"id");
    return ToUTF8(id.empty() ? UString(e->Tag()) : id);
}

// One row of the table-driven test: the Name also becomes the generated test's name, so each must
// be unique and usable as an identifier.
struct THitCase {
    std::string Name;
    std::u16string Html;
    float X, Y;
    std::string Hit;
    int32_t ScrollTop = 0; // of the element with id "s"
};

// Lets gtest print a failing case by its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const THitCase& c) { return os << c.Name; }

class HitTest : public testing::TestWithParam<THitCase> {};

TEST_P(HitTest, FindsTheTopmostBox)
{
    const THitCase& c = GetParam();
    std::unique_ptr<THtDocument> doc = LayoutPage(c.Html);
    // A zero ScrollTop means no scrolling, so only cases that set it need an element with id "s".
    if (c.ScrollTop)
        ById(*doc, u"s")->SetScrollTop(c.ScrollTop);
    EXPECT_EQ(HitName(*doc, c.X, c.Y), c.Hit);
}

// The cases expect half-open boxes: y 19 and x 199 fall inside a, y 20 belongs to b, and x 200
// hits nothing.
constexpr const char16_t* kTwoBlocks = u"<div id=a style='height:20px'></div><div id=b style='height:20px'></div>";
// With no spacing or padding, c1 covers x 0..30 and c2 starts at 30; the "x" in c1 spans 0..5, and
// a hit on it still gives the cell.
constexpr const char16_t* kCells = u"<table style='border-spacing:0' cellpadding=0><tr>"
                                   u"<td id=c1 style='width:30px;height:10px'>x</td>"
                                   u"<td id=c2 style='width:30px;height:10px'></td></tr></table>";
// a fills y 0..40. n has a negative z-index, so at x 35 the in-flow a wins. At (65,5), z2 beats
// the later but lower z1; at (85,25), only z1 reaches. f's margin of -40px lifts it to y 0..10 at
// x 100, above a.
constexpr const char16_t* kStack =
    u"<div id=a style='height:40px'></div>"
    u"<div id=p style='position:absolute;top:0;left:0;width:20px;height:20px'></div>"
    u"<div id=n style='position:absolute;z-index:-1;top:0;left:30px;width:20px;height:20px'></div>"
    u"<div id=z2 style='position:absolute;z-index:2;top:0;left:60px;width:20px;height:20px'></div>"
    u"<div id=z1 style='position:absolute;z-index:1;top:0;left:60px;width:30px;height:30px'></div>"
    u"<div id=f style='float:left;width:10px;height:10px;margin-top:-40px;margin-left:100px'></div>";
// s is 20px tall over 40px of content; scrolling it by 20 brings i2 from y 20..40 to 0..20, under
// the point (5,5).
constexpr const char16_t* kScrolled =
    u"<div id=s style='height:20px;overflow:auto'><div id=i1 style='height:20px'></div>"
    u"<div id=i2 style='height:20px'></div></div>";
// o spans y 10..50 but s clips at 20, so (5,35) goes to after, which starts at y 20; kUnclipped is
// the same page without the clip, where o is hit.
constexpr const char16_t* kClipped =
    u"<div id=s style='position:relative;height:20px;overflow:hidden'>"
    u"<div id=o style='position:absolute;top:10px;width:20px;height:40px'></div></div>"
    u"<div id=after style='height:40px'></div>";
constexpr const char16_t* kUnclipped =
    u"<div id=s style='position:relative;height:20px'>"
    u"<div id=o style='position:absolute;top:10px;width:20px;height:40px'></div></div>"
    u"<div id=after style='height:40px'></div>";
// At x 35 the hidden box is skipped but its visible child v (y 0..10) is hit; at y 15 the point
// falls through to a. The opacity:0 box is still hit.
constexpr const char16_t* kNotHit =
    u"<div id=a style='height:40px'></div>"
    u"<div style='position:absolute;top:0;width:20px;height:20px;pointer-events:none'></div>"
    u"<div style='position:absolute;top:0;left:30px;width:20px;height:20px;visibility:hidden'>"
    u"<div id=v style='visibility:visible;height:10px'></div></div>"
    u"<div id=t style='position:absolute;top:0;left:60px;width:20px;height:20px;opacity:0'></div>";
// At 5px a character, "ab " covers x 0..15, "link" 15..35 and "bold" 40..60. Text outside any
// element, and space past the line end, give the paragraph's tag.
constexpr const char16_t* kLink = u"<p style='margin:0'>ab <a id=l href='x.html'>link</a> <span id=sp>"
                                  u"<b>bold</b></span></p>";
// The image of no height sits at x 15..35 inside sp. In d, "cccc" is alone on the last line and
// ends at x 20, so x 40 on that line gives d.
constexpr const char16_t* kInline = u"<p style='margin:0'><span id=sp>ab <img style='width:20px;height:0'> cd</span>"
                                    u"</p><div id=d style='width:50px'><span id=w>aaaa bbbb cccc</span></div>";
// A box moved 50px right and one turned a quarter about its centre (40..60 x
// 30..130 once turned), inside a clip that a transformed box must not move.
constexpr const char16_t* kTransformed =
    u"<div id=under style='height:140px'>"
    u"<div id=moved style='transform:translateX(50px);width:20px;height:20px'></div>"
    u"<div id=turned style='margin-top:50px;transform:rotate(90deg);width:100px;height:20px'></div></div>"
    u"<div id=clip style='overflow:hidden;height:20px;width:100px'>"
    u"<div id=slid style='transform:translateX(90px);width:50px;height:20px'></div></div>";

const THitCase kCases[] = {
    {"TopLeftCornerIsInside", kTwoBlocks, 0, 0, "a"},
    {"LastPixelIsInside", kTwoBlocks, 199, 19, "a"},
    {"BottomEdgeBelongsToTheNextBox", kTwoBlocks, 5, 20, "b"},
    {"RightEdgeIsOutside", kTwoBlocks, 200, 5, ""},
    {"BelowThePageIsNothing", kTwoBlocks, 5, 40, ""},
    {"InsideTheFirstCell", kCells, 12, 5, "c1"},
    {"TextInACellGivesTheCell", kCells, 2, 5, "c1"},
    {"InsideTheSecondCell", kCells, 30, 5, "c2"},
    {"PositionedAboveInFlow", kStack, 5, 5, "p"},
    {"NegativeZIndexUnderInFlow", kStack, 35, 5, "a"},
    {"HigherZIndexWinsOverLaterSibling", kStack, 65, 5, "z2"},
    {"LowerZIndexWhereTheHigherIsNot", kStack, 85, 25, "z1"},
    {"FloatAboveInFlowBlock", kStack, 105, 5, "f"},
    {"InFlowBesideThePositioned", kStack, 150, 35, "a"},
    {"ScrolledContentMoves", kScrolled, 5, 5, "i2", 20},
    {"UnscrolledContent", kScrolled, 5, 5, "i1"},
    {"ContentInsideTheClip", kClipped, 5, 15, "o"},
    {"ContentOutsideTheClipIsNotHit", kClipped, 5, 35, "after"},
    {"SameContentWithoutAClip", kUnclipped, 5, 35, "o"},
    {"PointerEventsNoneIsNotHit", kNotHit, 5, 5, "a"},
    {"HiddenIsNotHit", kNotHit, 35, 15, "a"},
    {"VisibleInsideHiddenIsHit", kNotHit, 35, 5, "v"},
    {"TransparentIsHit", kNotHit, 65, 5, "t"},
    {"TextInALinkGivesTheLink", kLink, 20, 5, "l"},
    {"TextBeforeTheLinkGivesTheParagraph", kLink, 5, 5, "p"},
    {"TextInNestedInlinesGivesTheInnermost", kLink, 42, 5, "b"},
    {"PastTheLineEndGivesTheParagraph", kLink, 150, 5, "p"},
    {"InlineCoversAPictureOfNoHeight", kInline, 25, 5, "sp"},
    {"WrappedInlineOnItsSecondLine", kInline, 12, 25, "w"},
    {"WrappedInlineNotPastItsLastLine", kInline, 40, 25, "d"},
    {"TranslatedBoxWhereItIsPainted", kTransformed, 55, 5, "moved"},
    {"TranslatedBoxNotWhereItWasLaidOut", kTransformed, 5, 5, "under"},
    {"RotatedBoxAcrossItsLength", kTransformed, 50, 125, "turned"},
    {"RotatedBoxNotAlongItsLaidOutLength", kTransformed, 90, 75, "under"},
    {"TransformedBoxInsideTheClipAroundIt", kTransformed, 95, 145, "slid"},
    {"TransformedBoxNotPastTheClipAroundIt", kTransformed, 120, 145, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, HitTest, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<THitCase>& info) { return info.param.Name; });

// With Zoom 2, the viewport point (40,10) maps to the document point (20,5), on the link, and
// (84,10) maps to (42,5), on the b. The "span" filter gives the span around it. The "a" filter at
// (5,5) finds no link, and the hit does not fall back to the paragraph.
TEST(HitTest, ViewportPointsAreZoomedAndOffsetAndFiltered)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(kLink);
    doc->Zoom = 2;
    EXPECT_EQ(doc->GetElementAt(40, 10), ById(*doc, u"l"));
    EXPECT_EQ(doc->GetElementAt(84, 10, u"span"), ById(*doc, u"sp"));
    EXPECT_EQ(doc->GetElementAt(84, 10, u"*", u"none"), nullptr);
    EXPECT_EQ(doc->GetElementAt(10, 10, u"a"), nullptr);
    // After the offset, (20,10) still maps onto the link's text.
    doc->DocOffsetX = -10; // the view scrolled 10 pixels right
    EXPECT_EQ(doc->GetElementAt(20, 10), ById(*doc, u"l"));
}

} // namespace
