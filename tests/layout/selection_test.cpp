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

// Zeroing the margins of p, h6 and ul and fixing td at 20px with no padding makes page coordinates
// map straight onto characters: the first line spans y 0 to 10, the second 10 to 20, each
// character is 5px wide and each table column 20px wide.
constexpr const char16_t* kNoMargins = u"<style>p,h6,ul{margin:0}td{width:20px;padding:0}</style>";

// Releasing is an OnMouseDown with false and no shift state, so one drag is press, move, release;
// dragging to the press point leaves an empty selection.
void Drag(THtDocument& Doc, TPointF From, TPointF To)
{
    Doc.OnMouseDown(From.X, From.Y, true, ssLeft);
    Doc.OnMouseMove(To.X, To.Y, ssLeft);
    Doc.OnMouseDown(To.X, To.Y, false, 0);
}

// CellMode, Rows and Cols default to a plain text selection, so only the table cases set them.
struct TDragCase {
    std::string Name;
    std::u16string Html;
    TPointF From, To;
    std::string Text, Html2;
    bool CellMode = false;
    int32_t Rows = 0, Cols = 0;
};

// Printing just the Name keeps gtest messages about a failing case short and readable.
std::ostream& operator<<(std::ostream& os, const TDragCase& c) { return os << c.Name; }

class SelectionDrag : public testing::TestWithParam<TDragCase> {};

constexpr const char16_t* k2x2 = u"<table cellspacing=0 cellpadding=0><tr><td>a</td><td>b</td></tr>"
                                 u"<tr><td>c</td><td>d</td></tr></table>";
constexpr const char16_t* k3x3 = u"<table cellspacing=0 cellpadding=0><tr><td>a</td><td>b</td><td>c</td></tr>"
                                 u"<tr><td>d</td><td>e</td><td>f</td></tr>"
                                 u"<tr><td>g</td><td>h</td><td>i</td></tr></table>";

TEST_P(SelectionDrag, ExtractsTextAndHtml)
{
    // Each case lays out a fresh page, so no selection carries over between the forward drag, the
    // backward drag and the position round trip.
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
    // A backward drag leaves the selection inverted whenever it holds text; an empty drag such as
    // SameCaretIsEmpty is expected not to be inverted.
    EXPECT_EQ(back->Selection().Inverted(), !c.Text.empty());
    EXPECT_EQ(ToUTF8(back->GetSelectedText()), c.Text);
    EXPECT_EQ(ToUTF8(back->GetSelectedHTML()), c.Html2);

    // Absolute positions give the selection back.
    if (!c.CellMode && !s.Empty()) {
        // The ends are read from the forward drag. After Clear, setting them back must rebuild a
        // selection with the same text, so the two absolute positions are enough to restore a text
        // selection. Cell mode is left out of this check.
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

// Worked positions: in "hello world", x 5 is the caret after 'h' and x 25 the caret after 'o',
// giving "ello". y 15 lies on the second line. Block breaks come out as "\r\n" in the text; nbsp
// is a space in the text but &#160; in the HTML. x 10 and x 11 both snap to the caret after "he",
// so that drag is empty. In the tables x 2 is the first column and x 22 the second. A drag across
// cells switches to cell mode, with cells separated by spaces and rows by "\r\n"; one column over
// three rows gives 3 rows and 1 column.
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

// A double click is a press carrying ssDouble and a release at the same point, with no move in
// between; y 5 is the first line.
TEST_P(SelectionWord, DoubleClickSelectsTheWord)
{
    const TWordCase& c = GetParam();
    std::unique_ptr<THtDocument> doc = LayoutPage(UString(kNoMargins) + UString(c.Html));
    doc->OnMouseDown(c.X, 5, true, ssLeft | ssDouble);
    doc->OnMouseDown(c.X, 5, false, 0);
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), c.Word);
}

