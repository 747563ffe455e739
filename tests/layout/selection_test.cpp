// The selection on laid-out pages (fixed metrics: 10px text, five pixels a
// character, lines 10px high): drags placed by the document's mouse input,
// words, paragraphs, select all, cell mode, the extracted text and HTML,
// absolute positions and replacing text.

#include <functional>

#include <gtest/gtest.h>

#include "layout/selection_chars.h"
#include "layout/text_element.h"
#include "layout_test_support.h"

using namespace qb;
using namespace qb::test;

namespace {

constexpr const char16_t* kNoMargins = u"<style>p,h6,ul{margin:0}td{width:20px;padding:0}</style>";

void Drag(THtDocument& Doc, TPointF From, TPointF To)
{
    Doc.OnMouseDown(From.X, From.Y, true, ssLeft);
    Doc.OnMouseMove(To.X, To.Y, ssLeft);
    Doc.OnMouseDown(To.X, To.Y, false, 0);
}

struct TDragCase {
    std::string Name;
    std::u16string Html;
    TPointF From, To;
    std::string Text, Html2;
    bool CellMode = false;
    int32_t Rows = 0, Cols = 0;
};

std::ostream& operator<<(std::ostream& os, const TDragCase& c) { return os << c.Name; }

class SelectionDrag : public testing::TestWithParam<TDragCase> {};

constexpr const char16_t* k2x2 = u"<table cellspacing=0 cellpadding=0><tr><td>a</td><td>b</td></tr>"
                                 u"<tr><td>c</td><td>d</td></tr></table>";
constexpr const char16_t* k3x3 = u"<table cellspacing=0 cellpadding=0><tr><td>a</td><td>b</td><td>c</td></tr>"
                                 u"<tr><td>d</td><td>e</td><td>f</td></tr>"
                                 u"<tr><td>g</td><td>h</td><td>i</td></tr></table>";

TEST_P(SelectionDrag, ExtractsTextAndHtml)
{
    const TDragCase& c = GetParam();
    std::unique_ptr<THtDocument> doc = LayoutPage(UString(kNoMargins) + UString(c.Html));
    Drag(*doc, c.From, c.To);
    TDocSelection& s = doc->Selection();
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), c.Text);
    EXPECT_EQ(ToUTF8(doc->GetSelectedHTML()), c.Html2);
    EXPECT_EQ(s.CellMode, c.CellMode);
    EXPECT_EQ(s.SelectedRows(), c.Rows);
    EXPECT_EQ(s.SelectedCols(), c.Cols);

    // The same drag the other way round selects the same.
    std::unique_ptr<THtDocument> back = LayoutPage(UString(kNoMargins) + UString(c.Html));
    Drag(*back, c.To, c.From);
    EXPECT_EQ(back->Selection().Inverted(), !c.Text.empty());
    EXPECT_EQ(ToUTF8(back->GetSelectedText()), c.Text);
    EXPECT_EQ(ToUTF8(back->GetSelectedHTML()), c.Html2);

    // Absolute positions give the selection back.
    if (!c.CellMode && !s.Empty()) {
        const int32_t a = s.AbsoluteStart(), b = s.AbsoluteEnd();
        EXPECT_LT(a, b);
        s.Clear();
        EXPECT_TRUE(s.Empty());
        s.SetAbsoluteStart(a);
        s.SetAbsoluteEnd(b);
        EXPECT_EQ(s.AbsoluteStart(), a);
        EXPECT_EQ(s.AbsoluteEnd(), b);
        EXPECT_EQ(ToUTF8(doc->GetSelectedText()), c.Text);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionDrag,
    testing::Values(
        TDragCase{"WithinOneParagraph", u"<p>hello world</p>", {5, 5}, {25, 5}, "ello", "ello"},
        TDragCase{"AcrossInlineElements", u"<div>ab <b>cd</b> ef</div>", {5, 5}, {35, 5}, "b cd e",
            "b <b>cd</b> e"},
        TDragCase{"AcrossBlocks", u"<p>ab</p><p>cd</p>", {0, 5}, {10, 15}, "ab\r\ncd", "<p>ab</p><p>cd</p>"},
        TDragCase{"PartOfTwoBlocks", u"<p>abc</p><p>def</p>", {5, 5}, {10, 15}, "bc\r\nde",
            "<p>bc</p><p>de</p>"},
        TDragCase{"NbspAndBreak", u"<p>a&nbsp;b<br>c</p>", {0, 5}, {5, 15}, "a b\r\nc", "<p>a&#160;b<br/>c</p>"},
        TDragCase{"SameCaretIsEmpty", u"<p>hello</p>", {10, 5}, {11, 5}, "", ""},
        TDragCase{"CellToCell", k2x2, {2, 5}, {22, 15}, " a b \r\nc d",
            "<table cellpadding=\"0\" cellspacing=\"0\"><tr><td>a</td><td>b</td></tr>"
            "<tr><td>c</td><td>d</td></tr></table>",
            true, 2, 2},
        TDragCase{"CellBlockIsRectangular", k3x3, {22, 5}, {22, 25}, " b \r\ne \r\nh",
            "<table cellpadding=\"0\" cellspacing=\"0\"><tr><td>b</td></tr><tr><td>e</td></tr>"
            "<tr><td>h</td></tr></table>",
            true, 3, 1}),
    [](const testing::TestParamInfo<TDragCase>& i) { return i.param.Name; });

