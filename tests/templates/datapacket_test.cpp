// Data packets: tables with grouping, totals and templates, generated from
// their markup in a report page.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "markup/html_node.h"
#include "markup/node_list.h"
#include "markup/xml_node.h"
#include "templates/datapacket_format.h"
#include "templates/datapacket_processor.h"
#include "templates/report_document.h"
#include "templates/template_errors.h"
#include "templates/total_list.h"

using namespace qb;

namespace {

// Builds a report document from page markup, lets Prepare change it before rendering, and returns
// the rendered output as UTF-8.
std::string Render(UStringView Page, const std::function<void(THtReportDocument&)>& Prepare = {})
{
    auto document = THtReportDocument::CreatefromString(Page);
    if (Prepare)
        Prepare(*document);
    return ToUTF8(document->Render());
}

// Bytes at or below space are stripped from both ends; bytes of multi-byte UTF-8 characters are
// above 0x7F and stay.
std::string TrimmedText(THtmlNode& Cell)
{
    std::string text = ToUTF8(Cell.InnerText());
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) <= ' ')
        ++start;
    return text.substr(start);
}

// The rows of the tables in html, one line each: "[class] " (header rows
// "[head]"), then the cells' texts joined by "|"; a cell spanning columns
// ends in "*n", one spanning rows in "^n".
std::vector<std::string> Rows(const std::string& html)
{
    THtmlNode page;
    page.Parse(FromUTF8(html));
    std::vector<std::string> rows;
    // NextNode walks the whole parsed page in document order, so rows of tables nested inside
    // cells are listed too, each right after the row that holds them.
    for (THtNode* node = page.NextNode(); node; node = node->NextNode()) {
        if (!(node->Tag() == u"tr"))
            continue;
        std::string line;
        bool head = node->Parent() && node->Parent()->Tag() == u"thead";
        // Rows inside a thead are labelled "[head]" whatever their class; other rows take their
        // class attribute, and rows without one get no label.
        UString rowClass = head ? UString(u"head") : node->GetAttribute(u"class");
        if (!rowClass.empty())
            line = "[" + ToUTF8(rowClass) + "] ";
        for (int32_t i = 0; i < node->Count(); ++i) {
            auto* cell = dynamic_cast<THtmlNode*>(node->ChildNodes(i));
            if (!cell || !(cell->Tag() == u"td" || cell->Tag() == u"th"))
                continue;
            // The separator is keyed on the child's index rather than on cells already written, so
            // a row whose first child is not a cell starts with "|".
            if (i > 0)
                line += "|";
            line += TrimmedText(*cell);
            if (cell->HasAttribute(u"colspan"))
                line += "*" + ToUTF8(cell->GetAttribute(u"colspan"));
            if (cell->HasAttribute(u"rowspan"))
                line += "^" + ToUTF8(cell->GetAttribute(u"rowspan"));
        }
        rows.push_back(line);
    }
    return rows;
}

// A packet of regions, months and amounts with the given metadata
// attributes, fields, further metadata (an sql element) and packet
// attributes.
UString SalesPacket(UStringView Metadata, UStringView Fields, UStringView MoreMetadata = {}, UStringView Packet = {})
{
    // Metadata is pasted inside the metadata start tag and Packet right after "<datapacket", so
    // both must be attribute text and Packet must start with a space. The four rows sum to 17 for
    // North, 7 for South and 24 overall.
    return u"<datapacket" + UString(Packet) + u"><metadata " + UString(Metadata) + u"><fields>" + UString(Fields)
        + u"</fields>" + UString(MoreMetadata) + u"</metadata><rowdata>"
          u"<r region=\"North\" month=\"Jan\" amount=\"10\"/>"
          u"<r region=\"North\" month=\"Jan\" amount=\"2\"/>"
          u"<r region=\"North\" month=\"Feb\" amount=\"5\"/>"
          u"<r region=\"South\" month=\"Jan\" amount=\"7\"/>"
          u"</rowdata></datapacket>";
}

// Only AMOUNT has a total; the captions are what the header rows show.
constexpr UStringView kSalesFields = u"<field name=\"REGION\" caption=\"Region\"/><field name=\"MONTH\" caption=\"Month\"/>"
                                     u"<field name=\"AMOUNT\" caption=\"Amount\" total=\"sum\"/>";

// Name becomes the test name through the lambda at the end of INSTANTIATE_TEST_SUITE_P, so it must
// be a valid gtest name; Expected is compared with the Rows output.
struct TPacketCase {
    const char* Name;
    UStringView Markup;
    std::vector<std::string> Expected;
};