// Traced at 5px a character: in "a word, b" x 17 falls in 'o', x 7 in the space and x 32 in ','.
// In "foo" x 7 is the first 'o', and the word ends at the edge of <b>. In "x bold." x 17 is in 'o'
// and the period stays out. In "so…what" x 27 is in 'a', so the ellipsis separates the words.
INSTANTIATE_TEST_SUITE_P(Cases, SelectionWord,
    testing::Values(TWordCase{"InsideAWord", u"<p>a word, b</p>", 17, "word"},
        TWordCase{"OnASpace", u"<p>a word, b</p>", 7, ""},
        TWordCase{"OnAComma", u"<p>a word, b</p>", 32, ","},
        TWordCase{"StopsAtAnInlineElement", u"<p>foo<b>bar</b></p>", 7, "foo"},
        TWordCase{"WordInBoldText", u"<p>x <b>bold</b>.</p>", 17, "bold"},
        TWordCase{"Ellipsis", u"<p>so\u2026what</p>", 27, "what"}),
    [](const testing::TestParamInfo<TWordCase>& i) { return i.param.Name; });

// SelectPara is given the paragraph's first text child but selects the whole p, including the <b>
// and the p tag with its id in the HTML.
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
    // SelectPara on the h6 text leaves the earlier paragraph selection in place.
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "one two three");
}

// Items of the list each end with "\r\n" like the paragraph, while the inline <i> adds no break
// ("ef").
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
    // ShrinktoText moves both ends onto text elements, as the AsText checks show, and leaves the
    // selected text unchanged.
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
    // Child 1 is the br, so "cd" as child 2 starts at 4, after the two positions the br takes.
    EXPECT_EQ(AbsoluteLinePosition(*p->Child(0)), 0);
    EXPECT_EQ(AbsoluteLinePosition(*p->Child(2)), 4);
    // The cell itself takes position 6, and its text "e" follows at 7.
    EXPECT_EQ(AbsoluteLinePosition(*ById(*doc, u"c")), 6);
    for (auto [pos, ch] : {std::pair{0, u'a'}, {1, u'b'}, {4, u'c'}, {5, u'd'}, {7, u'e'}}) {
        int32_t charPos = pos;
        // charPos is passed by reference and rewritten to a 1-based index into the found block's
        // text. Position 5 ('d') becomes 2, because DisplayText()[1] of "cd" is 'd'.
        THtLineBlock* b = doc->GetLineBlockbyAbsoluteCharPosition(charPos);
        ASSERT_TRUE(b) << pos;
        const auto* t = AsText(b->E);
        ASSERT_TRUE(t) << pos;
        EXPECT_EQ(t->DisplayText()[size_t(charPos - 1)], ch) << pos;
    }
    // A negative position finds no element.
    EXPECT_EQ(doc->GetElementbyAbsolutePosition(-1, false), nullptr);
}

// x 30 is the caret after "hello " (6 characters) and x 55 the caret after "world" (11
// characters).
TEST(Selection, ReplacesTextInsideOneElement)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(UString(kNoMargins) + u"<p id=p>hello world</p><p>x</p>");
    Drag(*doc, {30, 5}, {55, 5});
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "world");
    EXPECT_TRUE(doc->Selection().SetText(u"there"));
    EXPECT_EQ(ToUTF8(ById(*doc, u"p")->Child(0)->Content()), "hello there");

    // Over two elements nothing is replaced.
    Drag(*doc, {5, 5}, {3, 15});
    // The new drag runs from the first paragraph onto the "x" paragraph on the second line, so it
    // spans two elements and SetText refuses with false.
    EXPECT_FALSE(doc->Selection().SetText(u"z"));
}

TEST(Selection, ShiftExtendsAndFreedEndsClear)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(UString(kNoMargins) + u"<p id=p>hello world</p>");
    Drag(*doc, {0, 5}, {10, 5});
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "he");
    // A press with ssShift keeps the start of "he" and moves the end to x 25, the caret after
    // "hello".
    doc->OnMouseDown(25, 5, true, ssLeft | ssShift);
    doc->OnMouseDown(25, 5, false, 0);
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "hello");
    // NeedRepaint is reset here so that the Clear check below sees only what Clear itself does.
    doc->NeedRepaint = false;
    // Replacing the element that holds both ends empties the selection rather than leaving it on
    // freed elements.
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
    // The callback runs on the laid-out page before it is painted 200 wide, so the recorded fills
    // reflect the selection it made.
    std::string records = PaintedRecords(UString(kNoMargins) + UString(Html), 200, Select);
    std::string fills;
    // The records are split one newline-ended line at a time, and only the lines using the
    // highlight brush are kept, in paint order.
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
    // From and To are captured by value, so each returned callback replays its own drag on
    // whatever page it is given.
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
    // HideSelection is set after the drag has made a selection, so the empty result shows that the
    // flag, not an empty selection, stops the fill.
    EXPECT_EQ(HighlightFills(u"<p>hello world</p>",
                  [](THtDocument& Doc) {
                      Drag(Doc, {5, 5}, {25, 5});
                      Doc.HideSelection = true;
                  }),
        "");
}

} // namespace