// The word a double click at x selects (the first line of the page).
struct TWordCase {
    std::string Name;
    std::u16string Html;
    float X;
    std::string Word;
};

std::ostream& operator<<(std::ostream& os, const TWordCase& c) { return os << c.Name; }

class SelectionWord : public testing::TestWithParam<TWordCase> {};

TEST_P(SelectionWord, DoubleClickSelectsTheWord)
{
    const TWordCase& c = GetParam();
    std::unique_ptr<THtDocument> doc = LayoutPage(UString(kNoMargins) + UString(c.Html));
    doc->OnMouseDown(c.X, 5, true, ssLeft | ssDouble);
    doc->OnMouseDown(c.X, 5, false, 0);
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), c.Word);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionWord,
    testing::Values(TWordCase{"InsideAWord", u"<p>a word, b</p>", 17, "word"},
        TWordCase{"OnASpace", u"<p>a word, b</p>", 7, ""},
        TWordCase{"OnAComma", u"<p>a word, b</p>", 32, ","},
        TWordCase{"StopsAtAnInlineElement", u"<p>foo<b>bar</b></p>", 7, "foo"},
        TWordCase{"WordInBoldText", u"<p>x <b>bold</b>.</p>", 17, "bold"},
        TWordCase{"Ellipsis", u"<p>so\u2026what</p>", 27, "what"}),
    [](const testing::TestParamInfo<TWordCase>& i) { return i.param.Name; });

TEST(Selection, ParagraphFromItsFirstLineElementToItsLastText)
{
    std::unique_ptr<THtDocument> doc =
        LayoutPage(UString(kNoMargins) + u"<p id=p>one <b>two</b> three</p><h6 id=h>six</h6><p>x</p>");
    auto* t = AsText(ById(*doc, u"p")->Child(0));
    ASSERT_TRUE(t);
    doc->Selection().SelectPara(*t);
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "one two three");
    EXPECT_EQ(ToUTF8(doc->GetSelectedHTML()), "<p id=\"p\">one <b>two</b> three</p>");

    // An h6 is no paragraph: nothing changes.
    doc->Selection().SelectPara(*AsText(ById(*doc, u"h")->Child(0)));
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "one two three");
}

TEST(Selection, SelectAllAndShrink)
{
    std::unique_ptr<THtDocument> doc =
        LayoutPage(UString(kNoMargins) + u"<p>ab</p><ul><li>cd</li><li>e<i>f</i></li></ul>");
    TDocSelection& s = doc->Selection();
    EXPECT_FALSE(s.AllSelected());
    s.SelectAll();
    EXPECT_TRUE(s.AllSelected());
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "ab\r\ncd\r\nef");
    EXPECT_EQ(ToUTF8(doc->GetSelectedHTML()), "<p>ab</p><ul><li>cd</li><li>e<i>f</i></li></ul>");
    s.ShrinktoText();
    EXPECT_TRUE(AsText(s.StartElement()));
    EXPECT_TRUE(AsText(s.EndElement()));
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "ab\r\ncd\r\nef");
}

