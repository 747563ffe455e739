// Table layout on the fixed-metric kind (10px text: 5px a character, 10px
// lines): column widths in automatic and fixed layout with spans and
// percentages, spacing and padding from attributes, row spans, captions and
// row groups, collapsed borders, vertical alignment in cells, and hostile
// shapes that must stay bounded.

#include <gtest/gtest.h>

#include "case_name.h"
#include "layout/flow.h"
#include "layout/layout_test_support.h"
#include "layout/table_element.h"

namespace qb::test {
namespace {

// Names each generated case from its index and parameters through BoxCaseName, so a failing case
// shows up under a readable name.
auto NameOf = [](const ::testing::TestParamInfo<TBoxCase>& info) { return BoxCaseName(info.index, info.param); };

// A row of two cells without spacing or padding, for the width cases.
constexpr const char16_t* kTight = u"<table cellspacing=0 cellpadding=0 ";

// Each case names an element and the left, top, width and height its box must have.
class ColumnWidths : public ::testing::TestWithParam<TBoxCase> {};
// The 400 is the page width, and the percentage cases depend on it: at width=100% the cells'
// content widths of 5 and 15 split 400 as 100 and 300.
TEST_P(ColumnWidths, PlaceTheCell) { CheckBox(GetParam(), 400); }
// Worked sums: the default-spacing table is 2+12+2+12+2 = 30 wide. In fixed layout the 100px
// column's cell is 102 with its padding, so the other gets 300 − 3×2 − 102 = 192 and starts at
// 2+102+2 = 106. A 50px spanning text over two 5px columns gives each 25.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnWidths, ::testing::Values(
    // Default spacing 2 and padding 1: "ab" is 10 wide, a cell 12 by 12.
    Case("default spacing puts cells 2px apart", u"<table><tr><td>ab<td id=b>cd</table>", u"b", 16, 2, 12, 12),
    Case("and 2px from the table's edges", u"<table id=t><tr><td>ab<td>cd</table>", u"t", 0, 0, 30, 16),
    Case("the row spans the cells", u"<table><tr id=r><td>ab<td>cd</table>", u"r", 2, 2, 26, 12),
    Case("cellspacing 0 and cellpadding 3",
        u"<table cellspacing=0 cellpadding=3><tr><td>ab<td id=b>cd</table>", u"b", 16, 0, 16, 16),
    Case("border-spacing in two directions",
        u"<table style='border-spacing:4px 1px' cellpadding=0><tr><td>a<tr><td id=c>b</table>", u"c", 4, 12, 5, 10),
    Case("100% splits the room by content widths",
        UString(kTight) + u"width=100%><tr><td id=a>a<td>abc</table>", u"a", 0, 0, 100, 10),
    Case("100% second column",
        UString(kTight) + u"width=100%><tr><td>a<td id=b>abc</table>", u"b", 100, 0, 300, 10),
    Case("a percent column of a sized table",
        UString(kTight) + u"style='width:200px'><tr><td id=a style='width:25%'>a<td>b</table>", u"a", 0, 0, 50, 10),
    Case("the automatic column takes the rest",
        UString(kTight) + u"style='width:200px'><tr><td style='width:25%'>a<td id=b>b</table>", u"b", 50, 0, 150, 10),
    Case("a percent column of an auto table gets its share",
        UString(kTight) + u"><tr><td id=a style='width:50%'>a<td>abcdefgh</table>", u"a", 0, 0, 40, 10),
    Case("a length column keeps its width",
        UString(kTight) + u"><tr><td id=a style='width:30px'>a<td>b</table>", u"a", 0, 0, 30, 10),
    Case("fixed layout: the automatic column gets the rest less the overhead",
        u"<table style='table-layout:fixed;width:300px'><tr><td style='width:100px'>x<td id=b>y</table>", u"b", 106, 2,
        192, 12),
    Case("fixed layout ignores later rows' content",
        UString(kTight) + u"style='table-layout:fixed;width:100px'><tr><td id=a>x<td>y<tr><td>wwwwwwwwwwwwwwwwwwww<td>z</table>",
        u"a", 0, 0, 50, 10),
    Case("a col element gives a column its width",
        UString(kTight) + u"><col style='width:40px'><tr><td id=a>a<td>b</table>", u"a", 0, 0, 40, 10),
    Case("a spanning cell widens the columns it spans",
        UString(kTight) + u"><tr><td colspan=2>aaaaaaaaaa<tr><td id=a>a<td>b</table>", u"a", 0, 10, 25, 10),
    Case("and spans their width",
        UString(kTight) + u"><tr><td id=w colspan=2>a<tr><td>aaaa<td>bbbbbb</table>", u"w", 0, 0, 50, 10),
    Case("a narrow container wraps the widest column first",
        UString(kTight) + u"><tr><td id=a>aa aa<td>bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb</table>",
        u"a", 0, 0, 10, 20),
    Case("columns no cell starts in merge away",
        UString(kTight) + u"><tr><td colspan=3>a<td id=b>b</table>", u"b", 5, 0, 5, 10)),
    NameOf);