namespace {

// The lines of a page's records that hold Needle.
std::string RecordsWith(std::u16string Html, const std::function<void(THtDocument&)>& Prepare, std::string_view Needle)
{
    // Prepare runs on the laid-out page before it is painted 200 wide; only the record lines
    // containing Needle are kept, in paint order.
    std::string records = PaintedRecords(UString(kNoMargins) + UString(Html), 200, Prepare);
    std::string found;
    for (size_t at = 0, end; at < records.size(); at = end + 1) {
        end = records.find('\n', at);
        std::string line = records.substr(at, end - at);
        if (line.find(Needle) != std::string::npos)
            found += line + "\n";
    }
    return found;
}

struct TPaintCase {
    std::string Name;
    std::u16string Html;
    // The UnselectedPictures case passes nullptr here and paints the page with no selection.
    std::function<void(THtDocument&)> Prepare;
    std::string Needle, Lines;
};

std::ostream& operator<<(std::ostream& os, const TPaintCase& c) { return os << c.Name; }

class SelectionPaint : public testing::TestWithParam<TPaintCase> {};

TEST_P(SelectionPaint, HighlightsPicturesCellsAndTheOverlay)
{
    const TPaintCase& c = GetParam();
    EXPECT_EQ(RecordsWith(c.Html, c.Prepare, c.Needle), c.Lines);
}

constexpr const char16_t* kThreePictures = u"<p><img width=10 height=10><img width=10 height=10>"
                                           u"<img width=10 height=10></p><p>x</p>";

// Both flags are set before SelectAll so that the paint afterwards sees them together.
std::function<void(THtDocument&)> SelectAllWith(bool Blended, bool Hide = false)
{
    return [=](THtDocument& Doc) {
        Doc.BlendedSelection = Blended;
        Doc.HideSelection = Hide;
        Doc.Selection().SelectAll();
    };
}

// Traces: the three 10px pictures sit at x 0, 10 and 20. In a 30px div the fourth picture wraps to
// x 0 to 10 on the second row, hence the stepped figure. Touch knobs are 16px squares centred on
// the caret's x and on y 18: 5 - 8 = -3 and 25 - 8 = 17. A drag from y 5 to y 15 at x 2 selects
// the two first-column cells, each 20 by 10, and the red background of the first is not painted.
INSTANTIATE_TEST_SUITE_P(Cases, SelectionPaint,
    testing::Values(
        // Each selected picture is filled over its content box at alpha 0x30.
        TPaintCase{"PicturesFilled", kThreePictures, SelectAllWith(false), "brush 303399FF",
            "fill rect 0 0 10 10 brush 303399FF\nfill rect 10 0 10 10 brush 303399FF\n"
            "fill rect 20 0 10 10 brush 303399FF\n"},
        // Blended: the three side by side are one outlined rectangle.
        TPaintCase{"PicturesBlended", kThreePictures, SelectAllWith(true), "path",
            "fill path M0 0 L30 0 L30 10 L0 10 L0 0 Z brush 40536DA5\n"
            "stroke path M0 0 L30 0 L30 10 L0 10 L0 0 Z pen FF536DA5 1\n"},
        // Two rows of pictures, the second narrower: one figure round both.
        TPaintCase{"BlendedRows",
            u"<div style='width:30px'><img width=10 height=10><img width=10 height=10><img width=10 height=10>"
            u"<img width=10 height=10></div><p>x</p>",
            SelectAllWith(true), "fill path",
            "fill path M0 0 L30 0 L30 10 L10 10 L10 20 L0 20 L0 10 L0 0 Z brush 40536DA5\n"},
        // Touch: a square knob 8 px below each end's caret line, and its stem.
        TPaintCase{"TouchHandles", u"<p>hello world</p>",
            [](THtDocument& Doc) {
                Doc.TouchEnabled = true;
                Drag(Doc, {5, 5}, {25, 5});
            },
            "9090FE",
            "fill rect -3 10 16 16 brush 509090FE\nstroke rect -3 10 16 16 pen A09090FE 1\n"
            "line 5 0 5 18 pen A09090FE 2\n"
            "fill rect 17 10 16 16 brush 509090FE\nstroke rect 17 10 16 16 pen A09090FE 1\n"
            "line 25 0 25 18 pen A09090FE 2\n"},
        TPaintCase{"NothingUnderHideSelection", kThreePictures, SelectAllWith(true, true), "536DA5", ""},
        TPaintCase{"UnselectedPictures", kThreePictures, nullptr, "3399FF", ""},
        // Cells of a cell-mode block paint the highlight in place of their background.
        TPaintCase{"CellBlock",
            u"<table cellspacing=0 cellpadding=0><tr><td style='background:red'>a</td><td>b</td></tr>"
            u"<tr><td>c</td><td>d</td></tr></table>",
            [](THtDocument& Doc) { Drag(Doc, {2, 5}, {2, 15}); }, "brush FFFF0000",
            ""},
        TPaintCase{"CellBlockFills",
            u"<table cellspacing=0 cellpadding=0><tr><td>a</td><td>b</td></tr>"
            u"<tr><td>c</td><td>d</td></tr></table>",
            [](THtDocument& Doc) { Drag(Doc, {2, 5}, {2, 15}); }, "303399FF",
            "fill rect 0 0 20 10 brush 303399FF\nfill rect 0 10 20 10 brush 303399FF\n"}),
    [](const testing::TestParamInfo<TPaintCase>& i) { return i.param.Name; });

TEST(Selection, OverlayRectanglesGoInRows)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(u"<p>x</p>");
    TDocSelection& s = doc->Selection();
    // TRectF takes left, top, right and bottom, while PrintRect prints x, y, width and height, so
    // {10, 0, 20, 10} prints as (10.00 0.00 10.00 10.00).
    s.AddRect(TRectF{10, 0, 20, 10});
    s.AddRect(TRectF{20, 0, 30, 10}); // right of the last: after it
    s.AddRect(TRectF{0, 0, 10, 10});  // left of the last on its row: before it
    s.AddRect(TRectF{0, 20, 10, 30}); // a lower row: after the last starting no lower
    s.AddRect(TRectF{5, 15, 8, 18});  // between the rows
    std::string order;
    for (const TRectF& r : s.Rects())
        order += PrintRect(r);
    // Each rectangle on the same row and left of the last one is put just before that last one,
    // not sorted fully: (0,0) lands between (10,0) and (20,0). The (5,15) rectangle goes before
    // (0,20).
    EXPECT_EQ(order, "(10.00 0.00 10.00 10.00)(0.00 0.00 10.00 10.00)(20.00 0.00 10.00 10.00)"
                     "(5.00 15.00 3.00 3.00)(0.00 20.00 10.00 10.00)");
}

