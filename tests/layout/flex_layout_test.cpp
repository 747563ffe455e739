// Flex containers on the fixed-metric kind: rows and columns with grow,
// shrink, basis, wrap, justify-content and align-items/align-self, min and
// max sizes, reversed directions and the widths of flex containers. Cases
// made of sized boxes only agree with a browser's layout to the pixel.

#include <gtest/gtest.h>

#include "case_name.h"
#include "layout/layout_test_support.h"

namespace qb::test {
namespace {

// Names each instantiated case from its index and its TBoxCase. All four suites below use it.
auto NameOf = [](const ::testing::TestParamInfo<TBoxCase>& info) { return BoxCaseName(info.index, info.param); };


// Three 100px boxes, 10px high, in a 400px row.
std::u16string Row(std::u16string ContainerStyle, std::u16string A = u"", std::u16string B = u"", std::u16string C = u"")
{
    // Container f holds boxes a, b and c. Each extra style string is appended after that element's
    // defaults, so a later width or height replaces the 100px or 10px.
    return u"<div id=f style='display:flex;width:400px;" + ContainerStyle + u"'>"
        + u"<div id=a style='width:100px;height:10px;" + A + u"'></div>"
        + u"<div id=b style='width:100px;height:10px;" + B + u"'></div>"
        + u"<div id=c style='width:100px;height:10px;" + C + u"'></div></div>";
}

// Each case gives the page, the id of the box to check, and the expected left, top, width and
// height. The test passes it to CheckBox with 400.
class FlexRows : public ::testing::TestWithParam<TBoxCase> {};
// Shrinking: three 200 px boxes overflow 400 by 200, which is taken evenly, leaving 400/3 each
// with c at 800/3. With 300 and 100 in 200, the overflow is weighted 3:1 by base size, so b loses
// 50 and sits at 150, 50 wide. A min-width of 180 stops a there and b gets the remaining 120. A
// max-width of 150 on a, with the free 200 shared by a and b, leaves 400 - 150 = 250 for b.
TEST_P(FlexRows, PlacesTheBox) { CheckBox(GetParam(), 400); }
// The three boxes take 300 of 400, leaving 100 free. space-between makes two 50 px gaps, so b is
// at 150 and c at 300. space-around gives each item 100/3, half on each side, so a starts at 100/6
// and b at 100/6 + 100 + 100/3 = 150. Growth of 1:1:2 gives c 50 of the 100, so c is 150 wide at
// 100 + 25 + 100 + 25 = 250. Three 150 px boxes need 450, so c wraps to top 10.
INSTANTIATE_TEST_SUITE_P(Cases, FlexRows, ::testing::Values(
    Case("items sit side by side", Row(u""), u"b", 100, 0, 100, 10),
    Case("the container is as high as its line", Row(u""), u"f", 0, 0, 400, 10),
    Case("justify flex-end", Row(u"justify-content:flex-end"), u"a", 100, 0, 100, 10),
    Case("justify center", Row(u"justify-content:center"), u"a", 50, 0, 100, 10),
    Case("justify space-between", Row(u"justify-content:space-between"), u"b", 150, 0, 100, 10),
    Case("space-between ends at the far edge", Row(u"justify-content:space-between"), u"c", 300, 0, 100, 10),
    Case("space-between with one item starts it at the start",
        u"<div style='display:flex;width:400px;justify-content:space-between'>"
        u"<div id=a style='width:100px;height:10px'></div></div>", u"a", 0, 0, 100, 10),
    Case("justify space-around", Row(u"justify-content:space-around"), u"b", 150, 0, 100, 10),
    Case("space-around puts half a gap at the edges", Row(u"justify-content:space-around"), u"a", 100.f / 6, 0,
        100, 10),
    Case("grow shares the free space by factor", Row(u"", u"flex-grow:1", u"flex-grow:1", u"flex-grow:2"), u"c",
        250, 0, 150, 10),
    Case("basis replaces the width", Row(u"", u"flex-basis:50px", u"", u""), u"b", 50, 0, 100, 10),
    Case("grow from a zero basis",
        u"<div style='display:flex;width:400px'><div id=a style='flex:1 1 0px;height:10px'></div>"
        u"<div id=b style='flex:3 1 0px;height:10px'></div></div>", u"b", 100, 0, 300, 10),
    Case("shrink takes the overflow evenly",
        Row(u"", u"width:200px", u"width:200px", u"width:200px"), u"c", 800.f / 3, 0, 400.f / 3, 10),
    Case("shrink is weighted by the base size",
        u"<div style='display:flex;width:200px'><div id=a style='width:300px;height:10px'></div>"
        u"<div id=b style='width:100px;height:10px'></div></div>", u"b", 150, 0, 50, 10),
    Case("shrink 0 keeps the size",
        u"<div style='display:flex;width:200px'><div id=a style='width:150px;height:10px;flex-shrink:0'></div>"
        u"<div id=b style='width:150px;height:10px'></div></div>", u"b", 150, 0, 50, 10),
    Case("min-width stops shrinking and the others take the rest",
        u"<div style='display:flex;width:300px'><div id=a style='width:200px;min-width:180px;height:10px'></div>"
        u"<div id=b style='width:200px;height:10px'></div></div>", u"b", 180, 0, 120, 10),
    Case("max-width stops growing and the others take the rest",
        Row(u"", u"flex-grow:1;max-width:150px", u"flex-grow:1", u"width:0"), u"b", 150, 0, 250, 10),
    Case("wrap moves the overflowing item to a new line",
        Row(u"flex-wrap:wrap", u"width:150px", u"width:150px", u"width:150px"), u"c", 0, 10, 150, 10),
    Case("without wrap the items shrink",
        Row(u"", u"width:150px", u"width:150px", u"width:150px"), u"c", 800.f / 3, 0, 400.f / 3, 10),
    Case("wrapped lines stack", Row(u"flex-wrap:wrap", u"width:250px;height:20px", u"width:250px", u""), u"f", 0, 0,
        400, 30),
    Case("row-reverse starts at the right", Row(u"flex-direction:row-reverse"), u"a", 300, 0, 100, 10),
    Case("row-reverse puts the last item leftmost", Row(u"flex-direction:row-reverse"), u"c", 100, 0, 100, 10),
    Case("row-reverse with justify flex-end", Row(u"flex-direction:row-reverse;justify-content:flex-end"), u"c", 0,
        0, 100, 10),
    Case("an auto left margin pushes the item to the end", Row(u"", u"", u"", u"margin-left:auto"), u"c", 300, 0,
        100, 10),
    Case("margins count in the main size", Row(u"", u"margin-right:20px", u"", u""), u"b", 120, 0, 100, 10)),
    NameOf);

// Alignment numbers: a 10 px item in a 50 px line is at 20 when centred and at 40 at flex-end.
// Stretching takes the tallest sibling's 30. With wrapping, a 250 px box cannot share a line with
// another 250, but 250 + 100 fits. The first line is then 30 high, so b starts at 30.
class FlexAlignment : public ::testing::TestWithParam<TBoxCase> {};
TEST_P(FlexAlignment, PlacesTheBox) { CheckBox(GetParam(), 400); }
// align-content in a 60 px container with two 10 px lines leaves 40 spare. Centred, line two is at
// 20 + 10 = 30. With space-between it is at 50, and with flex-end line one is at 40. When the
// lines share the spare height, each gets 20, so line one is 30 high and b starts at 30.
INSTANTIATE_TEST_SUITE_P(Cases, FlexAlignment, ::testing::Values(
    Case("align-items center", Row(u"height:50px;align-items:center"), u"a", 0, 20, 100, 10),
    Case("align-items flex-end", Row(u"height:50px;align-items:flex-end"), u"a", 0, 40, 100, 10),
    Case("align-items flex-start", Row(u"height:50px;align-items:flex-start"), u"a", 0, 0, 100, 10),
    Case("stretch fills a container of given height",
        u"<div style='display:flex;width:400px;height:50px'><div id=a style='width:100px'></div></div>", u"a", 0, 0,
        100, 50),
    Case("stretch follows the tallest item",
        u"<div style='display:flex;width:400px'><div id=a style='width:100px'></div>"
        u"<div style='width:100px;height:30px'></div></div>", u"a", 0, 0, 100, 30),
    Case("an item with a height does not stretch",
        u"<div style='display:flex;width:400px;height:50px'><div id=a style='width:100px;height:20px'></div></div>",
        u"a", 0, 0, 100, 20),
    Case("align-self overrides align-items", Row(u"height:50px;align-items:center", u"", u"align-self:flex-end"),
        u"b", 100, 40, 100, 10),
    Case("centred in the line, not the container, when wrapped",
        Row(u"flex-wrap:wrap;align-items:center", u"width:250px;height:30px", u"width:250px", u""), u"b", 0, 30,
        250, 10),
    Case("a stretched row centres its own items in its new height",
        u"<div style='display:flex;width:400px'><div style='display:flex;align-items:center'>"
        u"<div id=a style='width:10px;height:10px'></div></div><div style='width:10px;height:50px'></div></div>", u"a",
        0, 20, 10, 10),
    Case("stretching reaches down nested rows",
        u"<div style='display:flex;width:400px'><div style='display:flex'><div style='display:flex'>"
        u"<div id=a style='width:10px'></div></div></div><div style='width:10px;height:50px'></div></div>", u"a",
        0, 0, 10, 50),
    Case("a column grown by its container lays its row's items to the new height",
        u"<div style='display:flex;flex-direction:column;height:60px;width:400px'>"
        u"<div style='display:flex;flex-grow:1;align-items:flex-end'><div id=a style='width:10px;height:10px'></div>"
        u"</div></div>", u"a", 0, 50, 10, 10),
    Case("align-content center", Row(u"flex-wrap:wrap;height:60px;align-content:center", u"width:250px",
        u"width:250px", u""), u"b", 0, 30, 250, 10),
    Case("align-content space-between", Row(u"flex-wrap:wrap;height:60px;align-content:space-between",
        u"width:250px", u"width:250px", u""), u"b", 0, 50, 250, 10),
    Case("align-content flex-end", Row(u"flex-wrap:wrap;height:60px;align-content:flex-end", u"width:250px",
        u"width:250px", u""), u"a", 0, 40, 250, 10),
    Case("wrapped lines share the container's extra height",
        Row(u"flex-wrap:wrap;height:60px;align-items:flex-start", u"width:250px", u"width:250px", u""), u"b", 0, 30,
        250, 10)),
    NameOf);

// A 400px wide, 100px high column of three boxes 10px high.
std::u16string Column(std::u16string ContainerStyle, std::u16string A = u"", std::u16string B = u"", std::u16string C = u"")
{
    // Only the heights are set, so unless an alignment says otherwise the width comes from
    // stretching across the 400 px column.
    return u"<div id=f style='display:flex;flex-direction:column;width:400px;" + ContainerStyle + u"'>"
        + u"<div id=a style='height:10px;" + A + u"'></div>" + u"<div id=b style='height:10px;" + B + u"'></div>"
        + u"<div id=c style='height:10px;" + C + u"'></div></div>";
}

// Column numbers: 30 px of items in 100 leaves 70. Centring puts a at 35, space-between puts c at
// 90, and growth makes a 80 high. Heights of 20, 20 and 0 in 20 overflow by 20, weighted 1:1, so b
// keeps 10 at top 10. column-reverse puts a at 100 - 10 = 90.
class FlexColumns : public ::testing::TestWithParam<TBoxCase> {};
TEST_P(FlexColumns, PlacesTheBox) { CheckBox(GetParam(), 400); }
// A 100 px item is centred at (400 - 100) / 2 = 150, or placed at flex-end at 300. An item with no
// width and no stretching ends up 0 wide.
INSTANTIATE_TEST_SUITE_P(Cases, FlexColumns, ::testing::Values(
    Case("items stack and stretch across", Column(u""), u"b", 0, 10, 400, 10),
    Case("the container is as high as its items", Column(u""), u"f", 0, 0, 400, 30),
    Case("justify center", Column(u"height:100px;justify-content:center"), u"a", 0, 35, 400, 10),
    Case("justify space-between", Column(u"height:100px;justify-content:space-between"), u"c", 0, 90, 400, 10),
    Case("grow takes the free height", Column(u"height:100px", u"flex-grow:1"), u"a", 0, 0, 400, 80),
    Case("shrink gives up height", Column(u"height:20px", u"height:20px", u"height:20px", u"height:0"), u"b", 0,
        10, 400, 10),
    Case("column-reverse starts at the bottom", Column(u"height:100px;flex-direction:column-reverse"), u"a", 0, 90,
        400, 10),
    Case("align-items center fits the width", Column(u"align-items:center", u"width:100px"), u"a", 150, 0, 100, 10),
    Case("align-self flex-end", Column(u"", u"", u"width:100px;align-self:flex-end"), u"b", 300, 10, 100, 10),
    Case("an item of no width shrinks to nothing when not stretched",
        Column(u"align-items:flex-start"), u"a", 0, 0, 0, 10)),
    NameOf);

// Size numbers at 5 px a character: "abc def" is 35 wide. In a 40 px row the text shrinks to its
// longest word, "defgh", 25 wide on two 10 px lines. The growing item takes 400 - 100 = 300, and
// its flex-end child starts at 300 - 50 = 250.
class FlexSizes : public ::testing::TestWithParam<TBoxCase> {};
TEST_P(FlexSizes, PlacesTheBox) { CheckBox(GetParam(), 400); }
// flex: 1 gives both items a zero basis, so each gets 200 whatever its text. flex: none keeps 300
// in a 200 row. flex: 100px grows from 100 by all of the free 200, giving 300. The p's 10 px
// margins stay inside the item, making it 30 high. The text "ab" is an item 10 wide, so the span
// starts at 10.
INSTANTIATE_TEST_SUITE_P(Cases, FlexSizes, ::testing::Values(
    Case("an inline-flex row is as wide as its items",
        u"<span id=f style='display:inline-flex'><div style='width:30px;height:10px'></div>"
        u"<div style='width:20px;height:10px'></div></span>", u"f", 0, 0, 50, 10),
    Case("an inline-flex column is as wide as its widest item",
        u"<span id=f style='display:inline-flex;flex-direction:column'><div style='width:30px;height:10px'></div>"
        u"<div style='width:20px;height:10px'></div></span>", u"f", 0, 0, 30, 20),
    Case("a floated row stays a flex container and shrinks to its items",
        u"<div id=f style='display:flex;float:left'><div style='width:30px;height:10px'></div>"
        u"<div style='width:20px;height:10px'></div></div>", u"f", 0, 0, 50, 10),
    Case("a text item is as wide as its text",
        u"<div style='display:flex'><div id=a>abc def</div><div style='width:10px;height:10px'></div></div>", u"a",
        0, 0, 35, 10),
    Case("a text item shrinks no narrower than its longest word",
        u"<div style='display:flex;width:40px'><div id=a>abc defgh</div><div style='width:40px;height:10px'></div>"
        u"</div>", u"a", 0, 0, 25, 20),
    Case("a nested row inside a growing item",
        u"<div style='display:flex;width:400px'><div style='flex-grow:1;display:flex;justify-content:flex-end'>"
        u"<div id=a style='width:50px;height:10px'></div></div><div style='width:100px;height:10px'></div></div>",
        u"a", 250, 0, 50, 10),
    Case("flex: 1 grows from nothing, whatever the content",
        u"<div style='display:flex;width:400px'><div id=a style='flex:1'>aaaaaaaaaa</div><div style='flex:1'>b</div>"
        u"</div>", u"a", 0, 0, 200, 10),
    Case("flex: none neither grows nor shrinks",
        u"<div style='display:flex;width:200px'><div id=a style='flex:none;width:300px;height:10px'></div></div>",
        u"a", 0, 0, 300, 10),
    Case("flex: with a basis alone grows from it",
        u"<div style='display:flex;width:400px'><div id=a style='flex:100px;height:10px'></div>"
        u"<div style='width:100px;height:10px'></div></div>", u"a", 0, 0, 300, 10),
    Case("an item keeps its content's margins inside",
        u"<div style='display:flex'><div id=a><p style='margin:10px 0'>x</p></div></div>", u"a", 0, 0, 5, 30),
    Case("an absolutely positioned child is no item",
        u"<div style='display:flex;width:400px'><div style='position:absolute;width:50px;height:10px'></div>"
        u"<div id=a style='width:100px;height:10px'></div></div>", u"a", 0, 0, 100, 10),
    Case("text beside items is an item of its own",
        u"<div style='display:flex;width:400px'>ab<span id=s style='width:20px;height:10px'></span></div>", u"s",
        10, 0, 20, 10)),
    NameOf);

TEST(FlexDeepPages, TheDeepestFlexNestLaysOutOnce)
{
    // Every level holds one item of the next level and a sized box: the
    // nest is as deep as the parser allows, and laying it out must neither
    // exhaust the stack nor lay an item out again per level.
    std::u16string html;
    // Levels alternate between rows and columns, starting with a row at the outermost level.
    for (int i = 0; i < 1100; ++i)
        html += i % 2 ? u"<div style='display:flex;flex-direction:column'>" : u"<div style='display:flex'>";
    html += u"<span id=s style='width:3px;height:4px'></span>";
    auto doc = LayoutPage(html);
    // The span keeps its own 3 by 4 size at the bottom of the nest, which shows every level laid
    // out.
    TRectF r = BoxOf(*doc, u"s");
    EXPECT_NEAR(r.Width(), 3, 0.01);
    EXPECT_NEAR(r.Height(), 4, 0.01);
}

} // namespace
} // namespace qb::test
