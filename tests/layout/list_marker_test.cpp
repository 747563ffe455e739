// List markers and data: images in generated content, on the fixed-metric
// kind (10px text: 5px a character, lines 10px high, baseline 8px down).

#include <gtest/gtest.h>

#include "case_name.h"
#include "graphics/image.h"
#include "layout/image_element.h"
#include "layout/layout_test_support.h"
#include "layout/list_marker.h"

namespace qb::test {
namespace {

struct TMarkerCase {
    std::string Name;
    std::u16string Html; // the item has the id "i"
    TListMarkerKind Kind;
    std::u16string Text;
    // Right and Bottom hold width and height; the test adds them to Left and Top before comparing.
    TRectF Rect; // x, y, width, height in the item's content box
};

std::ostream& operator<<(std::ostream& os, const TMarkerCase& c)
{
    // Only the name is printed, so gtest shows the name for a failing case.
    return os << c.Name;
}

class ListMarkers : public ::testing::TestWithParam<TMarkerCase> {};

// From the table: "2." is 10px wide and ends 10px before the line, so it starts at −20; "-1." and
// "IV." take 15px and start at −25; a bullet's top is 0.7 × 8 − 2.5 = 3.1, and its 5px box ends at
// −10.
TEST_P(ListMarkers, NumberAndPlace)
{
    const TMarkerCase& c = GetParam();
    auto doc = LayoutPage(c.Html);
    TListMarker m;
    bool has = GetListMarker(*ById(*doc, u"i"), m);
    // Kind and Text are compared even when no marker is found, so the none cases expect lmkNone
    // and empty text to be left in m.
    EXPECT_EQ(has, c.Kind != lmkNone);
    EXPECT_EQ(m.Kind, c.Kind);
    EXPECT_EQ(ToUTF8(m.Text), ToUTF8(c.Text));
    if (has) {
        // The boxes are compared as PrintRect text, so they need to agree only to two decimals.
        EXPECT_EQ(PrintRect(m.Rect), PrintRect(TRectF{c.Rect.Left, c.Rect.Top, c.Rect.Left + c.Rect.Right,
                                         c.Rect.Top + c.Rect.Bottom}));
    }
}

// Numbers end 10px before the first line, on its baseline (8px down);
// bullets are 5 x 5, at 0.7 of the line's ascent less 2.5.
INSTANTIATE_TEST_SUITE_P(Cases, ListMarkers, ::testing::Values(
    TMarkerCase{"the second item of an ordered list", u"<ol><li>x</li><li id=i>y</li></ol>", lmkText, u"2.",
        TRectF{-20, 0, 10, 10}},
    TMarkerCase{"start counts from its value", u"<ol start=5><li>x</li><li id=i>y</li></ol>", lmkText, u"6.",
        TRectF{-20, 0, 10, 10}},
    TMarkerCase{"a negative start", u"<ol start=-1><li id=i>x</li></ol>", lmkText, u"-1.", TRectF{-25, 0, 15, 10}},
    TMarkerCase{"other children do not count", u"<ol><li>x</li><div>d</div><li id=i>y</li></ol>", lmkText, u"2.",
        TRectF{-20, 0, 10, 10}},
    TMarkerCase{"letters", u"<ol type=a start=3><li id=i>x</li></ol>", lmkText, u"c.", TRectF{-20, 0, 10, 10}},
    TMarkerCase{"roman numerals", u"<ol type=I start=4><li id=i>x</li></ol>", lmkText, u"IV.", TRectF{-25, 0, 15, 10}},
    TMarkerCase{"a disc in a list", u"<ul><li id=i>x</li></ul>", lmkDisc, u"", TRectF{-15, 3.1f, 5, 5}},
    TMarkerCase{"a circle one level down", u"<ul><li><ul><li id=i>x</li></ul></li></ul>", lmkCircle, u"",
        TRectF{-15, 3.1f, 5, 5}},
    TMarkerCase{"a square two levels down", u"<ul><li><ul><li><ul><li id=i>x</li></ul></li></ul></li></ul>", lmkSquare,
        u"", TRectF{-15, 3.1f, 5, 5}},
    TMarkerCase{"beside the first line where it starts", u"<ul><li id=i style='text-align:center;width:20px'>x</li></ul>",
        lmkDisc, u"", TRectF{-7, 3.1f, 5, 5}},
    TMarkerCase{"right of the line for right-to-left text",
        u"<ol style='direction:rtl'><li id=i style='width:50px'>ab</li></ol>", lmkText, u"1.", TRectF{60, 0, 10, 10}},
    TMarkerCase{"none", u"<ul style='list-style-type:none'><li id=i>x</li></ul>", lmkNone, u"", TRectF{}},
    TMarkerCase{"not a list item", u"<ul><div id=i>x</div></ul>", lmkNone, u"", TRectF{}}),
    [](const ::testing::TestParamInfo<TMarkerCase>& info) { return CaseName(info.index, info.param.Name); });

TEST(ListMarkers, TakeNoRoomOutsideTheItem)
{
    auto doc = LayoutPage(u"<ul style='margin:0'><li><span id=s>x</span></li></ul>");
    // TRectF takes left, top, right and bottom, so this is a 5 by 10 box at x 40: the marker
    // beside the item does not push its text.
    EXPECT_EQ(PrintRect(BoxOf(*doc, u"s")), PrintRect(TRectF{40, 0, 45, 10}));
}

// A 30 x 20 PNG and a 12 x 7 GIF, as far as their headers go.
constexpr const char16_t* kPng = u"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAB4AAAAU";
constexpr const char16_t* kGif = u"data:image/gif;base64,R0lGODlhDAAHAA==";

TEST(DataImages, GeneratedContentBecomesAnImageOfThePicturesSize)
{
    // The picture address is tried both inside url() and as a quoted string, and each form must
    // give an image child.
    for (UString content : {UString(u"url(") + kPng + u")", UString(u"'") + kPng + u"'"}) {
        auto doc = LayoutPage(u"<style>#p::before{content:" + content + u"}</style><p id=p style='margin:0'><span id=s>x</span></p>");
        TElement* before = ById(*doc, u"p")->BeforeElement();
        ASSERT_TRUE(before);
        ASSERT_EQ(before->Count(), 1);
        // The class is checked first so that the cast below matches the node.
        ASSERT_EQ(before->Child(0)->NodeClass(), TImageElement::Class()) << ToUTF8(content);
        auto* img = static_cast<TImageElement*>(before->Child(0));
        ASSERT_TRUE(img->Image());
        EXPECT_EQ(img->Image()->Width(), 30);
        // The text follows the picture, on a line as high as it.
        EXPECT_EQ(PrintRect(BoxOf(*doc, u"s")), PrintRect(TRectF{30, 12, 35, 22})) << ToUTF8(content);
        // The 20px picture stands on the baseline, so 10px text with its 8px ascent starts at 20 −
        // 8 = 12, and the line adds the 2px descent, 22 in all.
        EXPECT_EQ(PrintRect(BoxOf(*doc, u"p")), PrintRect(TRectF{0, 0, 200, 22}));
    }
}

TEST(DataImages, ChangingTheContentChangesThePicture)
{
    auto doc = LayoutPage(u"<style>#p::before{content:url(" + UString(kPng) + u")}</style><p id=p>x</p>");
    TElement* p = ById(*doc, u"p");
    // This rule, parsed after the first rule for the same selector, is expected to decide the
    // content once Layout runs.
    doc->ParseStyles(u"#p::before{content:url(" + UString(kGif) + u")}");
    doc->Layout(200, 600);
    auto* img = static_cast<TImageElement*>(p->BeforeElement()->Child(0));
    ASSERT_TRUE(img->Image());
    EXPECT_EQ(img->Image()->Width(), 12);
    EXPECT_EQ(img->Image()->Height(), 7);
    // Text content again: a text child.
    doc->ParseStyles(u"#p::before{content:'ab'}");
    doc->Layout(200, 600);
    // Going back to a string leaves exactly one child, and that child is text, not the picture.
    ASSERT_EQ(p->BeforeElement()->Count(), 1);
    EXPECT_TRUE(p->BeforeElement()->Child(0)->IsText());
}

TEST(DataImages, DecodingIsCapped)
{
    std::string bytes;
    EXPECT_TRUE(DecodeDataUrl(kGif, bytes));
    EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
    EXPECT_FALSE(DecodeDataUrl(kGif, bytes, 5)) << "ten bytes over a cap of five";
    // A cap equal to the decoded size still passes.
    EXPECT_TRUE(DecodeDataUrl(kGif, bytes, 10));
    // Without base64 the payload is percent-decoded, here to the five bytes of "<svg>", which a
    // cap of 3 rejects.
    EXPECT_TRUE(DecodeDataUrl(u"data:image/svg+xml,%3Csvg%3E", bytes));
    EXPECT_EQ(bytes, "<svg>");
    EXPECT_FALSE(DecodeDataUrl(u"data:image/svg+xml,%3Csvg%3E", bytes, 3));
    EXPECT_FALSE(DecodeDataUrl(u"data:image/png;base64", bytes)) << "no comma";
    EXPECT_FALSE(DecodeDataUrl(u"http://x/a.png", bytes));
    // Scheme and media type match in any letter case, even with nothing after the comma; only
    // image types count.
    EXPECT_TRUE(IsDataImage(u"DATA:Image/png;base64,"));
    EXPECT_FALSE(IsDataImage(u"data:text/plain,x"));
}

} // namespace
} // namespace qb::test