struct TSaveCase {
    std::string Name;
    std::u16string Html;
    TPointF From, To;
};

std::ostream& operator<<(std::ostream& os, const TSaveCase& c) { return os << c.Name; }

class SelectionSave : public testing::TestWithParam<TSaveCase> {};

TEST_P(SelectionSave, RestoresWhatWasSelected)
{
    const TSaveCase& c = GetParam();
    std::unique_ptr<THtDocument> doc = LayoutPage(UString(kNoMargins) + UString(c.Html));
    Drag(*doc, c.From, c.To);
    TDocSelection& s = doc->Selection();
    const UString text = doc->GetSelectedText(), html = doc->GetSelectedHTML();
    const bool cellMode = s.CellMode;
    const int32_t rows = s.SelectedRows(), cols = s.SelectedCols();
    // The selection is saved before Clear, and the page is then parsed again, so restoring must
    // find the saved places in newly created elements.
    s.SaveSelection();
    s.Clear();
    // The same page parsed anew: new elements at the same places.
    doc->LoadHTML(UString(u"<!DOCTYPE html>") + kBaseStyle + kNoMargins + UString(c.Html));
    // The page is laid out again at 200 by 600 before restoring; the restored text is compared
    // against the first layout's.
    doc->Layout(200, 600);
    s.RestoreSelection();
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), ToUTF8(text));
    EXPECT_EQ(ToUTF8(doc->GetSelectedHTML()), ToUTF8(html));
    EXPECT_EQ(s.CellMode, cellMode);
    EXPECT_EQ(s.SelectedRows(), rows);
    EXPECT_EQ(s.SelectedCols(), cols);
}