// Same check as the width cases, on a 200px page, for vertical placement and sizing.
class RowsAndCells : public ::testing::TestWithParam<TBoxCase> {};
TEST_P(RowsAndCells, PlaceTheBox) { CheckBox(GetParam(), 200); }
// Worked sums: a 50px row span over two 10px rows makes each row 25, so c sits at top 25. Middle
// alignment in a 50px cell puts a 10px line at (50−10)/2 = 20, and bottom alignment puts it at 40.
// The caption "cap" is 15 wide, so the table widens to 15 and the row starts below the 10px
// caption.
INSTANTIATE_TEST_SUITE_P(Cases, RowsAndCells, ::testing::Values(
    Case("a row span's height goes to the rows it spans",
        UString(kTight) + u"><tr><td rowspan=2 style='height:50px'>a<td>b<tr><td id=c>c</table>", u"c", 5, 25, 5, 25),
    Case("the spanning cell is as tall as its rows",
        UString(kTight) + u"><tr><td id=a rowspan=2>a<td style='height:30px'>b<tr><td>c</table>", u"a", 0, 0, 5, 40),
    Case("a row span pushes later cells right",
        UString(kTight) + u"><tr><td rowspan=2>a<td>b<tr><td id=c>c</table>", u"c", 5, 10, 5, 10),
    Case("a row height from the style",
        UString(kTight) + u"><tr style='height:30px'><td id=a>a</table>", u"a", 0, 0, 5, 30),
    Case("a table height goes to its rows",
        UString(kTight) + u"style='height:40px'><tr><td>a<tr><td id=b>b</table>", u"b", 0, 20, 5, 20),
    Case("a tfoot written before the body stays where it stands",
        UString(kTight) + u"><tfoot><tr><td>f</tfoot><tbody><tr><td id=b>b</tbody></table>", u"b", 0, 10, 5, 10),
    Case("the header rows come first",
        UString(kTight) + u"><tbody><tr><td id=b>b</tbody><thead><tr><td>h</thead></table>", u"b", 0, 10, 5, 10),
    Case("a row group spans its rows",
        u"<table cellpadding=0><tbody id=g><tr><td>a<tr><td>b</tbody></table>", u"g", 2, 2, 5, 22),
    Case("the caption comes first and widens the table",
        UString(kTight) + u"><caption>cap</caption><tr><td id=a>a</table>", u"a", 0, 10, 15, 10),
    Case("vertical-align top",
        UString(kTight) + u"><tr><td style='height:50px'>x<td style='vertical-align:top'><span id=s>y</span></table>",
        u"s", 5, 0, 5, 10),
    Case("vertical-align middle centres",
        UString(kTight) + u"><tr><td style='height:50px'>x<td style='vertical-align:middle'><span id=s>y</span></table>",
        u"s", 5, 20, 5, 10),
    Case("the valign attribute",
        UString(kTight) + u"><tr><td style='height:50px'>x<td valign=bottom><span id=s>y</span></table>", u"s", 5, 40, 5, 10),
    Case("a block in a bottom-aligned cell moves too",
        UString(kTight) + u"><tr><td style='height:50px'>x<td style='vertical-align:bottom'><div id=d>y</div></table>",
        u"d", 5, 40, 5, 10),
    Case("an inline table sits in its line",
        u"<span>ab</span><table id=t style='display:inline-table;vertical-align:baseline' cellspacing=0 cellpadding=0><tr><td>x</table>", u"t",
        10, 0, 5, 10),
    Case("a table's border attribute frames table and cells",
        u"<table border=3 cellspacing=0 cellpadding=0><tr><td id=c>x</table>", u"c", 3, 3, 7, 12),
    Case("an empty table has no size", u"<table id=t></table>", u"t", 0, 0, 0, 0)),
    NameOf);

