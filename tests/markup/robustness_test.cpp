// Outside input must not crash, hang or exhaust memory.

#include <string>

#include <gtest/gtest.h>

#include "markup/html_page.h"
#include "markup/html_parser.h"
#include "markup/name_table.h"
#include "markup/tree_printer.h"

using namespace qb;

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
    const char* inputs[] = {
        "<", "<<<<", "</", "</>", "<!", "<!-", "<!--", "<![CDATA[", "<?", "<a", "<a b", "<a b=", "<a b='",
        "&", "&#", "&#x", "&#xFFFFFFFFFFFFFFFFFF;", "<script>", "<style><!--", "<table><td><table><td>",
        "<p \0 q>", "<a\xFF\xFE>", "\xC3", "<x/y/z/>", "<a href=\"\"\"\">", "<td><th><tr><tbody><thead>",
        "<c:>x</c:>", "</table></tr></td>", "<b><p><i></b></p></i>", "<html><html><body><body>",
    };
    for (const char* input : inputs) {
        THtmlPage page = ParseHtmlBytes(input);
        std::string tree = PrintHtmlTree(page.Root.get());
        UString html = WriteHtmlPage(page);
        THtmlPage again = ParseHtmlBytes(ToUTF8(html));
        EXPECT_NE(again.Root, nullptr) << input;
    }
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