// EmptyCells puts cells with no text inside a cell block, and Nothing saves and restores an empty
// selection.
INSTANTIATE_TEST_SUITE_P(Cases, SelectionSave,
    testing::Values(TSaveCase{"InOneText", u"<p>hello world</p>", {5, 5}, {25, 5}},
        TSaveCase{"AcrossBlocks", u"<p>abc</p><p>d<b>e</b>f</p>", {5, 5}, {10, 15}},
        TSaveCase{"Backwards", u"<p>abc</p><p>def</p>", {10, 15}, {5, 5}},
        TSaveCase{"CellColumn", k3x3, {22, 5}, {22, 25}},
        TSaveCase{"CellBlock", k3x3, {2, 5}, {22, 15}},
        TSaveCase{"EmptyCells",
            u"<table cellspacing=0 cellpadding=0><tr><td>a</td><td></td></tr><tr><td></td><td>d</td></tr></table>",
            {2, 5}, {22, 15}},
        TSaveCase{"Nothing", u"<p>hello</p>", {5, 5}, {5, 5}}),
    [](const testing::TestParamInfo<TSaveCase>& i) { return i.param.Name; });

// The text of a word's boxes.
std::string WordText(const THtWord& W)
{
    std::string s;
    // The walk runs from StartBlock through EndBlock inclusive. The test on EndBlock comes before
    // NextBlock, so it stops there even when more blocks follow.
    for (THtLineBlock* b = W.StartBlock; b; b = b == W.EndBlock ? nullptr : b->NextBlock) {
        // Blocks whose element is not text add nothing; Start is 1-based, hence the - 1 before
        // substr.
        auto* t = AsText(b->E);
        if (t)
            s += ToUTF8(UStringView(t->DisplayText()).substr(size_t(b->Start - 1), size_t(b->Count)));
    }
    return s;
}

TEST(Selection, WordsAtACaretAndTheirReplacement)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(UString(kNoMargins) + u"<p id=p>a word, b</p><p>c<b>d</b>e</p>");
    TTextElement* t = AsText(ById(*doc, u"p")->Child(0));
    ASSERT_TRUE(t);
    // The drag selects "a", which lets the test check that the GetWordAt calls below leave the
    // selection unchanged.
    Drag(*doc, {0, 5}, {5, 5});
    EXPECT_EQ(ToUTF8(t->DisplayText()), "a word, b");
    // The word a double click would select; the selection stays as it was.
    EXPECT_EQ(ToUTF8(doc->Selection().GetWordAt(*t, 4)), "word");
    EXPECT_EQ(ToUTF8(doc->Selection().GetWordAt(*t, 7)), ",");
    EXPECT_EQ(ToUTF8(doc->Selection().GetWordAt(*t, 2)), "");
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "a");

    // ReplaceWordAt empties the selection at once, but the new text appears only after
    // ApplyPendingChanges.
    doc->Selection().ReplaceWordAt(*t, 4, u"text");
    EXPECT_TRUE(doc->Selection().Empty());
    doc->ApplyPendingChanges();
    EXPECT_EQ(ToUTF8(t->DisplayText()), "a text, b");

    // The page's words in order (separators are none): an inline element's
    // edge ends a word.
    std::string words;
    // The walk ends when GetNextWord returns a word with no StartBlock. ',' is missing from the
    // list, and "cde" splits at the <b> edges.
    for (THtWord w = doc->GetFirstWord(); w.StartBlock; w = doc->GetNextWord(w))
        words += WordText(w) + "|";
    EXPECT_EQ(words, "a|text|b|c|d|e|");

    // Replacing one leaves W at the word that took its place.
    THtWord w = doc->GetNextWord(doc->GetFirstWord());
    // w is the second word, "text" after the earlier replacement; ReplaceWord updates w in place
    // to the new word.
    EXPECT_TRUE(doc->ReplaceWord(w, u"longer"));
    EXPECT_EQ(WordText(w), "longer");
    EXPECT_EQ(WordText(doc->GetNextWord(w)), "b");
    EXPECT_EQ(ToUTF8(t->DisplayText()), "a longer, b");
    // The last word replaced by nothing: no word follows its place.
    THtWord last = doc->GetFirstWord();
    // The loop keeps the last word that still has a StartBlock.
    for (THtWord n = last; n.StartBlock; n = doc->GetNextWord(n))
        last = n;
    // Replacing the last word with nothing returns false, since no word follows its place.
    EXPECT_FALSE(doc->ReplaceWord(last, u""));
}