TEST(Selection, AbsolutePositionsFindTheCharacter)
{
    // "ab" 0-1, the br 2-3, "cd" 4-5, a cell 6, "e" 7.
    std::unique_ptr<THtDocument> doc = LayoutPage(
        UString(kNoMargins) + u"<p id=p>ab<br>cd</p><table><tr><td id=c>e</td></tr></table>");
    TElement* p = ById(*doc, u"p");
    EXPECT_EQ(AbsoluteLinePosition(*p->Child(0)), 0);
    EXPECT_EQ(AbsoluteLinePosition(*p->Child(2)), 4);
    EXPECT_EQ(AbsoluteLinePosition(*ById(*doc, u"c")), 6);
    for (auto [pos, ch] : {std::pair{0, u'a'}, {1, u'b'}, {4, u'c'}, {5, u'd'}, {7, u'e'}}) {
        int32_t charPos = pos;
        THtLineBlock* b = doc->GetLineBlockbyAbsoluteCharPosition(charPos);
        ASSERT_TRUE(b) << pos;
        const auto* t = AsText(b->E);
        ASSERT_TRUE(t) << pos;
        EXPECT_EQ(t->DisplayText()[size_t(charPos - 1)], ch) << pos;
    }
    EXPECT_EQ(doc->GetElementbyAbsolutePosition(-1, false), nullptr);
}

TEST(Selection, ReplacesTextInsideOneElement)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(UString(kNoMargins) + u"<p id=p>hello world</p><p>x</p>");
    Drag(*doc, {30, 5}, {55, 5});
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "world");
    EXPECT_TRUE(doc->Selection().SetText(u"there"));
    EXPECT_EQ(ToUTF8(ById(*doc, u"p")->Child(0)->Content()), "hello there");

    // Over two elements nothing is replaced.
    Drag(*doc, {5, 5}, {3, 15});
    EXPECT_FALSE(doc->Selection().SetText(u"z"));
}

TEST(Selection, ShiftExtendsAndFreedEndsClear)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(UString(kNoMargins) + u"<p id=p>hello world</p>");
    Drag(*doc, {0, 5}, {10, 5});
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "he");
    doc->OnMouseDown(25, 5, true, ssLeft | ssShift);
    doc->OnMouseDown(25, 5, false, 0);
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "hello");
    doc->NeedRepaint = false;
    ById(*doc, u"p")->SetInnerHTML(u"new");
    EXPECT_TRUE(doc->Selection().Empty());
    EXPECT_EQ(doc->GetSelectedText(), u"");
    // Clearing an empty selection asks for no repaint.
    doc->NeedRepaint = false;
    doc->Selection().Clear();
    EXPECT_FALSE(doc->NeedRepaint);
}

} // namespace

namespace {

// The highlight fills of a page painted with a selection.
std::string HighlightFills(std::u16string Html, const std::function<void(THtDocument&)>& Select)
{
    std::string records = PaintedRecords(UString(kNoMargins) + UString(Html), 200, Select);
    std::string fills;
    for (size_t at = 0, end; at < records.size(); at = end + 1) {
        end = records.find('\n', at);
        std::string line = records.substr(at, end - at);
        if (line.find("brush 403399FF") != std::string::npos)
            fills += line + "\n";
    }
    return fills;
}

TEST(Selection, PaintsTheHighlightBehindSelectedCharacters)
{
    auto select = [](TPointF From, TPointF To) {
        return [=](THtDocument& Doc) { Drag(Doc, From, To); };
    };
    // "ello" of "hello world": four characters from x 5.
    EXPECT_EQ(HighlightFills(u"<p>hello world</p>", select({5, 5}, {25, 5})), "fill rect 5 0 20 10 brush 403399FF\n");
    // Dragged backwards: the same.
    EXPECT_EQ(HighlightFills(u"<p>hello world</p>", select({25, 5}, {5, 5})), "fill rect 5 0 20 10 brush 403399FF\n");
    // Over two lines: the rest of the first, the start of the second.
    EXPECT_EQ(HighlightFills(u"<p>abc</p><p>def</p>", select({5, 5}, {10, 15})),
        "fill rect 5 0 10 10 brush 403399FF\nfill rect 0 10 10 10 brush 403399FF\n");
    // Nothing for an empty selection or under HideSelection.
    EXPECT_EQ(HighlightFills(u"<p>hello</p>", select({5, 5}, {5, 5})), "");
    EXPECT_EQ(HighlightFills(u"<p>hello world</p>",
                  [](THtDocument& Doc) {
                      Drag(Doc, {5, 5}, {25, 5});
                      Doc.HideSelection = true;
                  }),
        "");
}

} // namespace