class DatapacketTableTest : public testing::TestWithParam<TPacketCase> {};

TEST_P(DatapacketTableTest, GivesTheRows)
{
    EXPECT_EQ(Rows(Render(GetParam().Markup)), GetParam().Expected);
}

// Each region gets a group row with one cell spanning all three columns and a total row after its
// rows, for example 10+2+5=17 for North.
const UString kOneGroup = SalesPacket(u"group=\"REGION\"", kSalesFields);
// With two group fields a new group starts when either value changes. The group row holds the
// region and then the month spanning two columns, so North/Jan totals 12 and North/Feb 5.
const UString kTwoGroups = SalesPacket(u"group=\"REGION, MONTH\"", kSalesFields);
// REGION and AMOUNT have no captions, so the header shows the field names. Group totals still sum,
// while total_all="max" adds a last row with the largest single amount, 10.
const UString kAllTotals = SalesPacket(u"group=\"REGION\" alltotals=\"true\"",
    u"<field name=\"REGION\"/><field name=\"AMOUNT\" total=\"sum\" total_all=\"max\"/>");
// Without groups this packet would otherwise end in a total row for AMOUNT; totals="false" leaves
// it out.
const UString kNoGrandTotalsWithoutGroups = SalesPacket(u"totals=\"false\"", kSalesFields);
// Each totalN attribute makes its own total row. V gives sum 1+2+3.5+4=10.5, avg 10.5/4=2.625 and
// count(*) 4. W's values -5, -9 and -5 give max -5, min -9 and two distinct. T's text gives max 0
// and two distinct (x and y). T has no total3, so its Rows: cell is empty; L's totals are literal
// labels.
const UString kLevels = u"<datapacket><metadata><fields>"
    u"<field name=\"L\" total=\"Total:\" total2=\"Mean:\" total3=\"Rows:\"/>"
    u"<field name=\"V\" total=\"sum\" total2=\"avg\" total3=\"count(*)\"/>"
    u"<field name=\"W\" total=\"max\" total2=\"min\" total3=\"count(distinct)\"/>"
    u"<field name=\"T\" total=\"max\" total2=\"count(distinct)\"/>"
    u"</fields></metadata><rowdata>"
    u"<r v=\"1\" w=\"-5\" t=\"x\"/><r v=\"2\" t=\"y\"/><r v=\"3.5\" w=\"-9\" t=\"x\"/><r v=\"4\" w=\"-5\"/>"
    u"</rowdata></datapacket>";
// A "|" in a caption adds a header level: Month and Amount share one "Sales" cell spanning two
// columns, and the single-level "Where" spans both header rows.
const UString kHeaderLevels = SalesPacket(u"",
    u"<field name=\"REGION\" caption=\"Where\"/><field name=\"MONTH\" caption=\"Sales|Month\"/>"
    u"<field name=\"AMOUNT\" caption=\"Sales|Amount\"/>");
// The hidden MONTH field gets no header cell, no data cell and no share of the group row's span,
// so group rows span two columns.
const UString kHidden = SalesPacket(u"group=\"REGION\"",
    u"<field name=\"REGION\"/><field name=\"MONTH\" visible=\"false\"/><field name=\"AMOUNT\"/>");
const UString kEmptyRows = u"<datapacket><metadata><fields><field name=\"A\"/></fields></metadata><rowdata></rowdata></datapacket>";
// hideempty on a packet without rows drops even the header, unlike kEmptyRows.
const UString kHideEmpty = u"<datapacket hideempty=\"true\"><metadata><fields><field name=\"A\"/></fields></metadata><rowdata></rowdata></datapacket>";
const UString kInvisible = SalesPacket(u"", kSalesFields, {}, u" visible=\"false\"");
// rowspan="*" merges equal values running down a column. North covers three rows (^3) and Jan the
// first two (^2), so row two has no cells at all. Row three only writes Feb, and the South row
// starts fresh.
const UString kMerged = SalesPacket(u"", u"<field name=\"REGION\" rowspan=\"*\"/><field name=\"MONTH\" rowspan=\"*\"/>");
// The order ^AMOUNT sorts descending, 10, 7, 5, 2. maxcount=2 keeps 10 and 7 and sums the other
// two, 5+2=7, into a "...(2)" row, while the grand total 24 still counts all four.
const UString kMaxCount = SalesPacket(u"", u"<field name=\"REGION\"/><field name=\"AMOUNT\" type=\"float\" total=\"sum\"/>",
    u"<sql maxcount=\"2\" order=\"^AMOUNT\"></sql>");

