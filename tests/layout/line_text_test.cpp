// Text in lines on the fixed-metric kind (10px text: 5px a character):
// hyphenation at soft hyphens and by dictionary, tab stops, and the visual
// order of right-to-left text.

#include <gtest/gtest.h>

#include "case_name.h"
#include "graphics/language.h"
#include "layout/layout_test_support.h"
#include "layout/text_element.h"

namespace qb::test {
namespace {

// The boxes of the text inside the element with that id: left edge, width
// and whether a hyphen ends it, in the element's own content coordinates.
struct TTextBox {
    float Left, Width;
    bool Hyphen;
    int32_t Line;
};

std::vector<TTextBox> TextBoxes(THtDocument& Doc, UStringView Id)
{
    TElement* e = ById(Doc, Id);
    std::vector<TTextBox> out;
    for (int32_t i = 0; i < e->Count(); ++i) {
        TElement* c = e->Child(i);
        if (!c->IsText())
            continue;
        for (int32_t k = 0; k < c->LineBlocks.Count(); ++k) {
            const THtLineBlock* b = c->LineBlocks[k];
            if (!b->Has(trfHidden))
                out.push_back({b->Left, b->LogicalWidth, b->Has(trfHyphen), b->Line});
        }
    }
    return out;
}

class Hyphenation : public ::testing::Test {
protected:
    void SetUp() override
    {
        THtLanguage::GetLanguage(u"qx").AddHyphenation(u"hyphenation", {3, 7});
    }
    void TearDown() override { THtLanguage::GetLanguage(u"qx").ClearHyphenation(); }
};

TEST_F(Hyphenation, ASoftHyphenEndsTheLineWithAHyphen)
{
    // "aaa" and "bbbbb" with a soft hyphen between: 40px in one piece, 30px of room.
    auto doc = LayoutPage(u"<div id=d style='width:30px'>aaa\u00ADbbbbb</div>");
    auto boxes = TextBoxes(*doc, u"d");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].Hyphen);
    EXPECT_NEAR(boxes[0].Width, 20, 0.01); // three letters, the hyphen
    EXPECT_EQ(boxes[1].Line, 1);
    EXPECT_NEAR(boxes[1].Width, 25, 0.01);
}

TEST_F(Hyphenation, ASoftHyphenTakesNoRoomWhereTheLineGoesOn)
{
    auto doc = LayoutPage(u"<div><span id=s>aaa\u00ADbbb</span></div>");
    EXPECT_NEAR(BoxOf(*doc, u"s").Width(), 30, 0.01);
}

TEST_F(Hyphenation, HyphensNoneKeepsTheWordWhole)
{
    auto doc = LayoutPage(u"<div id=d style='width:30px;hyphens:none'>aaa\u00ADbbbbb</div>");
    auto boxes = TextBoxes(*doc, u"d");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].Hyphen);
}

TEST_F(Hyphenation, TheDictionaryGivesTheLongestPrefixThatFits)
{
    // hy-phen-ation: "hyphen" and the hyphen take 35px of the 40px.
    auto doc = LayoutPage(u"<div id=d lang=qx style='width:40px;hyphens:auto'>hyphenation</div>");
    auto boxes = TextBoxes(*doc, u"d");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].Hyphen);
    EXPECT_NEAR(boxes[0].Width, 35, 0.01);
    EXPECT_NEAR(boxes[1].Width, 25, 0.01);
    EXPECT_EQ(boxes[1].Line, 1);
}

TEST_F(Hyphenation, AfterOtherWordsTheHyphenatedPrefixFillsTheLine)
{
    // "ab " leaves 25px: only "hy" and its hyphen fit.
    auto doc = LayoutPage(u"<div id=d lang=qx-YY style='width:40px;hyphens:auto'>ab hyphenation</div>");
    auto boxes = TextBoxes(*doc, u"d");
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_TRUE(boxes[2].Hyphen);
    EXPECT_NEAR(boxes[2].Width, 15, 0.01);
    EXPECT_EQ(boxes[3].Line, 1);
}

TEST_F(Hyphenation, WithoutHyphensAutoTheDictionaryIsNotAsked)
{
    auto doc = LayoutPage(u"<div id=d lang=qx style='width:40px'>hyphenation</div>");
    EXPECT_EQ(TextBoxes(*doc, u"d").size(), 1u);
}

TEST_F(Hyphenation, RussianWordsBreakByTheirVowels)
{
    // мо-ло-ко: "моло" and a hyphen need 25px of the 20px; "мо" does it.
    auto doc = LayoutPage(u"<div id=d lang=ru style='width:20px;hyphens:auto'>\u043C\u043E\u043B\u043E\u043A\u043E</div>");
    auto boxes = TextBoxes(*doc, u"d");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NEAR(boxes[0].Width, 15, 0.01);
    EXPECT_NEAR(boxes[1].Width, 20, 0.01);
}