TEST(Selection, TouchHandlesAreFoundNearTheirPoints)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(UString(kNoMargins) + u"<p>hello world, and more</p>");
    TDocSelection& s = doc->Selection();
    bool left = false;
    // With no selection AtPoint finds no handle, even at the handle's point.
    EXPECT_FALSE(s.AtPoint({5, 18}, left)); // empty
    Drag(*doc, {5, 5}, {100, 5});
    // The handle points are set directly, so the cases below do not depend on a paint placing
    // them.
    s.LeftPoint = {5, 18};
    s.RightPoint = {100, 18};
    struct {
        TPointF P;
        bool On, Left;
    } cases[] = {{{10, 18}, true, true}, {{90, 40}, true, false}, {{50, 49}, false, false}, {{50, 48}, true, true},
        {{131, 18}, false, false}, {{130, 18}, true, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(PrintRect(TRectF{c.P.X, c.P.Y, c.P.X, c.P.Y}));
        // AtPoint also writes left on a miss: after the hit on (50, 48) sets it true, the next
        // miss expects false. At scale 1, x 130 is still on the right handle and x 131 is not.
        EXPECT_EQ(s.AtPoint(c.P, left), c.On);
        EXPECT_EQ(left, c.Left);
    }
    // On a surface scaled by 4 the reach is 15 pixels.
    doc->CanvasScale = 4;
    // With CanvasScale 4, 15px to the right of RightPoint is on the handle and 16px is not.
    EXPECT_TRUE(s.AtPoint({115, 33}, left));
    EXPECT_FALSE(s.AtPoint({116, 33}, left));
}

// gNow drives the selection's Clock hook, so the test decides how much time passes between clicks.
int64_t gNow = 0;
int64_t FakeClock() { return gNow; }

TEST(Selection, APressSoonAfterADoubleClickSelectsTheParagraph)
{
    // 500 and 501 straddle the limit for the paragraph press; the expectation below uses <= 500,
    // so 500 still counts.
    for (int64_t later : {int64_t(100), int64_t(500), int64_t(501)}) {
        SCOPED_TRACE(later);
        std::unique_ptr<THtDocument> doc = LayoutPage(UString(kNoMargins) + u"<p>one two</p><p>three</p>");
        doc->Selection().Clock = FakeClock;
        gNow = 1000;
        doc->OnMouseDown(25, 5, true, ssLeft | ssDouble);
        doc->OnMouseDown(25, 5, false, 0);
        EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "two");
        gNow += later;
        doc->OnMouseDown(25, 5, true, ssLeft);
        doc->OnMouseMove(30, 5, ssLeft);
        doc->OnMouseDown(30, 5, false, 0);
        // A later press starts a new drag: from x 25 to x 30 in "one two" it covers only 'w'.
        EXPECT_EQ(ToUTF8(doc->GetSelectedText()), later <= 500 ? "one two" : "w");
    }
}

} // namespace