INSTANTIATE_TEST_SUITE_P(Cases, DatapacketTableTest,
    testing::Values(
        TPacketCase{"GroupOnOneColumn", kOneGroup,
            {"[head] Region|Month|Amount", "[group] North*3", "North|Jan|10", "North|Jan|2", "North|Feb|5",
                "[total] ||17", "[group] South*3", "South|Jan|7", "[total] ||7"}},
        TPacketCase{"GroupOnTwoColumns", kTwoGroups,
            {"[head] Region|Month|Amount", "[group] North|Jan*2", "North|Jan|10", "North|Jan|2", "[total] ||12",
                "[group] North|Feb*2", "North|Feb|5", "[total] ||5", "[group] South|Jan*2", "South|Jan|7",
                "[total] ||7"}},
        TPacketCase{"GrandTotalsAfterTheGroups", kAllTotals,
            {"[head] REGION|AMOUNT", "[group] North*2", "North|10", "North|2", "North|5", "[total] |17",
                "[group] South*2", "South|7", "[total] |7", "[total_all] |10"}},
        TPacketCase{"TotalsFalseLeavesOutTheFinalTotals", kNoGrandTotalsWithoutGroups,
            {"[head] Region|Month|Amount", "North|Jan|10", "North|Jan|2", "North|Feb|5", "South|Jan|7"}},
        // Empty values count as rows but not as values; text is no number.
        TPacketCase{"EveryKindOnThreeLevels", kLevels,
            {"[head] L|V|W|T", "|1|-5|x", "|2||y", "|3.5|-9|x", "|4|-5|", "[total] Total:|10.5|-5|0",
                "[total2] Mean:|2.625|-9|2", "[total3] Rows:|4|2|"}},
        TPacketCase{"CaptionLevelsSpanTheirFields", kHeaderLevels,
            {"[head] Where^2|Sales*2", "[head] Month|Amount", "North|Jan|10", "North|Jan|2", "North|Feb|5",
                "South|Jan|7"}},
        TPacketCase{"HiddenFieldsHaveNoCellsAndSpanNothing", kHidden,
            {"[head] REGION|AMOUNT", "[group] North*2", "North|10", "North|2", "North|5", "[group] South*2",
                "South|7"}},
        TPacketCase{"NoRowsStillHasItsHeader", kEmptyRows, {"[head] A"}},
        TPacketCase{"HideEmptyWithoutRows", kHideEmpty, {}},
        TPacketCase{"VisibleFalse", kInvisible, {}},
        TPacketCase{"EqualValuesMergeDownwards", kMerged, {"[head] REGION|MONTH", "North^3|Jan^2", "", "Feb", "South|Jan"}},
        TPacketCase{"MaxCountSumsTheRowsItLeavesOut", kMaxCount,
            {"[head] REGION|AMOUNT", "North|10", "South|7", "...(2)|7", "[total] |24"}}),
    [](const testing::TestParamInfo<TPacketCase>& info) { return std::string(info.param.Name); });

} // namespace

