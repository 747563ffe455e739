// Faults that comparing pages with a browser showed (scripts/compare_layout.py),
// pinned on the fixed-metric canvas kind, and the border boxes that box dumps
// print: an inline element's is the union of its fragments without its own
// margins; elements without a box have an empty one.

#include <gtest/gtest.h>

#include "layout/layout_test_support.h"

namespace qb::test {
namespace {

class BrowserFaults : public ::testing::TestWithParam<TBoxCase> {};

TEST_P(BrowserFaults, Boxes)
{
    const TBoxCase& c = GetParam();
    auto doc = LayoutPage(c.Html, 100);
    TRectF r = BoxOf(*doc, c.Id);
    EXPECT_EQ(PrintRect(r), PrintRect(TRectF{c.Box.Left, c.Box.Top, c.Box.Left + c.Box.Right,
        c.Box.Top + c.Box.Bottom})) << c;
}

// Box: x, y, width, height, in a viewport 100px wide. Text is 10px: 5px a
// character, 10px lines.
INSTANTIATE_TEST_SUITE_P(BorderBox, BrowserFaults, ::testing::Values(
    TBoxCase{"inline margins stay outside",
        u"<div>a<span id=s style='margin:0 7px;padding:0 3px;border:1px solid'>bc</span>d</div>", u"s",
        {12, 0, 18, 10}},
    // Line 1: 12 a, a space, the left margin, "bb "; line 2: 18 c up to
    // 90, then the right margin.
    TBoxCase{"over two lines, the right margin outside on the second",
        u"<div>aaaaaaaaaaaa <span id=s style='margin:0 4px'>bb cccccccccccccccccc</span></div>", u"s",
        {0, 0, 90, 20}},
    // 17 a and a space up to 90, then 11 b on the second line.
    TBoxCase{"a blank that ends a line takes no room",
        u"<div><span id=s>aaaaaaaaaaaaaaaaa bbbbbbbbbbb</span></div>", u"s", {0, 0, 85, 20}},
    TBoxCase{"nested inline margins count", u"<div><span id=s><b style='margin-left:6px'>x</b></span></div>", u"s",
        {0, 0, 11, 10}},
    TBoxCase{"block", u"<div id=d style='margin:3px 5px;padding:2px'>x</div>", u"d", {5, 3, 90, 14}},
    TBoxCase{"display none and inside it", u"<div style='display:none'><p id=p>x</p></div>", u"p", {0, 0, 0, 0}},
    TBoxCase{"hidden kind", u"<p>x</p><script id=s>var a;</script>", u"s", {0, 0, 0, 0}}));

INSTANTIATE_TEST_SUITE_P(PercentagePadding, BrowserFaults, ::testing::Values(
    // Percentage paddings, vertical ones too, refer to the containing block's
    // width, which the first layout only learns after the cascade.
    TBoxCase{"percentage padding on the first layout",
        u"<div style='width:100px'><div id=d style='padding:10%'>x</div></div>", u"d", {0, 0, 100, 30}},
    TBoxCase{"percentage padding moves the content",
        u"<div style='width:100px'><div style='padding:5% 0 0 20%'><span id=s>x</span></div></div>", u"s",
        {20, 5, 5, 10}},
    TBoxCase{"percentage padding of an inline element",
        u"<div style='width:100px'>a<span id=s style='padding:0 10%'>x</span></div>", u"s", {5, 0, 25, 10}}));

TEST(BrowserFaults, PercentagePaddingFollowsTheContainerAtEveryLayout)
{
    auto doc = LayoutPage(u"<div id=d style='padding-top:10%'>x</div>", 200);
    EXPECT_NEAR(BoxOf(*doc, u"d").Height(), 30, 0.01);
    doc->Layout(100, 600);
    EXPECT_NEAR(BoxOf(*doc, u"d").Height(), 20, 0.01);
}

} // namespace
} // namespace qb::test