// Checks where cells and the table land when borders are collapsed, on a 200px page.
class CollapsedBorders : public ::testing::TestWithParam<TBoxCase> {};
TEST_P(CollapsedBorders, PlaceTheCell) { CheckBox(GetParam(), 200); }
// Two cells with 2px and 6px borders and 1px padding: the shared edge is
// 6px. Edges are centred on the grid lines: each cell's border box runs
// from line to line, and the table holds the outer halves.
constexpr const char16_t* kCollapsed = u"<table id=t style='border-collapse:collapse'><tr>"
                                       u"<td id=a style='border:2px solid'>a<td id=b style='border:6px solid'>b</table>";
// Cell a: left 2/2 = 1, width 1+1+5+1+3 = 11. Its top is half of the row's widest top edge, 6/2 =
// 3, and its height is 3+1+10+1+3 = 18. Cell b starts at 1+11 = 12 and is 3+7+3 = 13 wide. The
// table is 1+11+13+3 = 28 wide and 3+18+3 = 24 tall.
INSTANTIATE_TEST_SUITE_P(Cases, CollapsedBorders, ::testing::Values(
    Case("the wider border wins the shared edge", kCollapsed, u"a", 1, 3, 11, 18),
    Case("the neighbour starts on the same grid line", kCollapsed, u"b", 12, 3, 13, 18),
    Case("the table holds the outer halves", kCollapsed, u"t", 0, 0, 28, 24),
    Case("no spacing between collapsed cells",
        u"<table style='border-collapse:collapse' cellspacing=5 cellpadding=0><tr><td>a<td id=b>b</table>", u"b", 5, 0,
        5, 10)),
    NameOf);

// One case for the shared edge between two collapsed neighbouring cells.
struct TConflictCase {
    std::string Name;
    std::u16string LeftCell, RightCell; // styles of two neighbouring cells
    // The expected width of the resolved shared edge.
    float Width;
    // The expected style of the resolved shared edge.
    TLineStyle Style;
};
// Lets gtest print a case by its name.
std::ostream& operator<<(std::ostream& os, const TConflictCase& c) { return os << c.Name; }

