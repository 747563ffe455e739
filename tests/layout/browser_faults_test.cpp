// Faults that comparing pages with a browser showed (scripts/compare_layout.py),
// pinned on the fixed-metric canvas kind.

#include <gtest/gtest.h>

#include "layout/layout_test_support.h"

namespace qb::test {
namespace {

class BrowserFaults : public ::testing::TestWithParam<TBoxCase> {};

TEST_P(BrowserFaults, Boxes)
{
    const TBoxCase& c = GetParam();
    auto doc = LayoutPage(c.Html, 200);
    TRectF r = BoxOf(*doc, c.Id);
    EXPECT_EQ(PrintRect(r), PrintRect(TRectF{c.Box.Left, c.Box.Top, c.Box.Left + c.Box.Right,
        c.Box.Top + c.Box.Bottom})) << c;
}

// Box: x, y, width, height. Text is 10px: 5px a character, 10px lines.
INSTANTIATE_TEST_SUITE_P(Cases, BrowserFaults, ::testing::Values(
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
