// The repair rules of the tree builder, as small inputs with the tree and
// the HTML they give. Both printers must agree with every case.

#include <string>

#include <gtest/gtest.h>

#include "markup/html_page.h"
#include "markup/tree_printer.h"

using namespace qb;

namespace {

// One repair case: the bytes to parse, and the two outputs they must give.
struct TRepairCase {
    // Used as the gtest parameter name, so it must be unique and made only of letters, digits and
    // underscores.
    const char* Name;
    const char* Input;
    // Expected WriteHtmlPage output in UTF-8. An implied body shows in the tree but is not written
    // unless the input had one.
    const char* Html;
    // Expected PrintHtmlTree output. Each line starts with "| ", two more blanks for each level of
    // depth; an element's attributes come before its children, and text is shown in quotes.
    const char* Tree;
};

// Each case is checked twice: by TreeAndHtmlMatch against both strings, and by
// RepairedHtmlIsStable, which requires its Html to parse back to itself. A new case must pass
// both, so its Html must already be in the form that the writer produces.
const TRepairCase kCases[] = {
    {"ParagraphClosesParagraph", "<p>a<p>b", "<p>a</p><p>b</p>",
        "| <body>\n|   <p>\n|     \"a\"\n|   <p>\n|     \"b\"\n"},
    {"DivClosesParagraph", "<p>a<div>b</div>", "<p>a</p><div>b</div>",
        "| <body>\n|   <p>\n|     \"a\"\n|   <div>\n|     \"b\"\n"},
    {"ListItemClosesListItem", "<ul><li>a<li>b</ul>", "<ul><li>a</li><li>b</li></ul>",
        "| <body>\n|   <ul>\n|     <li>\n|       \"a\"\n|     <li>\n|       \"b\"\n"},
    {"DefinitionTermsCloseEachOther", "<dl><dt>a<dd>b<dt>c</dl>", "<dl><dt>a</dt><dd>b</dd><dt>c</dt></dl>",
        "| <body>\n|   <dl>\n|     <dt>\n|       \"a\"\n|     <dd>\n|       \"b\"\n|     <dt>\n|       \"c\"\n"},
    {"LinkClosesLink", "<a href=1>x<a href=2>y", "<a href=\"1\">x</a><a href=\"2\">y</a>",
        "| <body>\n|   <a>\n|     href=\"1\"\n|     \"x\"\n|   <a>\n|     href=\"2\"\n|     \"y\"\n"},
    {"MisnestedFormattingIsReopened", "<b><i>x</b>y</i>", "<b><i>x</i></b><i>y</i>",
        "| <body>\n|   <b>\n|     <i>\n|       \"x\"\n|   <i>\n|     \"y\"\n"},
    {"ReopenedFormattingKeepsAttributesAndOrder", "<p><b class=k><u>x</p>y", "<p><b class=\"k\"><u>x</u></b></p><b class=\"k\"><u>y</u></b>",
        "| <body>\n|   <p>\n|     <b>\n|       class=\"k\"\n|       <u>\n|         \"x\"\n|   <b>\n|     class=\"k\"\n|     <u>\n|       \"y\"\n"},
    {"CellInTableGetsRow", "<table><td>x</td></table>", "<table><tr><td>x</td></tr></table>",
        "| <body>\n|   <table>\n|     <tr>\n|       <td>\n|         \"x\"\n"},
    {"ParagraphInTableGetsRowAndCell", "<table><p>x</table>", "<table><tr><td><p>x</p></td></tr></table>",
        "| <body>\n|   <table>\n|     <tr>\n|       <td>\n|         <p>\n|           \"x\"\n"},
    {"BlockBetweenCellsGoesIntoLastCell", "<table><tr><td>a</td><div>b</div></tr></table>",
        "<table><tr><td>a<div>b</div></td></tr></table>",
        "| <body>\n|   <table>\n|     <tr>\n|       <td>\n|         \"a\"\n|         <div>\n|           \"b\"\n"},
    {"CellClosesCell", "<table><tr><td>a<td>b</table>", "<table><tr><td>a</td><td>b</td></tr></table>",
        "| <body>\n|   <table>\n|     <tr>\n|       <td>\n|         \"a\"\n|       <td>\n|         \"b\"\n"},
    {"RowClosesRowAndCell", "<table><tr><td>a<tr><td>b</table>",
        "<table><tr><td>a</td></tr><tr><td>b</td></tr></table>",
        "| <body>\n|   <table>\n|     <tr>\n|       <td>\n|         \"a\"\n|     <tr>\n|       <td>\n|         \"b\"\n"},
    {"RowAfterMadeRowClosesIt", "<table><p>x<tr><td>y</table>", "<table><tr><td><p>x</p></td></tr><tr><td>y</td></tr></table>",
        "| <body>\n|   <table>\n|     <tr>\n|       <td>\n|         <p>\n|           \"x\"\n|     <tr>\n|       <td>\n|         \"y\"\n"},
    // A row group outside a table is an ordinary container: it does not keep
    // a block from closing the paragraph around it.
    {"RowGroupOutsideTableFencesNothing", "<p>a<tbody><div>b", "<p>a<tbody></tbody></p><div>b</div>",
        "| <body>\n|   <p>\n|     \"a\"\n|     <tbody>\n|   <div>\n|     \"b\"\n"},
    {"TableEndTagClosesOpenCell", "<table><tr><td>a</table><p>b", "<table><tr><td>a</td></tr></table><p>b</p>",
        "| <body>\n|   <table>\n|     <tr>\n|       <td>\n|         \"a\"\n|   <p>\n|     \"b\"\n"},
    {"SpanEndInsideDivIgnored", "<span><div>a</span>b</div>", "<span><div>ab</div></span>",
        "| <body>\n|   <span>\n|     <div>\n|       \"a\"\n|       \"b\"\n"},
    {"ParagraphEndStaysInsideItsTable", "<p><table><tr><td>a</p>b</td></tr></table>c",
        "<p><table><tr><td>ab</td></tr></table>c</p>",
        "| <body>\n|   <p>\n|     <table>\n|       <tr>\n|         <td>\n|           \"a\"\n|           \"b\"\n|     \"c\"\n"},
    {"DivEndDoesNotLeaveCell", "<div><table><tr><td>a</div>b</td></tr></table></div>",
        "<div><table><tr><td>ab</td></tr></table></div>",
        "| <body>\n|   <div>\n|     <table>\n|       <tr>\n|         <td>\n|           \"a\"\n|           \"b\"\n"},
    {"StrayEndTagIgnored", "a</x>b", "ab", "| <body>\n|   \"a\"\n|   \"b\"\n"},
    {"VoidElementsTakeNoContent", "<br/><br><br></br><img src=a>x", "<br/><br/><br/><img src=\"a\"/>x",
        "| <body>\n|   <br>\n|   <br>\n|   <br>\n|   <img>\n|     src=\"a\"\n|   \"x\"\n"},
    {"SelfClosedElementIsEmpty", "<div/>after", "<div></div>after", "| <body>\n|   <div>\n|   \"after\"\n"},
    {"UnclosedElementsCloseAtEnd", "<div><span>a", "<div><span>a</span></div>",
        "| <body>\n|   <div>\n|     <span>\n|       \"a\"\n"},
    {"BodyClosesHead", "<html><head><title>t</title><body>x", "<html><head><title>t</title></head><body>x</body></html>",
        "| <html>\n|   <head>\n|     <title>\n|       \"t\"\n|   <body>\n|     \"x\"\n"},
    {"ContentClosesHead", "<head><meta charset=utf-8><p>x", "<head><meta charset=\"utf-8\"/></head><p>x</p>",
        "| <body>\n|   <head>\n|     <meta>\n|       charset=\"utf-8\"\n|   <p>\n|     \"x\"\n"},
    {"NestedBodyAndHtmlRenamed", "<html><body><html><body>x</body></html></body></html>",
        "<html><body><xhtml><body>x</body></xhtml></body></html>",
        "| <html>\n|   <body>\n|     <xhtml>\n|       <xbody>\n|         \"x\"\n"},
    {"ColourTagBecomesSpan", "<c:red>word</c:red>", "<span color=\"red\">word</span>",
        "| <body>\n|   <span>\n|     color=\"red\"\n|     \"word\"\n"},
    {"EmptyElementInTableBodyGoesBeforeTable", "<table><tbody><br><tr><td>x</td></tr></tbody></table>",
        "<br/><table><tbody><tr><td>x</td></tr></tbody></table>",
        "| <body>\n|   <br>\n|   <table>\n|     <tbody>\n|       <tr>\n|         <td>\n|           \"x\"\n"},
    {"DoctypeMakesNoNode", "<!DOCTYPE html>\n<p>x", "<!DOCTYPE html>\n<p>x</p>",
        "| <!DOCTYPE html>\n| <body>\n|   <p>\n|     \"x\"\n"},
    {"CommentKeepsItsText", "<!-- c --><p>x</p>", "<!-- c --><p>x</p>",
        "| <body>\n|   <!--  c  -->\n|   <p>\n|     \"x\"\n"},
    {"LessThanThatStartsNoTagIsText", "a < b", "a &lt; b", "| <body>\n|   \"a \"\n|   \"< b\"\n"},
    {"ScriptBodyIsRaw", "<script>if (a<b) x();</script>", "<script>if (a<b) x();</script>",
        "| <body>\n|   <script>\n|     \"if (a<b) x();\"\n"},
    {"ScriptEndTagIgnoresCase", "<script>a</SCRIPT>b", "<script>a</script>b",
        "| <body>\n|   <script>\n|     \"a\"\n|   \"b\"\n"},
    // Written back, the text cannot end the element early in a browser either.
    {"ScriptEndTagWithBlankDoesNotEndIt", "<script>a</script >b</script>", "<script>a<\\/script >b</script>",
        "| <body>\n|   <script>\n|     \"a</script >b\"\n"},
    {"CommentedScriptLosesCommentMarks", "<script>\n<!--x();--> </script>", "<script>x();</script>",
        "| <body>\n|   <script>\n|     \"x();\"\n"},
    {"UnquotedValueWithSlashes", "<a href=x/y/>z</a>", "<a href=\"x/y/\">z</a>",
        "| <body>\n|   <a>\n|     href=\"x/y/\"\n|     \"z\"\n"},
    {"BareAttributeValueIsItsName", "<input checked>", "<input checked/>", "| <body>\n|   <input>\n|     checked=\"checked\"\n"},
    {"FirstOfDuplicateAttributesWins", "<x A=\"1\" a=\"2\"></x>", "<x a=\"1\"></x>", "| <body>\n|   <x>\n|     a=\"1\"\n"},
    {"TagCutOffByEndIsDropped", "a<div class=\"x", "a", "| <body>\n|   \"a\"\n"},
    {"UnterminatedCommentRunsToEnd", "a<!-- bc", "a<!-- -->", "| <body>\n|   \"a\"\n|   <!--   -->\n"},
};

// Parameterized over kCases; it adds no state.
class TreeRepairTest : public testing::TestWithParam<TRepairCase> {};

TEST_P(TreeRepairTest, TreeAndHtmlMatch)
{
    const TRepairCase& c = GetParam();
    // Input is a plain char string, so this goes through the byte entry point, the same one
    // RepairedHtmlIsStable uses.
    THtmlPage page = ParseHtmlBytes(c.Input);
    // Passing page.Declarations makes a DOCTYPE print as its own top line, as in
    // DoctypeMakesNoNode; without it that line would be missing.
    EXPECT_EQ(PrintHtmlTree(page.Root.get(), page.Declarations), c.Tree) << c.Input;
    // WriteHtmlPage gives UTF-16, converted here so it can be compared with the char literal.
    EXPECT_EQ(ToUTF8(WriteHtmlPage(page)), c.Html) << c.Input;
}

// The lambda names each instance after its case, so a failure reports, for example, CellClosesCell
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Cases, TreeRepairTest, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<TRepairCase>& info) { return std::string(info.param.Name); });

// Repaired HTML needs no more repair: parsing and writing it gives it back.
TEST(TreeRepairRoundTrip, RepairedHtmlIsStable)
{
    // Only the Html column is compared here: the output of the first parse is parsed and written
    // again, and must come back unchanged.
    for (const TRepairCase& c : kCases) {
        std::string html = ToUTF8(WriteHtmlPage(ParseHtmlBytes(c.Input)));
        EXPECT_EQ(ToUTF8(WriteHtmlPage(ParseHtmlBytes(html))), html) << c.Name;
    }
}

} // namespace