// Lays out two collapsed cells and compares both sides of their shared edge with the expected
// width and style.
class BorderConflicts : public ::testing::TestWithParam<TConflictCase> {};
TEST_P(BorderConflicts, ResolveTheSharedEdge)
{
    const TConflictCase& c = GetParam();
    // The two style strings are spliced into the cells' style attributes, so each must be valid
    // inside single quotes.
    auto doc = LayoutPage(u"<table style='border-collapse:collapse'><tr><td id=a style='" + c.LeftCell
        + u"'>a<td id=b style='" + c.RightCell + u"'>b</table>");
    auto* a = static_cast<TTableCell*>(ById(*doc, u"a"));
    auto* b = static_cast<TTableCell*>(ById(*doc, u"b"));
    // Both cells must hold the same resolved edge: the right side of a and the left side of b.
    EXPECT_EQ(a->Collapsed[bsdRight].Width, c.Width);
    EXPECT_EQ(b->Collapsed[bsdLeft].Width, c.Width);
    EXPECT_EQ(a->Collapsed[bsdRight].Style, c.Style);
    EXPECT_EQ(b->Collapsed[bsdLeft].Style, c.Style);
    // In collapsed mode a cell's own border counts half the resolved edge, because the other half
    // belongs to the neighbour.
    EXPECT_EQ(a->BorderRight, c.Width / 2);
}
INSTANTIATE_TEST_SUITE_P(Cases, BorderConflicts, ::testing::Values(
    TConflictCase{"wider wins", u"border:2px solid", u"border:5px dotted", 5, lsDotted},
    TConflictCase{"double beats solid at equal width", u"border:4px solid", u"border:4px double", 4, lsDouble},
    TConflictCase{"solid beats dashed", u"border:3px dashed", u"border:3px solid", 3, lsSolid},
    TConflictCase{"hidden suppresses the edge", u"border:8px solid", u"border:1px hidden", 0, lsHidden},
    TConflictCase{"none loses to any style", u"border:none", u"border:1px inset", 1, lsInset},
    TConflictCase{"equal borders: the left cell's colour", u"border:2px solid red", u"border:2px solid blue", 2, lsSolid}),
    [](const ::testing::TestParamInfo<TConflictCase>& info) { return CaseName(info.index, info.param.Name); });

// Spans far beyond the grid are clamped rather than allocated.
TEST(TableGrid, ColspanAndRowspanAreClamped)
{
    // There are only two rows, so the row span cannot reach past the second, and the colspan is
    // capped at kMaxColSpan.
    auto doc = LayoutPage(u"<table><tr><td id=c colspan=2000 rowspan=99999>a<td>b<tr><td id=d>c</table>");
    auto* c = static_cast<TTableCell*>(ById(*doc, u"c"));
    EXPECT_EQ(c->ColSpan, TTableElement::kMaxColSpan);
    // The row span is cut to the two rows that exist.
    EXPECT_EQ(c->RowSpan, 2); // cut at the last row
    // The 1023 columns no cell starts in are merged into the cell's first.
    EXPECT_EQ(c->GridSpan, 1);
    auto* t = static_cast<TTableElement*>(c->Table());
    // One column is c's merged span and the other is the column of cell b.
    EXPECT_EQ(t->ColCount(), 2);
    // GetCells takes a column and then a row: c covers column 0 of row 1 through its row span,
    // which pushes d to column 1.
    EXPECT_EQ(t->GetCells(0, 1), c);
    EXPECT_EQ(t->GetCells(1, 1), ById(*doc, u"d"));
}

// Rows written directly in a table are wrapped in a generated tbody.
TEST(TableGrid, RowsWithoutABodyGetOne)
{
    // The paragraph after the table checks that wrapping the rows leaves the document order intact
    // past the table.
    auto doc = LayoutPage(u"<table id=t><caption>c</caption><tr id=a><td>a<tr id=b><td>b</table><p id=p>after");
    TElement* t = ById(*doc, u"t");
    TElement* a = ById(*doc, u"a");
    TElement* b = ById(*doc, u"b");
    TElement* body = a->ElementParent();
    EXPECT_EQ(ToUTF8(body->Tag()), "tbody");
    EXPECT_EQ(body->ElementParent(), t);
    EXPECT_EQ(b->ElementParent(), body);
    // In document order: caption, tbody, its rows, what follows the table.
    EXPECT_LT(TElement::CompareOrder(t->Child(0), body), 0);
    EXPECT_LT(TElement::CompareOrder(body, a), 0);
    EXPECT_LT(TElement::CompareOrder(a, b), 0);
    EXPECT_LT(TElement::CompareOrder(b->Child(0), ById(*doc, u"p")), 0);
    // The 10px caption, 2px spacing, the 12px first row and another 2px spacing put b's top at 26.
    EXPECT_EQ(BoxOf(*doc, u"b").Top, 10 + 2 + 12 + 2);
}