namespace {

// Each master row comes out as a table of one row without a header, followed by both detail
// tables. The xml detail reads the current row's item children, so Ann's sum is 2+1=3 and Bob's is
// 4. The inline detail has header="false", and its count(*) of 2 starts again for each master row.
TEST(DatapacketTest, EveryMasterRowIsFollowedByItsDetailTables)
{
    // The detail selects from the master's current row; the inline detail
    // is the same for every master row, and its totals are counted anew.
    const UString page = u"<datapacket class=\"master\"><metadata><fields><field name=\"NAME\"/></fields></metadata>"
                         u"<rowdata><r name=\"Ann\"><item n=\"pen\" q=\"2\"/><item n=\"ink\" q=\"1\"/></r>"
                         u"<r name=\"Bob\"><item n=\"cap\" q=\"4\"/></r></rowdata>"
                         u"<detail><metadata><fields><field name=\"N\"/><field name=\"Q\" total=\"sum\"/></fields>"
                         u"<sql type=\"xml\">current/item</sql></metadata></detail>"
                         u"<detail><metadata header=\"false\"><fields><field name=\"K\" total=\"count(*)\"/></fields></metadata>"
                         u"<rowdata><r k=\"x\"/><r k=\"y\"/></rowdata></detail>"
                         u"</datapacket>";
    EXPECT_EQ(Rows(Render(page)),
        (std::vector<std::string>{"Ann", "[head] N|Q", "pen|2", "ink|1", "[total] |3", "x", "y", "[total] 2", "Bob",
            "[head] N|Q", "cap|4", "[total] |4", "x", "y", "[total] 2"}));
}

// template-table with custom="true" replaces the whole table markup, and {{{attributes}}} receives
// the packet's id. In template-row, {{{_text}}} stands for the generated cells and an extra td
// follows. {{-index}} numbered the rows 1 and 2 here. The custom group row is written as given.
TEST(DatapacketTest, TemplatesReplaceEveryPieceOfOutput)
{
    const UString page = u"<datapacket id=\"t\"><metadata group=\"G\"><fields>"
                         u"<field name=\"G\"/>"
                         u"<field name=\"V\" caption=\"Value\"><template-header><![CDATA[<th class=\"h\">{{value}}!</th>]]></template-header>"
                         u"<template-cell><![CDATA[<b>{{value}}</b>#{{-index}}]]></template-cell></field>"
                         u"</fields></metadata>"
                         u"<rowdata><r g=\"a\" v=\"1\"/><r g=\"a\" v=\"2\"/></rowdata>"
                         u"<template-table custom=\"true\"><![CDATA[<table data-x=\"1\" {{{attributes}}}><tbody>{{{body}}}</tbody></table>]]></template-table>"
                         u"<template-row><![CDATA[{{{_text}}}<td>{{v}}</td>]]></template-row>"
                         u"<template-group-row custom=\"true\"><![CDATA[<tr class=\"g\"><td>group {{group.G}}</td></tr>]]></template-group-row>"
                         u"</datapacket>";
    std::string html = Render(page);
    EXPECT_NE(html.find("<table data-x=\"1\" id=\"t\"><tbody>"), std::string::npos) << html;
    // No header: the custom table has no place for it.
    EXPECT_EQ(html.find("Value!"), std::string::npos) << html;
    EXPECT_EQ(Rows(html), (std::vector<std::string>{"[g] group a", "a|1#1|1", "a|2#2|2"}));
    // The cell template's output is wrapped in a td that carries field="V".
    EXPECT_NE(html.find("<td field=\"V\"><b>1</b>#1</td>"), std::string::npos) << html;

    // Without a custom table the header template is used, with {{value}} taking the field's
    // caption.
    std::string header = Render(u"<datapacket><metadata><fields><field name=\"V\" caption=\"Value\">"
                                u"<template-header><![CDATA[<th class=\"h\">{{value}}!</th>]]></template-header>"
                                u"</field></fields></metadata><rowdata/></datapacket>");
    EXPECT_NE(header.find("<th class=\"h\">Value!</th>"), std::string::npos) << header;
}

TEST(DatapacketTest, RowsAndCellsCarryTheirAttributes)
{
    // Packet attributes go onto the table in name order. Metadata autosort="true" turns each
    // caption into a sorting link. A row keeps its data attributes, and row_class and a_class add
    // classes. An "=" prefix makes class and background expressions: a*2 gives 2 and a gives 1.
    // The expected rows pair row 4 with "even" and row 3 with "odd".
    std::string html = Render(
        u"<datapacket class=\"n\" autosort=\"x\"><metadata autosort=\"true\"><fields>"
        u"<field name=\"A\" type=\"float\" class=\"=a * 2\" align=\"right\" background=\"=a\" empty=\"-\" format=\"0.00\" width=\"30\"/>"
        u"<field name=\"B\" style=\" color: red \"/></fields></metadata>"
        u"<rowdata><r a=\"1\" b=\"x\" row=\"4\" row_class=\"hot\" a_class=\"big\"/><r a=\"0\" b=\"y\"/></rowdata></datapacket>");
    EXPECT_NE(html.find("<table autosort=\"x\" class=\"n\">"), std::string::npos) << html;
    EXPECT_NE(html.find("<th field=\"A\" width=\"30\"><a onclick=\"this.upto('table').SortColumn:=this.parent.Col;\">A</a></th>"),
        std::string::npos) << html;
    EXPECT_NE(html.find("<tr a=\"1\" b=\"x\" class=\"hot even\" row=\"4\">"
                        "<td align=\"right\" bgcolor=\"1\" class=\"2 big float\" field=\"A\">1.00</td>"
                        "<td field=\"B\" style=\"color: red\">x</td></tr>"),
        std::string::npos) << html;
    // A zero is shown as "empty" says, unformatted.
    EXPECT_NE(html.find("<td align=\"right\" bgcolor=\"0\" class=\"0 float\" field=\"A\">-</td>"), std::string::npos) << html;

    // With minimize="true" rows follow each other with only "\r" between them, and the row without
    // a row attribute gets no class at all.
    std::string minimized = Render(u"<datapacket minimize=\"true\"><metadata header=\"false\"><fields>"
                                   u"<field name=\"A\" type=\"float\" width=\"30\"/></fields></metadata>"
                                   u"<rowdata><r a=\"1\" row=\"3\"/><r a=\"2\"/></rowdata></datapacket>");
    // Widths go on the first row's cells when there is no header.
    EXPECT_NE(minimized.find("<tr class=\"odd\" row=\"3\"><td field=\"A\" width=\"30\">1</td></tr>\r"
                             "<tr><td field=\"A\">2</td></tr>"),
        std::string::npos) << minimized;
}

TEST(DatapacketTest, ValuesFromDataStayText)
{
    // The field template is decoded to markup. @G@ takes the group value, quoted and escaped
    // inside the attribute; # takes the cell value, escaped; @FIELD@ becomes the field name V.
    // Markup held in data therefore never becomes tags.
    std::string html = Render(u"<datapacket><metadata group=\"G\"><fields><field name=\"G\"/>"
                              u"<field name=\"V\" template=\"&lt;a title='@G@'&gt;#&lt;/a&gt; @FIELD@\"/></fields></metadata>"
                              u"<rowdata><r g=\"&lt;script&gt;x&lt;/script&gt;\" v=\"&lt;b&gt;#1\"/></rowdata></datapacket>");
    EXPECT_EQ(html.find("<script"), std::string::npos) << html;
    EXPECT_EQ(html.find("<b>"), std::string::npos) << html;
    EXPECT_NE(html.find("<a title=\"&lt;script&gt;x&lt;/script&gt;\">&lt;b&gt;#1</a> V"), std::string::npos) << html;
}

TEST(DatapacketTest, CalculatedFieldsFiltersAndOrder)
{
    // COST is computed per row as price*qty. BAD's division error text stands in as its value, and
    // BAD has no total, so its total cell is empty. The filter drops ink (QTY 1), and ^COST puts
    // cap (2*5=10) before pen (1.5*4=6), for a total of 16.
    std::string html = Render(
        u"<datapacket><metadata><fields><field name=\"ITEM\"/><field name=\"PRICE\" type=\"float\"/>"
        u"<field name=\"QTY\"/><field name=\"COST\" type=\"float\" value=\"price * qty\" total=\"sum\"/>"
        u"<field name=\"BAD\" value=\"price div 0\"/></fields>"
        u"<sql filter=\"QTY &gt; 1\" order=\"^COST\"></sql></metadata>"
        u"<rowdata><r item=\"pen\" price=\"1.5\" qty=\"4\"/><r item=\"ink\" price=\"9\" qty=\"1\"/>"
        u"<r item=\"cap\" price=\"2\" qty=\"5\"/></rowdata></datapacket>");
    EXPECT_EQ(Rows(html), (std::vector<std::string>{"[head] ITEM|PRICE|QTY|COST|BAD",
                              "cap|2|5|10|line 1: division by zero", "pen|1.5|4|6|line 1: division by zero",
                              "[total] |||16|"}));
}

TEST(DatapacketTest, RoundedValuesAddUpToTheRoundedTotal)
{
    // 0.33 + 0.33 + 0.33 is 0.99, the total is 1: the last value takes the difference.
    std::string html = Render(u"<datapacket><metadata><fields>"
                              u"<field name=\"V\" precision=\"2\" correctsum=\"1\" format=\"0.00\" total=\"sum\"/>"
                              u"<field name=\"W\" precision=\"2\" format=\"0.00\" total=\"sum\"/></fields></metadata>"
                              u"<rowdata><r v=\"0.333\" w=\"0.333\"/><r v=\"0.333\" w=\"0.333\"/><r v=\"0.334\" w=\"0.334\"/><r v=\"0\" w=\"0\"/></rowdata></datapacket>");
    // precision=2 rounds each value before totalling, so W's total is 0.33+0.33+0.33+0=0.99. With
    // correctsum, V's total is 1.00, and here the third row shows 0.34 while the zero row stays
    // 0.00.
    EXPECT_EQ(Rows(html), (std::vector<std::string>{"[head] V|W", "0.33|0.33", "0.33|0.33", "0.34|0.33", "0.00|0.00",
                              "[total] 1.00|0.99"}));
}

TEST(DatapacketTest, SpecialRows)
{
    // _colspan="*" makes the row one cell spanning all four columns. B's empty="-" covers both 0
    // and the empty string, but the total row still shows 0. hhh:nn:ss reads "0:05" as hours and
    // minutes, giving 00:05:00. mmm counts minutes: "01:30" is 90, and the plain number 2 counts
    // days, 2*1440=2880.
    std::string html = Render(u"<datapacket><metadata><fields><field name=\"A\"/><field name=\"B\" empty=\"-\" total=\"sum\"/>"
                              u"<field name=\"C\" format=\"hhh:nn:ss\"/><field name=\"D\" format=\"mmm\"/></fields></metadata>"
                              u"<rowdata><r a=\"spans\" _colspan=\"*\"/><r a=\"x\" b=\"0\" c=\"26:15:00\" d=\"01:30\"/>"
                              u"<r a=\"y\" b=\"\" c=\"0:05\" d=\"2\"/></rowdata></datapacket>");
    EXPECT_EQ(Rows(html), (std::vector<std::string>{"[head] A|B|C|D", "spans*4", "x|-|26:15:00|90", "y|-|00:05:00|2880",
                              "[total] |0||"}));
}

TEST(DatapacketTest, TransformTurnsKeyedRowsIntoColumns)
{
    const UString rows = u"<rowdata><r region=\"North\" field=\"1\" value=\"10\"/><r region=\"South\" field=\"2\" value=\"3\"/>"
                         u"<r region=\"North\" field=\"2\" value_=\"4\"/><r region=\"North\" field=\"1\" value=\"1.5\"/>"
                         u"<r region=\"North\" field=\"9\" value=\"100\"/></rowdata>";
    // transform="1-3" turns each row's field key into a column and adds value into it. North's
    // column 1 is 10+1.5=11.5, and its value_ row also lands in column 2 as 4. Key 9 lies outside
    // the range and is dropped, and missing cells are 0. The "*" field gives the new columns their
    // format and sum total, and a Total column sums each row, 15.5 for North.
    std::string numbered = Render(u"<datapacket><metadata transform=\"1-3\"><fields><field name=\"REGION\"/>"
                                  u"<field name=\"*\" format=\"0.0\" total=\"sum\"/></fields></metadata>" + rows
        + u"</datapacket>");
    EXPECT_EQ(Rows(numbered), (std::vector<std::string>{"[head] REGION|1|2|3|Total", "North|11.5|4.0|0.0|15.5",
                                  "South|0.0|3.0|0.0|3.0", "[total] |11.5|7.0|0.0|18.5"}));
    EXPECT_NE(numbered.find("<td class=\"total float\" field=\"FTOTAL\">15.5</td>"), std::string::npos) << numbered;

    // A list of keys sets the column order. Without a "*" field the numbers keep their plain form
    // and no total row is added, but the Total column still is.
    std::string named = Render(u"<datapacket><metadata transform=\"2, 1\"><fields><field name=\"REGION\"/></fields>"
                               u"</metadata>" + rows + u"</datapacket>");
    EXPECT_EQ(Rows(named), (std::vector<std::string>{"[head] REGION|2|1|Total", "North|4|11.5|15.5", "South|3|0|3"}));
}

TEST(DatapacketTest, NamedPacketsAreRegisteredWithTheReport)
{
    auto document = THtReportDocument::CreatefromString(
        u"<datapacket name=\"sales\"><metadata><fields><field name=\"A\" total=\"sum\"/></fields></metadata>"
        u"<rowdata><r a=\"2\"/><r a=\"3\"/></rowdata></datapacket>"
        u"<datapacket name=\"one\"><metadata><fields><field name=\"A\"/></fields></metadata>"
        u"<rowdata><r a=\"7\"/></rowdata></datapacket>");
    // Registration happens while rendering, so the lookups below need Render first.
    document->Render();
    ASSERT_NE(document->FindVariable(u"sales"), nullptr);
    // The rows written in the page have lower-case names; the totals rows
    // are named after the fields.
    EXPECT_EQ(document->ProcessTemplate(u"{{#sales.rowdata}}{{a}}{{A}},{{/sales.rowdata}}"), u"2,3,5,");
    ASSERT_NE(document->FindVariable(u"sales-total"), nullptr);
    EXPECT_EQ(document->FindVariable(u"sales-total")->GetAttribute(u"A"), u"5");
    ASSERT_NE(document->FindVariable(u"one-data"), nullptr);
    EXPECT_EQ(document->FindVariable(u"one-data")->GetAttribute(u"a"), u"7");
}

TEST(DatapacketTest, PacketsInsidePacketsAndCellsOfDetails)
{
    // A packet inside another one is the outer one's business.
    std::string nested = Render(u"<datapacket><metadata><fields><field name=\"A\"/></fields></metadata>"
                                u"<rowdata><r a=\"1\"/></rowdata><datapacket><metadata/><rowdata><r a=\"x\"/></rowdata></datapacket>"
                                u"</datapacket>");
    EXPECT_EQ(Rows(nested), (std::vector<std::string>{"[head] A", "1"}));

    // A cell that writes "<detail" elements holds their tables.
    std::string cells = Render(u"<datapacket><metadata><fields><field name=\"A\">"
                               u"<template-cell><![CDATA[<detail><metadata header=\"false\"><fields><field name=\"X\"/></fields></metadata>"
                               u"<rowdata><r x=\"in {{value}}\"/></rowdata></detail>]]></template-cell></field></fields></metadata>"
                               u"<rowdata><r a=\"1\"/><r a=\"2\"/></rowdata></datapacket>");
    EXPECT_EQ(Rows(cells), (std::vector<std::string>{"[head] A", "in 1", "in 1", "in 2", "in 2"})) << cells;
}

TEST(DatapacketTest, ErrorsNameWhatIsMissing)
{
    // Returns the message of the first EHtException that rendering throws, or "no error" when
    // rendering succeeds.
    auto message = [](UStringView Page) {
        try {
            Render(Page);
        } catch (const EHtException& error) {
            return ToUTF8(error.Message());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message(u"<datapacket><rowdata/></datapacket>"), "METADATA not found in datapacket");
    // Metadata without rowdata needs an SQL adapter, and an sql element of an unknown type fails
    // the same way.
    EXPECT_EQ(message(u"<datapacket><metadata/></datapacket>"), "No SQL adapter available");
    EXPECT_EQ(message(u"<datapacket><metadata><sql type=\"nosuch\">x</sql></metadata></datapacket>"),
        "No SQL adapter available");
    EXPECT_EQ(message(u"<datapacket><metadata><sql maxcount=\"many\"/></metadata><rowdata/></datapacket>"),
        "'many' is not a valid integer value");
    EXPECT_EQ(message(u"<datapacket><metadata><sql filter=\"if x\"/></metadata><rowdata><r/></rowdata></datapacket>"),
        "unexpected 'x' after the expression 'if x'");
    EXPECT_EQ(message(u"<datapacket><metadata transform=\"5-1\"/><rowdata><r/></rowdata></datapacket>"),
        "The packet transform '5-1' asks for no columns or too many");

    // Details nested past the limit.
    UString deep = u"<datapacket><metadata/><rowdata><r/></rowdata>";
    // Opens one more level of details than kMaxPacketNesting allows, each with a row so the next
    // level is reached.
    for (int i = 0; i < kMaxPacketNesting + 1; ++i)
        deep += u"<detail><metadata/><rowdata><r/></rowdata>";
    for (int i = 0; i < kMaxPacketNesting + 1; ++i)
        deep += u"</detail>";
    deep += u"</datapacket>";
    EXPECT_EQ(message(deep), "Data packets nest deeper than 16 levels");
}

TEST(DatapacketTest, GenerationStaysWithinTheReportsLimits)
{
    // Ten rows with ten detail rows each, three levels deep: a thousand rows.
    UString rows = u"<rowdata>";
    for (int i = 0; i < 10; ++i)
        rows += u"<r a=\"x\"/>";
    rows += u"</rowdata>";
    UString metadata = u"<metadata><fields><field name=\"A\"/></fields></metadata>";
    // Each of the 10 master rows has 10 detail rows, each with 10 inner rows, so rendering grows
    // quickly enough to hit both lowered limits.
    UString page = u"<datapacket>" + metadata + rows + u"<detail>" + metadata + rows + u"<detail>" + metadata + rows
        + u"</detail></detail></datapacket>";
    auto document = THtReportDocument::CreatefromString(page);
    document->MaxRenderSteps = 500;
    EXPECT_THROW(document->Render(), EHtReportException);
    // A fresh document is parsed for each run so that one failed render does not carry over into
    // the next.
    document = THtReportDocument::CreatefromString(page);
    document->MaxOutputLength = 2000;
    EXPECT_THROW(document->Render(), EHtReportException);
    document = THtReportDocument::CreatefromString(page);
    // Master rows are tables of a row each; the innermost tables have a header.
    EXPECT_EQ(Rows(ToUTF8(document->Render())).size(), 10u + 100u + 100u * 11u);
}

struct TFormatCase {
    const char* Name;
    UStringView Value, Type, Format, Expected;
};

class CellFormatTest : public testing::TestWithParam<TFormatCase> {};

TEST_P(CellFormatTest, WritesTheValue)
{
    // FormatCellValue takes the raw value, the field type and the format pattern, in that order.
    EXPECT_EQ(ToUTF8(FormatCellValue(GetParam().Value, GetParam().Type, GetParam().Format)),
        ToUTF8(GetParam().Expected));
}

// Cases worth noting: text under a number format becomes 0, and an empty value stays empty. mmm
// rounds minutes half to even, so 150.5 gives 150 and 0.5 gives 0. hhh allows more than 24 hours,
// and values that cannot be parsed come back unchanged. A number used as a date gets its time from
// the fraction, so .5 gives 12:00.
INSTANTIATE_TEST_SUITE_P(Cases, CellFormatTest,
    testing::Values(TFormatCase{"NumberPattern", u"1234.5", u"float", u"#,##0.00", u"1,234.50"},
        TFormatCase{"NegativePattern", u"-3", u"float", u"#,0.##;-#,0.##", u"-3"},
        TFormatCase{"TextIsZero", u"abc", u"", u"0.0", u"0.0"},
        TFormatCase{"EmptyStaysEmpty", u"", u"float", u"0.00", u""},
        TFormatCase{"DateField", u"2018-05-29T13:45:00Z", u"date", u"dd.mm.yyyy", u"29.05.2018"},
        TFormatCase{"BadDateStays", u"someday", u"date", u"dd.mm.yyyy", u"someday"},
        TFormatCase{"DateTimeTextAsNumber", u"2018-05-29 13:45:00", u"", u"yyyy/mm/dd hh:nn", u"2018/05/29 13:45"},
        TFormatCase{"DottedDateTime", u"29.05.2018 13:45:00", u"", u"mmm d", u"May 29"},
        TFormatCase{"WholeMinutes", u"02:30:30", u"", u"mmm", u"150"},
        TFormatCase{"MinutesHalfToEven", u"00:00:30", u"", u"mmm", u"0"},
        TFormatCase{"LongDuration", u"26:15:00", u"", u"hhh:nn:ss", u"26:15:00"},
        TFormatCase{"ShortDuration", u"7:05", u"", u"hhh:nn:ss", u"07:05:00"},
        TFormatCase{"BadDurationStays", u"1:99", u"", u"hhh:nn:ss", u"1:99"},
        TFormatCase{"NumberAsDate", u"43249.5", u"", u"dd.mm.yy hh:nn", u"29.05.18 12:00"}),
    [](const testing::TestParamInfo<TFormatCase>& info) { return std::string(info.param.Name); });

TEST(TotalListTest, TotalsOfTheLastRowsWritten)
{
    TDatapacketProcessor processor;
    // Parse fills Totals without rendering, and field names are matched without regard to case, so
    // "a" finds A.
    processor.Parse(nullptr, u"<datapacket><metadata><fields><field name=\"A\" total=\"sum\" total2=\"count(distinct)\"/>"
                             u"<field name=\"T\" total=\"max\"/></fields></metadata>"
                             u"<rowdata><r a=\"2\" t=\"01:30\"/><r a=\"3\" t=\"12:00\"/><r a=\"x\"/></rowdata></datapacket>");
    ASSERT_NE(processor.Totals, nullptr);
    const TTotalList& totals = *processor.Totals;
    EXPECT_TRUE(totals.HasTotals);
    EXPECT_EQ(totals.Totals(u"a", u"sum"), 5); // "x" is no number: it stops the sums
    EXPECT_EQ(totals.TotalValue(0, u"count(*)"), 3);
    // count(distinct) counts the text x as well, so 2, 3 and x give 3.
    EXPECT_EQ(totals.TotalValue(0, u"count(distinct)"), 3);
    EXPECT_EQ(totals.TotalValue(1, u"count(distinct)"), 0); // not counted: no total asks for it
    // T's max reads "12:00" as half a day, 0.5, and its string form is a clock time.
    EXPECT_DOUBLE_EQ(totals.Totals(u"T", u"max"), 0.5);
    EXPECT_EQ(ToUTF8(totals.TotalStringValue(1, u"max")), "12:00:00 PM");
    EXPECT_EQ(ToUTF8(totals.TotalStringValue(0, u"count(*)")), "3");
    // An unknown kind such as "Total" comes back as written, the way labels appear in total rows.
    EXPECT_EQ(ToUTF8(totals.TotalStringValue(0, u"Total")), "Total");
    EXPECT_EQ(totals.Totals(u"nosuch", u"sum"), 0);
}

} // namespace
