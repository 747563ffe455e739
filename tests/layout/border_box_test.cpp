// The border boxes that box dumps print: an inline element's is the union
// of its fragments without its own margins; elements without a box have an
// empty one.

#include <gtest/gtest.h>

#include "layout/layout_test_support.h"

namespace qb::test {
namespace {

class BorderBox : public ::testing::TestWithParam<TBoxCase> {};

TEST_P(BorderBox, AsBoxDumpsPrintIt)
{
    const TBoxCase& c = GetParam();
    auto doc = LayoutPage(c.Html, 100);
    TRectF r = BoxOf(*doc, c.Id);
    EXPECT_EQ(PrintRect(r), PrintRect(TRectF{c.Box.Left, c.Box.Top, c.Box.Left + c.Box.Right,
        c.Box.Top + c.Box.Bottom})) << c;
}

// Box: x, y, width, height. Text is 10px: 5px a character, 10px lines.
INSTANTIATE_TEST_SUITE_P(Cases, BorderBox, ::testing::Values(
    TBoxCase{"inline margins stay outside", u"<div>a<span id=s style='margin:0 7px;padding:0 3px;border:1px solid'>bc</span>d</div>",
        u"s", {12, 0, 18, 10}},
    // Line 1: 12 a, a space, the left margin, "bb "; line 2: 18 c up to
    // 90, then the right margin.
    TBoxCase{"over two lines, the right margin outside on the second",
        u"<div>aaaaaaaaaaaa <span id=s style='margin:0 4px'>bb cccccccccccccccccc</span></div>", u"s",
        {0, 0, 90, 20}},
    TBoxCase{"nested inline margins count", u"<div><span id=s><b style='margin-left:6px'>x</b></span></div>", u"s",
        {0, 0, 11, 10}},
    TBoxCase{"block", u"<div id=d style='margin:3px 5px;padding:2px'>x</div>", u"d", {5, 3, 90, 14}},
    TBoxCase{"display none and inside it", u"<div style='display:none'><p id=p>x</p></div>", u"p", {0, 0, 0, 0}},
    TBoxCase{"hidden kind", u"<p>x</p><script id=s>var a;</script>", u"s", {0, 0, 0, 0}}));

} // namespace
} // namespace qb::test