// Checks the chains of line blocks that painting and hit tests walk, one level at a time: table,
// group, row.
TEST(TableGrid, FlowChainsHoldGroupsRowsAndCells)
{
    // What walks the flows (painting, hit tests) finds every part.
    auto doc = LayoutPage(u"<table id=t><caption id=c>c</caption><tr id=r><td id=a>a<td id=b>b</table>");
    // Collects the element of each block in E's own flow, in chain order. An element with no flow
    // yields an empty list.
    auto chain = [](TElement* E) {
        std::vector<TElement*> out;
        // Painting and hit tests reach the parts only through FirstBlock and then NextBlock, so a
        // part left off the chain would be missed.
        for (THtLineBlock* b = E->SelfFlow ? E->SelfFlow->FirstBlock : nullptr; b; b = b->NextBlock)
            out.push_back(b->E);
        return out;
    };
    TElement* row = ById(*doc, u"r");
    TElement* body = row->ElementParent();
    EXPECT_EQ(chain(ById(*doc, u"t")), (std::vector<TElement*>{ById(*doc, u"c"), body}));
    EXPECT_EQ(chain(body), std::vector<TElement*>{row});
    EXPECT_EQ(chain(row), (std::vector<TElement*>{ById(*doc, u"a"), ById(*doc, u"b")}));
    // Each box is where its element is, in its parent's content box.
    THtLineBlock* b = ById(*doc, u"b")->LineBlocks.First();
    EXPECT_EQ(b->Left, ById(*doc, u"b")->OuterRect.Left);
    EXPECT_EQ(b->LogicalWidth, ById(*doc, u"b")->OuterRect.Width());
}

// Builds a 3000-column first row whose last 10 cells span three rows.
TEST(TableGrid, RowSpanCountersFollowTheColumnCount)
{
    // Wider than the fixed 2,048 columns of counters the grid once had,
    // with row spans in the last columns.
    UString html = u"<table cellspacing=0 cellpadding=0><tr>";
    // Only cells 2990 to 2999 carry the row span, so rows two and three fill column 0 freely.
    for (int i = 0; i < 3000; ++i)
        html += i >= 2990 ? u"<td rowspan=3>x" : u"<td>x";
    html += u"<tr><td>a<tr><td id=last>b</table>";
    // The 800 is the page width for this layout.
    auto doc = LayoutPage(html, 800);
    auto* last = static_cast<TTableCell*>(ById(*doc, u"last"));
    EXPECT_EQ(last->Col, 0);
    EXPECT_EQ(last->Table()->ColCount(), 3000);
    // With no spacing, each of the two rows above is 10 tall, so last starts at 20.
    EXPECT_EQ(BoxOf(*doc, u"last").Top, 20);
}

// The grid stops adding columns at 20,000, and cells past that are left out of it.
TEST(TableGrid, CellsPastTheLastColumnAreDropped)
{
    UString html = u"<table id=t><tr>";
    for (int i = 0; i < 25; ++i)
        html += u"<td colspan=1024>x</td><td id=y" + FromASCII(std::to_string(i)) + u">y</td>";
    html += u"</table>";
    auto doc = LayoutPage(html);
    auto* t = static_cast<TTableElement*>(ById(*doc, u"t"));
    // 19 pairs fill 19,475 columns, the 20th wide cell the rest up to
    // 20,000; what follows has no room. The empty columns then merge.
    EXPECT_TRUE(static_cast<TTableCell*>(ById(*doc, u"y18"))->InGrid);
    EXPECT_FALSE(static_cast<TTableCell*>(ById(*doc, u"y19"))->InGrid);
    // The 19 full pairs merge to 38 columns, and the 20th wide cell merges to 1 more.
    EXPECT_EQ(t->ColCount(), 39);
    // A cell left out of the grid is given no line block.
    EXPECT_EQ(ById(*doc, u"y24")->LineBlocks.Count(), 0);
}

