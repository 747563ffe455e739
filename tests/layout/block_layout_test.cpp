// Block layout on the fixed-metric kind: margin collapsing, floats and clear,
// widths and heights with percentages, min/max and box-sizing, relative
// positioning. Each table gives a page, an element and its border box.

#include <cmath>

#include <gtest/gtest.h>

#include "graphics/fixed_metric_canvas.h"
#include "layout/flow.h"
#include "layout/layout_test_support.h"

namespace qb::test {
namespace {

// Base fixture for the box tables. TBoxCase, Case and CheckBox come from layout_test_support, and
// each suite below derives from it only to get its own suite name.
class BoxCaseTest : public ::testing::TestWithParam<TBoxCase> {};

// Builds each instance's name from its index and its case through BoxCaseName. All four suites
// share it.
auto NameOf = [](const ::testing::TestParamInfo<TBoxCase>& info) { return BoxCaseName(info.index, info.param); };

// Boxes are x, y, width, height. The full width of 200 seen in every table is the page width
// CheckBox lays out at.
class MarginCollapsing : public BoxCaseTest {};
TEST_P(MarginCollapsing, PlacesTheBox) { CheckBox(GetParam()); }
// Worked numbers: the first block ends at 10, and margins 30 and 20 collapse to the larger, so b
// is at 40; with 5 and 20 it is at 30. A border of 1 or padding of 2 stops the child's 20 from
// collapsing through, giving 21 or 22. Margins of 30, 10, 10 and 20 through the empty block
// collapse into one 30, so b is at 40. A parent with height 50 keeps its child's 20 bottom margin
// inside, so n is at 50 rather than 30.
INSTANTIATE_TEST_SUITE_P(Cases, MarginCollapsing, ::testing::Values(
    Case("siblings take the larger margin",
        u"<div style='margin-bottom:30px;height:10px'></div><div id=b style='margin-top:20px;height:10px'></div>",
        u"b", 0, 40, 200, 10),
    Case("siblings smaller bottom",
        u"<div style='margin-bottom:5px;height:10px'></div><div id=b style='margin-top:20px;height:10px'></div>",
        u"b", 0, 30, 200, 10),
    Case("first child moves its parent's margin",
        u"<div id=p style='margin-top:10px'><div style='margin-top:20px;height:10px'></div></div>",
        u"p", 0, 20, 200, 10),
    Case("first child sits at the parent's top",
        u"<div style='margin-top:10px'><div id=c style='margin-top:20px;height:10px'></div></div>",
        u"c", 0, 20, 200, 10),
    Case("a first child's margin collapses with the block before its parent",
        u"<div style='height:10px;margin-bottom:10px'></div><div><div id=c style='margin-top:12px;height:5px'></div></div>",
        u"c", 0, 22, 200, 5),
    Case("a chain of first children",
        u"<div><div><div id=c style='margin-top:15px;height:10px'></div></div></div>",
        u"c", 0, 15, 200, 10),
    Case("a top border stops the collapse",
        u"<div style='border-top:1px solid'><div id=c style='margin-top:20px;height:10px'></div></div>",
        u"c", 0, 21, 200, 10),
    Case("top padding stops the collapse",
        u"<div style='padding-top:2px'><div id=c style='margin-top:20px;height:10px'></div></div>",
        u"c", 0, 22, 200, 10),
    Case("through an empty block",
        u"<div style='margin-bottom:30px;height:10px'></div><div style='margin:10px 0'></div>"
        u"<div id=b style='margin-top:20px;height:10px'></div>",
        u"b", 0, 40, 200, 10),
    Case("an empty block's larger margin wins",
        u"<div style='margin-bottom:10px;height:10px'></div><div style='margin-top:40px'></div>"
        u"<div id=b style='margin-top:20px;height:10px'></div>",
        u"b", 0, 50, 200, 10),
    Case("last child's bottom margin leaves the parent",
        u"<div id=p><div style='height:10px;margin-bottom:20px'></div></div>", u"p", 0, 0, 200, 10),
    Case("and separates the parent from the next",
        u"<div><div style='height:10px;margin-bottom:20px'></div></div><div id=n style='height:10px'></div>",
        u"n", 0, 30, 200, 10),
    Case("a parent with a height keeps it",
        u"<div style='height:50px'><div style='height:10px;margin-bottom:20px'></div></div>"
        u"<div id=n style='height:10px'></div>",
        u"n", 0, 50, 200, 10),
    Case("clearance below a float",
        u"<div style='float:left;width:50px;height:30px'></div><div id=d style='clear:left;height:10px'></div>",
        u"d", 0, 30, 200, 10)),
    NameOf);

// Floats in a 200px page. Text is 5px per character and lines are 10px high.
class Floats : public BoxCaseTest {};
TEST_P(Floats, PlacesTheBox) { CheckBox(GetParam()); }
// Worked numbers: a right float of 50 sits at 200 - 50 = 150. 150 + 100 overflows 200, so the
// second float drops to y 20. Beside the 100px float only 100px is free, and "aaaaaaaaaa
// bbbbbbbbbb" needs 105, so the b's wrap to y 10 at full width. "bbbbbbbbbb " then takes 55, which
// puts t at 55. "abcd" shrinks its float to 4 × 5 = 20. Under clear:both, d goes below the taller
// float, at 40.
INSTANTIATE_TEST_SUITE_P(Cases, Floats, ::testing::Values(
    Case("text starts beside a left float",
        u"<div style='float:left;width:100px;height:30px'></div><p style='margin:0'><span id=s>abc</span></p>",
        u"s", 100, 0, 15, 10),
    Case("a right float",
        u"<div id=f style='float:right;width:50px;height:20px'></div>", u"f", 150, 0, 50, 20),
    Case("two left floats side by side",
        u"<div style='float:left;width:50px;height:20px'></div><div id=f style='float:left;width:60px;height:20px'></div>",
        u"f", 50, 0, 60, 20),
    Case("a float that no longer fits goes below",
        u"<div style='float:left;width:150px;height:20px'></div><div id=f style='float:left;width:100px;height:10px'></div>",
        u"f", 0, 20, 100, 10),
    Case("text returns to the full width below the float",
        u"<div style='float:left;width:100px;height:10px'></div><div>aaaaaaaaaa bbbbbbbbbb <span id=t>cccccccccc</span></div>",
        u"t", 55, 10, 50, 10),
    Case("a new float context is narrowed beside the float",
        u"<div style='float:left;width:100px;height:30px'></div><div id=o style='overflow:hidden;height:10px'></div>",
        u"o", 100, 0, 100, 10),
    Case("a float context holds its floats",
        u"<div id=c style='overflow:hidden'><div style='float:left;width:10px;height:40px'></div></div>",
        u"c", 0, 0, 200, 40),
    Case("an ordinary block does not",
        u"<div id=c><div style='float:left;width:10px;height:40px'></div></div>", u"c", 0, 0, 200, 0),
    Case("a float shrinks to its content",
        u"<div id=f style='float:left'>abcd</div>", u"f", 0, 0, 20, 10),
    Case("clear both",
        u"<div style='float:left;width:50px;height:30px'></div><div style='float:right;width:50px;height:40px'></div>"
        u"<div id=d style='clear:both;height:10px'></div>",
        u"d", 0, 40, 200, 10)),
    NameOf);

// Sizes in a 200px page, with boxes given as x, y, width, height.
class Sizes : public BoxCaseTest {};
TEST_P(Sizes, PlacesTheBox) { CheckBox(GetParam()); }
// Worked numbers: 50% of 200 is 100, plus 2 × 10 padding and 2 × 5 border, gives 130 × 30. Under
// border-box the given 100 × 50 already holds padding and border. Auto margins split 200 - 100,
// which puts the box at 50. In "aaa bbb ccc" at 20px each word takes a line, 30 in all, and
// max-height cuts that to 15. At 50px, "aaaa bbbb" (45) fits on one line and "cccc" takes a
// second, giving 20. Margins of 30 and 10 leave 160, starting at x 30.
INSTANTIATE_TEST_SUITE_P(Cases, Sizes, ::testing::Values(
    Case("percentage width with padding and border",
        u"<div id=a style='width:50%;padding:10px;border:5px solid'></div>", u"a", 0, 0, 130, 30),
    Case("border-box",
        u"<div id=a style='width:100px;height:50px;padding:10px;border:5px solid;box-sizing:border-box'></div>",
        u"a", 0, 0, 100, 50),
    Case("min-width wins over width",
        u"<div id=a style='width:10px;min-width:60px;height:1px'></div>", u"a", 0, 0, 60, 1),
    Case("max-width caps the fill",
        u"<div id=a style='max-width:80px;height:1px'></div>", u"a", 0, 0, 80, 1),
    Case("percentage of the parent's width",
        u"<div style='width:100px'><div id=a style='width:50%;height:5px'></div></div>", u"a", 0, 0, 50, 5),
    Case("auto margins centre",
        u"<div id=a style='width:100px;margin:0 auto;height:5px'></div>", u"a", 50, 0, 100, 5),
    Case("auto left margin aligns right",
        u"<div id=a style='width:100px;margin-left:auto;height:5px'></div>", u"a", 100, 0, 100, 5),
    Case("percentage height of a definite parent",
        u"<div style='height:100px'><div id=a style='height:50%'></div></div>", u"a", 0, 0, 200, 50),
    Case("min-height",
        u"<div id=a style='min-height:40px'>x</div>", u"a", 0, 0, 200, 40),
    Case("max-height",
        u"<div id=a style='max-height:15px;width:20px'>aaa bbb ccc</div>", u"a", 0, 0, 20, 15),
    Case("auto height is the content's",
        u"<div id=a style='width:50px'>aaaa bbbb cccc</div>", u"a", 0, 0, 50, 20),
    Case("horizontal margins narrow the box",
        u"<div id=a style='margin:0 10px 0 30px;height:5px'></div>", u"a", 30, 0, 160, 5)),
    NameOf);

// Relative offsets move only the element's own box.
class RelativePositioning : public BoxCaseTest {};
TEST_P(RelativePositioning, PlacesTheBox) { CheckBox(GetParam()); }
// Worked numbers: right and bottom are negated into -10 and -5. The sibling after the shifted
// block stays at 10, since the block still takes its laid-out place. Inside a 100 × 100 container,
// left:10% gives 10 and top:20% gives 20 (from the container's height).
INSTANTIATE_TEST_SUITE_P(Cases, RelativePositioning, ::testing::Values(
    Case("left and top",
        u"<div id=r style='position:relative;left:10px;top:5px;height:10px'></div>", u"r", 10, 5, 200, 10),
    Case("right and bottom",
        u"<div id=r style='position:relative;right:10px;bottom:5px;height:10px'></div>", u"r", -10, -5, 200, 10),
    Case("the next sibling keeps its place",
        u"<div style='position:relative;top:50px;height:10px'></div><div id=n style='height:10px'></div>",
        u"n", 0, 10, 200, 10),
    Case("percentages of the container",
        u"<div style='width:100px;height:100px'><div id=r style='position:relative;left:10%;top:20%;height:5px'></div></div>",
        u"r", 10, 20, 100, 5)),
    NameOf);

// Lengths past what an int holds (margins of 2e37px, unitless in quirks
// mode) lay out: the whole pixels the float map and line widths count
// saturate instead of overflowing.
TEST(HugeLengths, LayOutWithoutOverflow)
{
    // A fixed-metric document, loaded without a doctype.
    THtDocument doc(&FixedMetricCanvasKind());
    // The long digit string is the left and right margin of every p. The right float, justified
    // and indented text, and a pre inside the unclosed p all make the float map and the line
    // builder work with that length.
    doc.LoadHTML(u"<style>.r{float:right}p{margin:10px 022222222222222222222222222222222222222;"
                 u"text-align:justify;text-indent:2em}</style>"
                 u"<div class=r>right float</div><p id=p>Lorem ipsum</p><p>su<pre>lifragilistic</pre>");
    // Laying out twice, at two widths, covers a relayout of an already laid-out page as well as
    // the first pass.
    for (float width : {200.f, 100.f}) {
        doc.Layout(width, 600);
        TRectF r = BoxOf(doc, u"p");
        // isfinite fails on both infinity and NaN, so a margin that turned into either shows here,
        // with the rect printed beside it.
        EXPECT_TRUE(std::isfinite(r.Top) && std::isfinite(r.Height())) << PrintRect(r);
        // The block lines of the body hold widths that saturate, never wrap.
        const TFlow& flow = *ById(doc, u"p")->LayoutContainer()->SelfFlow;
        for (int32_t i = 0; i < flow.LineCount(); ++i)
            EXPECT_GE(flow.GetLine(i).Width, 0) << "line " << i;
    }
}

} // namespace
} // namespace qb::test
