// Positioning on the fixed-metric kind: absolutely positioned boxes against
// their containing block (the nearest positioned ancestor's padding box, an
// inline ancestor's fragments, or the initial containing block), static
// positions, shrink-to-fit and the offset equations; fixed boxes against the
// viewport; relatively positioned inline elements and what they hold; and
// negative margins. Each table gives a page, an element and its border box.

#include <gtest/gtest.h>

#include "layout/layout_test_support.h"

namespace qb::test {
namespace {

// Shared parameter base for the tables. Each group below derives its own empty fixture, so its
// cases appear under their own suite name while using the same TBoxCase rows.
class PositionCaseTest : public ::testing::TestWithParam<TBoxCase> {};

// Every instantiation in this file names its cases through BoxCaseName, from the case's index and
// parameter.
auto NameOf = [](const ::testing::TestParamInfo<TBoxCase>& info) { return BoxCaseName(info.index, info.param); };

class AbsolutePositioning : public PositionCaseTest {};
// Each row is checked by CheckBox against the border box that row gives.
TEST_P(AbsolutePositioning, PlacesTheBox) { CheckBox(GetParam()); }
// With a 200x600 page, right:10px and width 50 put the left edge at 200 - 10 - 50 = 140. A 10px
// margin and 2px border put left:3px at 10 + 2 + 3 = 15, and below a 20px block top:4px lands at
// 20 + 2 + 4 = 26. In the initial containing block, bottom:0 puts a 10px box at 600 - 10 = 590.
// Auto margins centre a 40x20 box in 100x60 at 30, 20. Percentages of a 150x100 padding box give
// 15, 10, 75 and 50.
INSTANTIATE_TEST_SUITE_P(Cases, AbsolutePositioning, ::testing::Values(
    Case("right and width in a 200px box",
        u"<div style='position:relative;width:200px;height:100px'>"
        u"<div id=a style='position:absolute;right:10px;width:50px;height:10px'></div></div>",
        u"a", 140, 0, 50, 10),
    Case("left and top from the positioned ancestor's padding box",
        u"<div style='height:20px'></div><div style='position:relative;margin-left:10px;padding:5px;border:2px solid;height:50px'>"
        u"<div id=a style='position:absolute;left:3px;top:4px;width:10px;height:10px'></div></div>",
        u"a", 15, 26, 10, 10),
    Case("margins sit inside the offsets",
        u"<div style='position:relative;height:50px'>"
        u"<div id=a style='position:absolute;left:5px;top:5px;margin:10px;width:5px;height:5px'></div></div>",
        u"a", 15, 15, 5, 5),
    Case("the nearest positioned ancestor, not the parent",
        u"<div style='position:relative;height:100px'><div style='margin-left:50px;padding-top:20px'>"
        u"<div id=a style='position:absolute;left:5px;top:5px;width:5px;height:5px'></div></div></div>",
        u"a", 5, 5, 5, 5),
    Case("without a positioned ancestor: the initial containing block",
        u"<div style='margin:30px;height:10px'>"
        u"<div id=a style='position:absolute;right:0;bottom:0;width:20px;height:10px'></div></div>",
        u"a", 180, 590, 20, 10),
    Case("static position with auto offsets",
        u"<div style='height:30px'></div><div style='padding-left:7px'>"
        u"<div id=a style='position:absolute;width:10px;height:10px'></div></div>",
        u"a", 7, 30, 10, 10),
    Case("takes no room in the flow",
        u"<div style='height:30px'></div><div style='position:absolute;width:10px;height:10px'></div>"
        u"<div id=n style='height:5px'></div>",
        u"n", 0, 30, 200, 5),
    Case("an inline's static position is in the line",
        u"<div>abc<span id=a style='position:absolute'>xy</span>def</div>", u"a", 15, 0, 10, 10),
    Case("and the line closes over it",
        u"<div>abc<span style='position:absolute'>xy</span><span id=d>def</span></div>", u"d", 15, 0, 15, 10),
    Case("a block's static position is below the line before it",
        u"<div>abc<div id=a style='position:absolute;width:5px;height:5px'></div></div>", u"a", 0, 10, 5, 5),
    Case("only the top offset: the static left stays",
        u"<div style='position:relative;padding-left:20px;height:40px'>"
        u"<div id=a style='position:absolute;top:3px;width:5px;height:5px'></div></div>",
        u"a", 20, 3, 5, 5),
    Case("shrinks to its content",
        u"<div style='position:relative;width:100px'><div id=a style='position:absolute'>ab cd</div></div>",
        u"a", 0, 0, 25, 10),
    Case("and wraps at its containing block",
        u"<div style='position:relative;width:30px;height:10px'><div id=a style='position:absolute'>abcd efgh</div></div>",
        u"a", 0, 0, 30, 20),
    Case("left and right give the width",
        u"<div style='position:relative;width:100px;height:10px'>"
        u"<div id=a style='position:absolute;left:10px;right:20px;padding:5px;height:1px'></div></div>",
        u"a", 10, 0, 70, 11),
    Case("top and bottom give the height",
        u"<div style='position:relative;height:100px'>"
        u"<div id=a style='position:absolute;top:10px;bottom:20px;width:5px'></div></div>",
        u"a", 0, 10, 5, 70),
    Case("top and bottom in a box whose height its content gives",
        u"<div style='position:relative'><div style='height:50px'></div>"
        u"<div id=a style='position:absolute;top:10px;bottom:10px;width:5px'></div></div>",
        u"a", 0, 10, 5, 30),
    Case("bottom in a box whose height its content gives",
        u"<div style='position:relative'><div style='height:50px'></div>"
        u"<div id=a style='position:absolute;bottom:0;left:0;width:5px;height:5px'></div></div>",
        u"a", 0, 45, 5, 5),
    Case("auto margins between given offsets centre a box of a given size",
        u"<div style='position:relative;width:100px;height:60px'>"
        u"<div id=a style='position:absolute;left:0;right:0;top:0;bottom:0;margin:auto;width:40px;height:20px'></div></div>",
        u"a", 30, 20, 40, 20),
    Case("an auto left margin alone pushes it right",
        u"<div style='position:relative;width:100px;height:60px'>"
        u"<div id=a style='position:absolute;left:0;right:0;margin-left:auto;width:40px;height:20px'></div></div>",
        u"a", 60, 0, 40, 20),
    Case("percentages of the padding box",
        u"<div style='position:relative;width:100px;height:50px;padding:0 50px 50px 0'>"
        u"<div id=a style='position:absolute;left:10%;top:10%;width:50%;height:50%'></div></div>",
        u"a", 15, 10, 75, 50),
    Case("an inline containing block: its fragments",
        u"<div>abc<span style='position:relative'>de"
        u"<span id=a style='position:absolute;left:0;top:0;width:4px;height:4px'></span></span></div>",
        u"a", 15, 0, 4, 4),
    Case("inside another absolutely positioned box",
        u"<div style='position:absolute;left:20px;top:30px;width:50px;height:50px'>"
        u"<div id=a style='position:absolute;right:0;bottom:0;width:10px;height:10px'></div></div>",
        u"a", 60, 70, 10, 10),
    Case("a relatively moved containing block takes its boxes along",
        u"<div style='position:relative;top:10px;left:10px;height:20px'>"
        u"<div id=a style='position:absolute;left:0;top:0;width:5px;height:5px'></div></div>",
        u"a", 10, 10, 5, 5),
    Case("a float that is positioned does not float",
        u"<div style='position:relative;height:50px'>"
        u"<div style='float:left;position:absolute;left:5px;top:5px;width:10px;height:10px'></div><span id=t>ab</span></div>",
        u"t", 0, 0, 10, 10),
    Case("a hidden one is placed all the same",
        u"<div style='position:relative;height:20px'>"
        u"<div id=a style='position:absolute;visibility:hidden;left:5px;top:5px;width:5px;height:5px'></div></div>",
        u"a", 5, 5, 5, 5),
    Case("its own content flows inside it",
        u"<div style='position:absolute;left:20px;top:30px;width:50px'><p style='margin:0'>x</p><p id=p style='margin:0'>y</p></div>",
        u"p", 20, 40, 50, 10)),
    NameOf);

// "ab" is two 5px characters on one 10px line. In the 200px page right:0 puts it at 190. The box
// runs from 5 to 45, so bottom:0 places it at 45 - 10 = 35.
TEST(AbsolutePositioning, PseudoElementsArePlacedToo)
{
    auto doc = LayoutPage(u"<style>#c::after{content:'ab';position:absolute;right:0;bottom:0}</style>"
                          u"<div id=c style='position:relative;margin-top:5px;height:40px'>x</div>");
    // AfterElement gives the generated ::after element. The assertion stops the test before the
    // element is used if none was created.
    TElement* after = ById(*doc, u"c")->AfterElement();
    ASSERT_TRUE(after);
    // The expected rect runs from 190 to 200 across and from 35 to 45 down.
    EXPECT_EQ(PrintRect(after->AbsoluteBorderRect()), PrintRect(TRectF{190, 35, 200, 45}));
}

TEST(AbsolutePositioning, DeepChainsStayLinear)
{
    // Each box takes its height from top and bottom inside the one before,
    // and scrolls: nested, neither may multiply the layouts.
    UString html;
    // 150 levels of 18px each take 2700 of the 5000px page, so every level keeps a positive width.
    const int depth = 150;
    // Each level stretches to its parent through all four offsets, so its size depends on the
    // level around it.
    for (int i = 0; i < depth; ++i)
        html += u"<div style='position:absolute;left:1px;right:1px;top:1px;bottom:1px;overflow-y:scroll'>";
    // The innermost content is taller than the 1000px outer box, so there is overflow below the
    // whole chain.
    html += u"<div id=in style='height:2000px'>x</div>";
    for (int i = 0; i < depth; ++i)
        html += u"</div>";
    // The page is 5000 by 1000, and the relative outer box of 1000px is the containing block of
    // the first level.
    auto doc = LayoutPage(u"<div style='position:relative;height:1000px'>" + html + u"</div>", 5000, 1000);
    // After 150 levels the inner box starts at 150, 150, and its width is 5000 - 150 * 18 = 2300.
    TRectF r = BoxOf(*doc, u"in");
    // The tolerance absorbs rounding that accumulates over 150 levels.
    EXPECT_NEAR(r.Left, depth, 0.01);
    EXPECT_NEAR(r.Top, depth, 0.01);
    // Every level shows its vertical bar: 16 pixels each, and one pixel a side.
    EXPECT_NEAR(r.Width(), 5000 - depth * 18, 0.01);
}

// Fixed boxes use the same rows, with the 200x600 viewport as their containing block.
class FixedPositioning : public PositionCaseTest {};
TEST_P(FixedPositioning, PlacesTheBox) { CheckBox(GetParam()); }
// right:0 and bottom:0 put a 10px box at 190, 590, ignoring the relative ancestor's 30, 100 shift.
// Percentages resolve against the viewport: 10% of 200 = 20, 50% of 200 = 100 and 10% of 600 = 60.
INSTANTIATE_TEST_SUITE_P(Cases, FixedPositioning, ::testing::Values(
    Case("against the viewport, not the positioned ancestor",
        u"<div style='position:relative;top:100px;left:30px;height:50px'>"
        u"<div id=a style='position:fixed;right:0;bottom:0;width:10px;height:10px'></div></div>",
        u"a", 190, 590, 10, 10),
    Case("percentages of the viewport",
        u"<div style='position:relative;width:50px;height:50px'>"
        u"<div id=a style='position:fixed;left:10%;top:0;width:50%;height:10%'></div></div>",
        u"a", 20, 0, 100, 60),
    Case("left and right span the viewport",
        u"<div id=a style='position:fixed;left:0;right:0;top:5px;height:10px'></div>", u"a", 0, 5, 200, 10)),
    NameOf);

// Relatively positioned inline elements are checked by the border box of their text fragments
// after the shift.
class InlineRelativePositioning : public PositionCaseTest {};
TEST_P(InlineRelativePositioning, PlacesTheBox) { CheckBox(GetParam()); }
// "ab" ends at 10, so left:10px moves the span to 20 and top:5px to 5. Right and bottom shift the
// other way, to 0 and -5. In the margin case 10 for "ab", a 10px margin and a 1px shift give 21.
// Its width is 14: 10 of text and 2px padding each side. A 30px box wraps "aaaa bbbb" into two
// 20px lines, each shifted by 10.
INSTANTIATE_TEST_SUITE_P(Cases, InlineRelativePositioning, ::testing::Values(
    Case("an inline moves with its text",
        u"<div>ab<span id=r style='position:relative;left:10px;top:5px'>cd</span>ef</div>", u"r", 20, 5, 10, 10),
    Case("right and bottom",
        u"<div>ab<span id=r style='position:relative;right:10px;bottom:5px'>cd</span>ef</div>", u"r", 0, -5, 10, 10),
    Case("an inline's box leaves out its margins",
        u"<div>ab<span id=r style='position:relative;left:1px;margin:0 5px 0 10px;padding:0 2px'>cd</span>ef</div>",
        u"r", 21, 0, 14, 10),
    Case("what follows keeps its place",
        u"<div>ab<span style='position:relative;left:10px'>cd</span><span id=n>ef</span></div>", u"n", 20, 0, 10, 10),
    Case("a nested inline moves with its ancestor",
        u"<div>ab<span style='position:relative;left:10px'>c<b id=b>d</b></span></div>", u"b", 25, 0, 5, 10),
    Case("shifts add up",
        u"<div>ab<span style='position:relative;left:10px'>c<b id=b style='position:relative;left:3px;top:2px'>d</b></span></div>",
        u"b", 28, 2, 5, 10),
    Case("an inline-block inside moves with it",
        u"<div>ab<span style='position:relative;left:7px'><span id=i style='display:inline-block;width:10px'>x</span></span></div>",
        u"i", 17, 0, 10, 10),
    Case("a wrapped inline moves on each line",
        u"<div style='width:30px'><span id=r style='position:relative;left:10px'>aaaa bbbb</span></div>",
        u"r", 10, 0, 20, 20)),
    NameOf);

// Negative margins in block flow, including how they collapse with adjoining margins.
class NegativeMargins : public PositionCaseTest {};
TEST_P(NegativeMargins, PlacesTheBox) { CheckBox(GetParam()); }
// Adjoining margins collapse, so 20 and -5 give 15 and place the block at 20 + 15 = 35. Two
// negatives take the more negative, -8, giving 12. A parent's 10 with its first child's -4 gives
// 6, so 10 + 6 = 16. Across, -20 inside a box at 50 gives left 30 and width 120, and -30 on the
// right widens 200 to 230.
INSTANTIATE_TEST_SUITE_P(Cases, NegativeMargins, ::testing::Values(
    Case("a negative top margin pulls the block up",
        u"<div style='height:20px'></div><div id=b style='margin-top:-5px;height:10px'></div>", u"b", 0, 15, 200, 10),
    Case("positive and negative collapse to their sum",
        u"<div style='height:20px;margin-bottom:20px'></div><div id=b style='margin-top:-5px;height:10px'></div>",
        u"b", 0, 35, 200, 10),
    Case("a negative above a positive",
        u"<div style='height:20px;margin-bottom:-5px'></div><div id=b style='margin-top:20px;height:10px'></div>",
        u"b", 0, 35, 200, 10),
    Case("two negatives: the most negative",
        u"<div style='height:20px;margin-bottom:-5px'></div><div id=b style='margin-top:-8px;height:10px'></div>",
        u"b", 0, 12, 200, 10),
    Case("a negative bottom margin pulls the next sibling",
        u"<div style='height:20px;margin-bottom:-10px'></div><div id=b style='height:10px'></div>", u"b", 0, 10, 200, 10),
    Case("a first child's negative margin with its parent's positive one",
        u"<div style='height:10px'></div><div style='margin-top:10px'><div id=c style='margin-top:-4px;height:5px'></div></div>",
        u"c", 0, 16, 200, 5),
    Case("a negative left margin widens the block",
        u"<div style='width:100px;margin-left:50px'><div id=b style='margin-left:-20px;height:5px'></div></div>",
        u"b", 30, 0, 120, 5),
    Case("a negative right margin widens it too",
        u"<div id=b style='margin-right:-30px;height:5px'></div>", u"b", 0, 0, 230, 5),
    Case("text after a pulled-up block follows it",
        u"<div style='height:20px'></div><div style='margin-top:-15px;height:10px'></div><div id=t>x</div>",
        u"t", 0, 15, 200, 10)),
    NameOf);

} // namespace
} // namespace qb::test