// Checks the CSV export: quoting, CRLF line ends and spanning cells.
TEST(TableData, CsvQuotesWhereNeeded)
{
    auto doc = LayoutPage(u"<table id=t><tr><th>name<th>note<tr><td>a, b<td>say \"hi\"<tr><td colspan=2>wide</table>");
    auto* t = static_cast<TTableElement*>(ById(*doc, u"t"));
    // A field with a comma or a quote is wrapped in quotes, inner quotes are doubled, and the
    // colspan=2 cell gives a single field.
    EXPECT_EQ(ToUTF8(t->AsCSV()), "name,note\r\n\"a, b\",\"say \"\"hi\"\"\"\r\nwide\r\n");
    // CellText takes a column and then a row.
    EXPECT_EQ(ToUTF8(t->CellText(1, 0)), "note");
}

// Edits one table in sequence, with each check depending on the state the previous step left.
TEST(TableData, EditingRowsAndColumns)
{
    auto doc = LayoutPage(u"<table id=t><tr><td>b<td>2<tr><td>a<td>10<tr><td>c<td>1</table>");
    auto* t = static_cast<TTableElement*>(ById(*doc, u"t"));
    auto csv = [t] { return ToUTF8(t->AsCSV()); };
    // Inserts before row 1 and fills each of its cells with the given text.
    t->InsertRow(1, u"new");
    EXPECT_EQ(csv(), "b,2\r\nnew,new\r\na,10\r\nc,1\r\n");
    doc->CalcLayout(); // before the styles are computed again: the table waits
    t->DeleteRow(1);
    EXPECT_EQ(csv(), "b,2\r\na,10\r\nc,1\r\n");
    // The numeric comparison orders 1, 2, 10, where text order would put 10 before 2.
    t->Sort(1, true); // numbers by value
    EXPECT_EQ(csv(), "c,1\r\nb,2\r\na,10\r\n");
    // Descending by the first column leaves c, b, a as they are.
    t->Sort(0, false);
    EXPECT_EQ(csv(), "c,1\r\nb,2\r\na,10\r\n");
    t->Sort(0, true);
    EXPECT_EQ(csv(), "a,10\r\nb,2\r\nc,1\r\n");
    // The third argument becomes the new column's width, which is checked after layout.
    t->InsertCol(1, u"x", u"30");
    EXPECT_EQ(csv(), "a,x,10\r\nb,x,2\r\nc,x,1\r\n");
    t->DeleteCol(0);
    EXPECT_EQ(csv(), "x,10\r\nx,2\r\nx,1\r\n");
    doc->CalcLayout();
    // Styled again, it lays out: the new column has its width.
    doc->Layout(200, 600);
    TTableCell* cell = t->Row(2)->Cells(0);
    // After DeleteCol(0) the inserted column is column 0: its 30px width plus the default 1px
    // padding on each side gives 32.
    EXPECT_EQ(cell->AbsoluteBorderRect().Width(), 32);
    EXPECT_EQ(t->ColCount(), 2);
}

// Only checks that hostile markup lays out and still produces a sized box.
TEST(TableHostile, ShapesStayBounded)
{
    // Deeply nested tables, rows and cells without tables, empty groups.
    UString nested;
    // Sixty tables nested, with none closed.
    for (int i = 0; i < 60; ++i)
        nested += u"<table><tr><td>";
    nested += u"x";
    // A row and a cell inside a div with no table, then a table with an empty tbody and an empty
    // row.
    auto doc = LayoutPage(nested + u"<div><tr><td id=loose>y</td></tr></div><table><tbody></tbody><tr></tr></table>");
    // The loose cell still gets a box with width.
    EXPECT_GT(BoxOf(*doc, u"loose").Width(), 0);
}

} // namespace
} // namespace qb::test