struct TTabCase {
    std::string Name;
    std::u16string Html;
    float Left; // of the span's box
};
std::ostream& operator<<(std::ostream& os, const TTabCase& c) { return os << c.Name; }

class TabStops : public ::testing::TestWithParam<TTabCase> {};
TEST_P(TabStops, PlaceTheTextAfterTheTab)
{
    auto doc = LayoutPage(GetParam().Html);
    EXPECT_NEAR(BoxOf(*doc, u"s").Left, GetParam().Left, 0.01);
}
INSTANTIATE_TEST_SUITE_P(Cases, TabStops, ::testing::Values(
    TTabCase{"every eight spaces by default", u"<div style='white-space:pre'>a\t<span id=s>b</span></div>", 40},
    TTabCase{"two tabs two stops", u"<div style='white-space:pre'>a\t\t<span id=s>b</span></div>", 80},
    TTabCase{"a tab right at a stop goes to the next",
        u"<div style='white-space:pre'>aaaaaaaa\t<span id=s>b</span></div>", 80},
    TTabCase{"the first given stop beyond the text",
        u"<div style='white-space:pre;tab-stops:30px 100px'>a\tb\t<span id=s>c</span></div>", 100},
    TTabCase{"a right stop ends the following text there",
        u"<div style='white-space:pre;tab-stops:100px right'>a\t<span id=s>bcd</span></div>", 85},
    TTabCase{"a centre stop centres it",
        u"<div style='white-space:pre;tab-stops:100px center'>a\t<span id=s>bcd</span></div>", 92.5},
    TTabCase{"past the stops the interval",
        u"<div style='white-space:pre;tab-stops:10px;tab-interval:25px'>aaa\t<span id=s>b</span></div>", 25}),
    [](const ::testing::TestParamInfo<TTabCase>& info) { return CaseName(info.index, info.param.Name); });

// Hebrew letters: right-to-left text.
constexpr const char16_t* kAlefBet = u"\u05D0\u05D1";
constexpr const char16_t* kGimelDaletHe = u"\u05D2\u05D3\u05D4";

TEST(Bidi, RightToLeftWordsInALeftToRightLineAreReversed)
{
    // ab, then the two Hebrew words in reverse order, then cd.
    auto doc = LayoutPage(u"<div id=d>ab " + std::u16string(kAlefBet) + u" " + kGimelDaletHe + u" cd</div>");
    auto boxes = TextBoxes(*doc, u"d"); // logical order: ab, space, alef-bet, space, gimel-dalet-he, space, cd
    ASSERT_EQ(boxes.size(), 7u);
    EXPECT_NEAR(boxes[0].Left, 0, 0.01);
    EXPECT_NEAR(boxes[4].Left, 15, 0.01);
    EXPECT_NEAR(boxes[2].Left, 35, 0.01);
    EXPECT_NEAR(boxes[6].Left, 50, 0.01);
}

TEST(Bidi, ARightToLeftParagraphStartsAtTheRight)
{
    auto doc = LayoutPage(u"<div id=d style='direction:rtl;width:100px'>" + std::u16string(kAlefBet) + u" "
        + kGimelDaletHe + u"</div>");
    auto boxes = TextBoxes(*doc, u"d");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NEAR(boxes[0].Left, 90, 0.01); // the first word at the right edge
    EXPECT_NEAR(boxes[2].Left, 70, 0.01);
}

TEST(Bidi, LeftToRightWordsKeepTheirOrderInARightToLeftParagraph)
{
    auto doc = LayoutPage(u"<div id=d style='direction:rtl;width:100px'>" + std::u16string(kAlefBet)
        + u" abc 123</div>");
    auto boxes = TextBoxes(*doc, u"d"); // alef-bet, space, abc, space, 123
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_NEAR(boxes[0].Left, 90, 0.01);
    EXPECT_NEAR(boxes[2].Left, 50, 0.01); // "abc 123" reads left to right, left of the Hebrew word
    EXPECT_NEAR(boxes[4].Left, 70, 0.01);
}

TEST(Bidi, NumbersAfterRightToLeftTextReadLeftToRight)
{
    // The number after the Hebrew word joins its right-to-left run: it is
    // shown left of the word, its digits in their own order.
    auto doc = LayoutPage(u"<div id=d>ab " + std::u16string(kAlefBet) + u" 123</div>");
    auto boxes = TextBoxes(*doc, u"d"); // ab, space, alef-bet, space, 123
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_NEAR(boxes[4].Left, 15, 0.01);
    EXPECT_NEAR(boxes[2].Left, 35, 0.01);
}

} // namespace
} // namespace qb::test
