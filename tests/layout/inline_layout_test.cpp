// Inline layout on the fixed-metric kind (10px text: 5px a character, lines
// 10px high, baseline 8px below the line's top): inline-block shrink-to-fit,
// line height and vertical alignment, justification, white-space modes,
// word-break, generated content.

#include <gtest/gtest.h>

#include "layout/layout_test_support.h"
#include "layout/text_element.h"

namespace qb::test {
namespace {

// Turns a case's index and name into its gtest name through BoxCaseName; every table in this file
// uses it.
auto NameOf = [](const ::testing::TestParamInfo<TBoxCase>& info) { return BoxCaseName(info.index, info.param); };

class InlineBlockShrink : public ::testing::TestWithParam<TBoxCase> {};
// Laid out 100px wide, so the limits matter: three 50px words joined by spaces need 160px and wrap
// one to a line, 30px high, and twenty a's fill the whole line, leaving no room for the 30px box.
TEST_P(InlineBlockShrink, PlacesTheBox) { CheckBox(GetParam(), 100); }
// Worked numbers: "abc def" is 7 × 5 = 35px; padding 5 makes "abc" 15 + 10 = 25 by 10 + 10 = 20;
// in a 20px container "aaaaaa" still needs 30px and "bb" drops to a second line; "ab " puts the
// box at 15.
INSTANTIATE_TEST_SUITE_P(Cases, InlineBlockShrink, ::testing::Values(
    Case("shrinks to its longest line", u"<span id=ib style='display:inline-block'>abc def</span>", u"ib", 0, 0, 35, 10),
    Case("padding around the content",
        u"<span id=ib style='display:inline-block;padding:5px'>abc</span>", u"ib", 0, 0, 25, 20),
    Case("no wider than its container",
        u"<span id=ib style='display:inline-block'>aaaaaaaaaa bbbbbbbbbb cccccccccc</span>", u"ib", 0, 0, 100, 30),
    Case("not narrower than its longest word",
        u"<div style='width:20px'><span id=ib style='display:inline-block'>aaaaaa bb</span></div>", u"ib", 0, 0, 30,
        20),
    Case("moves to the next line when it does not fit",
        u"aaaaaaaaaaaaaaaaaaaa <span id=ib style='display:inline-block;width:30px;height:10px'></span>", u"ib", 0, 10,
        30, 10),
    Case("sits after the text on the line",
        u"ab <span id=ib style='display:inline-block;width:30px;height:10px'></span>", u"ib", 15, 0, 30, 10)),
    NameOf);

class LineHeightAndAlignment : public ::testing::TestWithParam<TBoxCase> {};
// Laid out at the default 200px, so centering the 20px of "abcd" leaves (200 − 20) / 2 = 90, and
// right alignment leaves 180.
TEST_P(LineHeightAndAlignment, PlacesTheBox) { CheckBox(GetParam()); }
// A 20px line-height on 10px text adds 10px, split 5 above and 5 below. A 30px inline-block stands
// on the baseline and moves it to 30, so text with an 8px ascent starts at 22 and the line ends
// 2px lower, at 32.
INSTANTIATE_TEST_SUITE_P(Cases, LineHeightAndAlignment, ::testing::Values(
    Case("line-height shares its space above and below",
        u"<p style='margin:0;line-height:20px'><span id=s>ab</span></p>", u"s", 0, 5, 10, 10),
    Case("the paragraph is as high as its lines",
        u"<p id=p style='margin:0;line-height:20px;width:20px'>aaa bbb</p>", u"p", 0, 0, 20, 40),
    Case("a tall inline-block raises the baseline",
        u"<span style='display:inline-block;width:10px;height:30px'></span><span id=s>ab</span>", u"s", 10, 22, 10,
        10),
    Case("its line takes its height and the text's descent",
        u"<div id=d><span style='display:inline-block;width:10px;height:30px'></span>ab</div>", u"d", 0, 0, 200, 32),
    Case("vertical-align top keeps the text at the top",
        u"<span style='display:inline-block;width:10px;height:30px;vertical-align:top'></span><span id=s>ab</span>",
        u"s", 10, 0, 10, 10),
    Case("vertical-align bottom puts the text at the bottom",
        u"<span id=s>ab</span><span style='display:inline-block;width:10px;height:30px;vertical-align:bottom'></span>",
        u"s", 0, 20, 10, 10),
    Case("text-align center",
        u"<p style='margin:0;text-align:center'><span id=s>abcd</span></p>", u"s", 90, 0, 20, 10),
    Case("text-align right",
        u"<p style='margin:0;text-align:right'><span id=s>abcd</span></p>", u"s", 180, 0, 20, 10),
    Case("text-indent on the first line",
        u"<p style='margin:0;text-indent:30px'><span id=s>abcd</span></p>", u"s", 30, 0, 20, 10)),
    NameOf);

class Justification : public ::testing::TestWithParam<TBoxCase> {};
// Each space widens to 5 + 5/3 ≈ 6.67px, so dddd starts at 3 × 20 + 3 × 6.67 = 80 and ends at 100.
// The second line keeps 5px spaces, which puts ffff at 25, just as the br case puts bbbb at 25.
TEST_P(Justification, PlacesTheBox) { CheckBox(GetParam(), 100); }
// Four words of 20px and three spaces make 95px; justified to 100px each space grows by 5/3.
constexpr const char16_t* kJustified =
    u"<p style='margin:0;text-align:justify'><span id=a>aaaa</span> bbbb cccc <span id=d>dddd</span> eeee "
    u"<span id=f>ffff</span></p>";
INSTANTIATE_TEST_SUITE_P(Cases, Justification, ::testing::Values(
    Case("the first word stays at the start", kJustified, u"a", 0, 0, 20, 10),
    Case("the last word of a full line ends at the edge", kJustified, u"d", 80, 0, 20, 10),
    Case("the last line is not stretched", kJustified, u"f", 25, 10, 20, 10),
    Case("a line ended by br is not stretched",
        u"<p style='margin:0;text-align:justify'>aaaa <span id=b>bbbb</span><br>cccc</p>", u"b", 25, 0, 20, 10)),
    NameOf);

class WhiteSpaceModes : public ::testing::TestWithParam<TBoxCase> {};
// At 200px, "a" and one collapsed space put b at 10. With pre both spaces stay, which puts b at
// 15, and a kept new line starts a second line at y 10.
TEST_P(WhiteSpaceModes, PlacesTheBox) { CheckBox(GetParam()); }
// With pre-wrap in 50px, "aaaa  bbbb" fills exactly 50px and the spaces after it do not push it
// over, so cccc starts the next line. With nowrap, 14 characters run to 70px.
INSTANTIATE_TEST_SUITE_P(Cases, WhiteSpaceModes, ::testing::Values(
    Case("normal collapses spaces", u"<div>a  <span id=b>b</span></div>", u"b", 10, 0, 5, 10),
    Case("normal turns a new line into a space", u"<div>a\n<span id=b>b</span></div>", u"b", 10, 0, 5, 10),
    Case("pre keeps spaces", u"<div style='white-space:pre'>a  <span id=b>b</span></div>", u"b", 15, 0, 5, 10),
    Case("pre breaks at new lines", u"<div style='white-space:pre'>a\n<span id=b>b</span></div>", u"b", 0, 10, 5, 10),
    Case("pre-line collapses spaces", u"<div style='white-space:pre-line'>a   <span id=b>b</span></div>", u"b", 10,
        0, 5, 10),
    Case("pre-line breaks at new lines", u"<div style='white-space:pre-line'>a\n<span id=b>b</span></div>", u"b", 0,
        10, 5, 10),
    Case("pre-wrap keeps spaces and wraps",
        u"<div style='white-space:pre-wrap;width:50px'>aaaa  bbbb  <span id=b>cccc</span></div>", u"b", 0, 10, 20, 10),
    Case("nowrap keeps one line",
        u"<div style='white-space:nowrap;width:50px'><span id=s>aaaa bbbb cccc</span></div>", u"s", 0, 0, 70, 10),
    Case("br breaks the line", u"<div>a<br><span id=b>b</span></div>", u"b", 0, 10, 5, 10),
    Case("blanks at the start of a block go", u"<div>   <span id=b>b</span></div>", u"b", 0, 0, 5, 10),
    Case("blanks between blocks make no line",
        u"<div style='height:10px'></div>   <div id=n style='height:10px'></div>", u"n", 0, 10, 200, 10)),
    NameOf);

class WordBreaking : public ::testing::TestWithParam<TBoxCase> {};
// In 50px, fifteen a's make 75px: kept whole they overflow; cut by break-all they make a line of
// ten a's (50px) and a line of five, 20px high in all.
TEST_P(WordBreaking, PlacesTheBox) { CheckBox(GetParam()); }
// break-word first moves the word under "xx ", to y 10, and only then cuts it; "aaaa bbbb" is
// 45px, so cccc wraps to the next line.
INSTANTIATE_TEST_SUITE_P(Cases, WordBreaking, ::testing::Values(
    Case("a long word overflows by default",
        u"<div style='width:50px'><span id=s>aaaaaaaaaaaaaaa</span></div>", u"s", 0, 0, 75, 10),
    Case("break-all cuts at the last character that fits",
        u"<div style='width:50px;word-break:break-all'><span id=s>aaaaaaaaaaaaaaa</span></div>", u"s", 0, 0, 50, 20),
    Case("break-word moves the word down first",
        u"<div style='width:50px;word-break:break-word'>xx <span id=s>aaaaaaaaaaaaaaa</span></div>", u"s", 0, 10, 50,
        20),
    Case("words wrap at spaces",
        u"<div style='width:50px'>aaaa bbbb <span id=s>cccc</span></div>", u"s", 0, 10, 20, 10)),
    NameOf);

// --- Generated content ---

UString GeneratedText(THtDocument& Doc, UStringView Id, bool Before = true)
{
    TElement* e = ById(Doc, Id);
    TElement* pe = Before ? e->BeforeElement() : e->AfterElement();
    if (!pe || pe->Count() == 0)
        return u"<none>";
    return UString(static_cast<TTextElement*>(pe->Child(0))->Content());
}

TEST(GeneratedContent, StringsAndAttributes)
{
    auto doc = LayoutPage(u"<style>#g::before{content:'a' attr(title) 'b'} #n::after{content:'a' none 'b'}</style>"
                          u"<div id=g title=X></div><div id=n></div><div id=plain></div>");
    EXPECT_EQ(GeneratedText(*doc, u"g"), u"aXb");
    EXPECT_EQ(GeneratedText(*doc, u"n", false), u"b");
    // A div that no content rule matches has no pseudo element at all, rather than an empty one.
    EXPECT_EQ(ById(*doc, u"plain")->BeforeElement(), nullptr);
}

TEST(GeneratedContent, Counters)
{
    auto doc = LayoutPage(u"<style>ol{counter-reset:c 4} li{counter-increment:c} li::before{content:counter(c) '. '}"
                          u" #r::before{content:counter(c, upper-roman)}</style>"
                          u"<ol><li id=l1>x</li><li id=l2>y</li><li id=r>z</li></ol>");
    // counter-reset starts the count at 4 and each li adds one, so the items read 5, 6 and 7, the
    // last written as VII.
    EXPECT_EQ(GeneratedText(*doc, u"l1"), u"5. ");
    EXPECT_EQ(GeneratedText(*doc, u"l2"), u"6. ");
    EXPECT_EQ(GeneratedText(*doc, u"r"), u"VII");
}

TEST(GeneratedContent, TakesPlaceInTheLine)
{
    auto doc = LayoutPage(u"<style>.b::before{content:'yy'} .a::after{content:'zzz'}</style>"
                          u"<div><span id=s class=b>x</span><span id=t class=a>x</span><span id=u>x</span></div>");
    // An x with "yy" before it is 3 × 5 = 15px and an x with "zzz" after it is 20px, so the third
    // span starts at 15 + 20 = 35.
    EXPECT_NEAR(BoxOf(*doc, u"s").Width(), 15, 0.01);
    EXPECT_NEAR(BoxOf(*doc, u"u").Left, 35, 0.01);
}

TEST(GeneratedContent, RemovedWhenTheRuleNoLongerApplies)
{
    auto doc = LayoutPage(u"<style>.b::before{content:'yy'}</style><div><span id=s class=b>x</span></div>");
    TElement* s = ById(*doc, u"s");
    ASSERT_NE(s->BeforeElement(), nullptr);
    // Clearing the class leaves the rule unmatched; the checks come after Layout, which is
    // expected to drop the pseudo element and shrink the span back to one 5px character.
    s->SetStyleClass(u"");
    doc->Layout(200, 600);
    EXPECT_EQ(s->BeforeElement(), nullptr);
    EXPECT_NEAR(BoxOf(*doc, u"s").Width(), 5, 0.01);
}

} // namespace
} // namespace qb::test
