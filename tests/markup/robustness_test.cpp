// Outside input must not crash, hang or exhaust memory.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "markup/html_page.h"
#include "markup/html_parser.h"
#include "markup/name_table.h"
#include "markup/tree_printer.h"
#include "markup/xml_node.h"

using namespace qb;
using namespace std::literals;

namespace {

int Depth(THtNode* root)
{
    int deepest = 0;
    for (THtNode* node = root; node; node = node->NextNode()) {
        int depth = 0;
        for (THtNode* up = node; up->Parent(); up = up->Parent())
            ++depth;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    out.reserve(s.size() * size_t(n));
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

size_t CountNodes(THtNode* root)
{
    size_t n = 0;
    for (THtNode* node = root; node; node = node->NextNode())
        ++n;
    return n;
}

} // namespace

TEST(RobustnessTest, DeepNestingIsFlattened)
{
    THtmlPage page = ParseHtmlBytes(Repeat("<div>", 20000) + "x");
    EXPECT_LE(Depth(page.Root.get()), 1025);
    EXPECT_EQ(CountNodes(page.Root.get()), 20002u); // nothing lost: root, every div and the text
}

TEST(RobustnessTest, ReopenedFormattingIsBounded)
{
    // Each "</div>" closes many formatting elements that the next text reopens.
    std::string html = "<div>" + Repeat("<b>", 500) + Repeat("</div>x<div>", 5000);
    THtmlPage page = ParseHtmlBytes(html);
    EXPECT_LE(CountNodes(page.Root.get()), 4 * html.size());
}

TEST(RobustnessTest, BlockBetweenManyRowChildrenStaysLinear)
{
    std::string html = "<tr><td></td>" + Repeat("<b></b>", 20000) + Repeat("<div></td>", 20000);
    THtmlPage page = ParseHtmlBytes(html);
    EXPECT_GT(CountNodes(page.Root.get()), 40000u);
}

TEST(RobustnessTest, HugeAndManyNamesDoNotGrowTheSharedTables)
{
    std::string huge(100000, 'x');
    THtmlPage page = ParseHtmlBytes("<" + huge + " " + huge + "=1>t</" + huge + ">");
    THtNode* node = page.Root->ChildNodes(0);
    EXPECT_EQ(node->Tag().size(), huge.size());
    EXPECT_TRUE(node->Tag().IsOwned());
    EXPECT_EQ(node->Attributes()->GetName(0).size(), huge.size());
    EXPECT_EQ(InternName(THtNameKind::Tag, UString(40, u'y')), nullptr);
    // Thousands of distinct short names: the table stops growing, parsing goes on.
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += "<n" + std::to_string(i) + "abcdefgh/>";
    THtmlPage crowd = ParseHtmlBytes(many);
    EXPECT_EQ(crowd.Root->Count(), 20000);
    EXPECT_EQ(crowd.Root->ChildNodes(19999)->Tag(), u"n19999abcdefgh");
}

TEST(RobustnessTest, MalformedPiecesNeverFail)
{
    // Given with their lengths: some hold NUL bytes.
    const std::string_view inputs[] = {
        "<"sv, "<<<<"sv, "</"sv, "</>"sv, "<!"sv, "<!-"sv, "<!--"sv, "<![CDATA["sv, "<?"sv, "<a"sv, "<a b"sv, "<a b="sv,
        "<a b='"sv, "&"sv, "&#"sv, "&#x"sv, "&#xFFFFFFFFFFFFFFFFFF;"sv, "<script>"sv, "<style><!--"sv,
        "<table><td><table><td>"sv, "<p \0 q>"sv, "<a\xFF\xFE>"sv, "\xC3"sv, "<x/y/z/>"sv, "<a href=\"\"\"\">"sv,
        "<td><th><tr><tbody><thead>"sv, "<c:>x</c:>"sv, "</table></tr></td>"sv, "<b><p><i></b></p></i>"sv,
        "<html><html><body><body>"sv, "a\0b<\0>"sv, "<a b=\"1\0\">\0"sv,
    };
    for (std::string_view input : inputs) {
        // What the parser repaired needs no more repair. (Read again as
        // text: as bytes, a NUL before a "<" would be taken for UTF-16.)
        UString html = WriteHtmlPage(ParseHtmlBytes(input));
        EXPECT_EQ(WriteHtmlPage(ParseHtmlPage(THtmlText{html})), html) << input;
    }
}

TEST(RobustnessTest, NulBytesInsideATagStayInTheTag)
{
    // A NUL inside a tag is a name of its own; it neither ends the tag nor
    // takes what follows the tag into it.
    THtmlPage page = ParseHtmlBytes("<p \0 q>x</p>y"sv);
    EXPECT_EQ(PrintHtmlTree(page.Root.get()),
        "| <body>\n|   <p>\n|     \0=\"\0\"\n|     q=\"q\"\n|     \"x\"\n|   \"y\"\n"s);
    // In a quoted value and in text it is a character like another.
    THtmlPage quoted = ParseHtmlBytes("<a b=\"1\0\">x\0y</a>"sv);
    const THtNode* a = quoted.Root->ChildNodes(0);
    EXPECT_EQ(a->GetAttribute(u"b"), UString(u"1\0", 2));
    EXPECT_EQ(a->ChildNodes(0)->Content(), UString(u"x\0y", 3));
}

TEST(RobustnessTest, IndentedFormsOfDeepTreesStopAtTheirLimit)
{
    // The indentation grows with the depth, the text with its square: a
    // limit turns gigabytes into a clear error.
    std::string deep;
    for (int i = 0; i < 3000; ++i)
        deep += "<div>";
    THtmlPage page = ParseHtmlBytes(deep);
    EXPECT_GT(PrintHtmlTree(page.Root.get()).size(), 5000000u);
    EXPECT_THROW(PrintHtmlTree(page.Root.get(), {}, 100000), EHtException);
    std::string xml;
    for (int i = 0; i < 3000; ++i)
        xml += "<b>";
    for (int i = 0; i < 3000; ++i)
        xml += "</b>";
    std::unique_ptr<THtXMLNode> tree = THtXMLNode::CreateFromBytes(xml);
    EXPECT_GT(tree->FormattedCode().size(), 5000000u);
    EXPECT_THROW(tree->FormattedCode(100000), EHtXML);
}

TEST(RobustnessTest, ManyAttributesStayLinear)
{
    std::string tag = "<b";
    for (int i = 0; i < 60000; ++i)
        tag += " a" + std::to_string((i * 7919) % 60000) + "=v";
    tag += " a5 a7=w>";
    // Misnesting reopens the element many times, each time with its attributes.
    THtmlPage page = ParseHtmlBytes("<div>" + tag + Repeat("</div>x<div>", 2000));
    THtNode* b = page.Root->FindNode(u"b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Attributes()->Count(), 60000);
    EXPECT_EQ(b->GetAttribute(u"a5"), u"a5"); // a bare name replaces the value
    EXPECT_EQ(b->GetAttribute(u"a7"), u"v");  // a later value does not
    EXPECT_LE(CountNodes(page.Root.get()), 10000u);
}
