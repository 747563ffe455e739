// Path queries over data trees: selection, values, the callback walk and
// writing along a path.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "markup/xml_node.h"
#include "markup/markup_errors.h"
#include "markup/xpath.h"

using namespace qb;

namespace {

std::unique_ptr<THtXMLNode> DemoFeed()
{
    std::ifstream file(QB_SOURCE_DIR "/src/app/resources/news_feed.json", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return THtXMLNode::CreatefromJSON(FromUTF8(bytes));
}

// The selected nodes, each as its "id" attribute, or its tag when it has none.
std::string Ids(const IHtNodeList& list)
{
    std::string out;
    for (THtNode* node : *list) {
        if (!out.empty())
            out += ',';
        const UString& id = node->GetAttribute(u"id");
        out += ToUTF8(id.empty() ? UString(node->Tag().View()) : id);
    }
    return out;
}

TEST(XPathTest, WalksTheDemoFeed)
{
    std::unique_ptr<THtXMLNode> root = DemoFeed();
    IHtNodeList articles = root->XPath(u"articles/object");
    ASSERT_EQ(articles.GetCount(), 4);
    EXPECT_EQ(articles.GetNode(0)->GetAttribute(u"author"), u"Mira Lindqvist");
    EXPECT_EQ(articles.GetNode(3)->GetAttribute(u"author"), u"Jonas Okafor");

    IHtNodeList first = root->XPath(u"articles/object[0]");
    ASSERT_EQ(first.GetCount(), 1);
    EXPECT_EQ(first.GetNode(0), articles.GetNode(0));
    IHtNodeList last = root->XPath(u"articles/object[last()]");
    ASSERT_EQ(last.GetCount(), 1);
    EXPECT_EQ(last.GetNode(0), articles.GetNode(3));

    EXPECT_EQ(XPathValue(articles.GetNode(0), u"source/@name"), u"Harbor Gazette");
    EXPECT_EQ(root->XPathValue(u"articles/object/@title"), u"Night ferry returns to the northern islands");
    EXPECT_EQ(root->Nodes(u"articles/object[2]/source/@id"), u"city-ledger");

    IHtNodeList none = root->XPath(u"articles/nothing");
    ASSERT_TRUE(none);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(root->XPath(u"articles/object", true).GetCount(), 1);
}

struct TPathCase {
    const char16_t* Path;
    const char* Selected;
};

class XPathSelectTest : public ::testing::TestWithParam<TPathCase> {};

const char16_t* const kDoc = u"<r>"
                             u"<a id=\"a1\" n=\"1\" title=\"x\"><b id=\"b1\">one</b></a>"
                             u"<a id=\"a2\" n=\"3\"><b id=\"b2\">two</b><a id=\"a3\" n=\"5\" title=\"\"/></a>"
                             u"text"
                             u"<c id=\"c1\" n=\"abc\"><a id=\"a4\" n=\"10\"/></c>"
                             u"<a id=\"a5\" title=\"y\" n=\"-2\">five</a>"
                             u"</r>";

TEST_P(XPathSelectTest, SelectsInDocumentOrder)
{
    THtXMLNode root(kDoc);
    EXPECT_EQ(Ids(root.XPath(GetParam().Path)), GetParam().Selected) << ToUTF8(GetParam().Path);
}

INSTANTIATE_TEST_SUITE_P(Cases, XPathSelectTest,
    ::testing::Values(
        TPathCase{u"a", "a1,a2,a5"},
        TPathCase{u"/a", "a1,a2,a5"},
        TPathCase{u"./a", "a1,a2,a5"},
        TPathCase{u"//a", "a1,a2,a3,a4,a5"},
        TPathCase{u"a//a", "a3"},
        TPathCase{u"*", "a1,a2,,c1,a5"}, // "*" takes text nodes too
        TPathCase{u"a/b", "b1,b2"},
        TPathCase{u"a[@title]", "a1,a5"},
        TPathCase{u"a[@title='x']", "a1"},
        TPathCase{u"a[@title=\"y\" or @n=3]", "a2,a5"},
        TPathCase{u"a[@title and not @n=1]", "a5"},
        TPathCase{u"a[@n>2]", "a2"},
        TPathCase{u"//a[@n>=3]", "a2,a3,a4"},
        TPathCase{u"//a[@n<1]", "a5"},
        TPathCase{u"*[@n!=1]", "a2,,c1,a5"},
        TPathCase{u"*[@n>0]", "a1,a2"}, // "abc" is no number: never matches
        TPathCase{u"a[b]", "a1,a2"},
        TPathCase{u"a[b='two']", "a2"},
        TPathCase{u"a[text()='five']", "a5"},
        TPathCase{u"a[text()]", "a1,a2,a5"},
        TPathCase{u"*[1]", "a2"},
        TPathCase{u"*[3]", "a5"},
        TPathCase{u"a[last()]", "a5"},
        TPathCase{u"a/b/..", "a1,a2"},
        TPathCase{u"a/@title", "a1,a5"},
        TPathCase{u"c/a[current]", "a4"},
        TPathCase{u"a[b[@id='b2']]", "a2"},
        // Malformed paths select nothing rather than fail.
        TPathCase{u"a[", "a1,a2,a5"},
        TPathCase{u"a[@n>]", ""},
        TPathCase{u"a[!]", "a1,a2,a5"},
        TPathCase{u"]]//[[", ""},
        TPathCase{u"", ""}),
    [](const auto& info) { return qb::test::CaseName(info.index, info.param.Path); });

TEST(XPathTest, TextStepAndValues)
{
    THtXMLNode root(kDoc);
    IHtNodeList text = root.XPath(u"text()");
    ASSERT_EQ(text.GetCount(), 1);
    EXPECT_EQ(text.GetNode(0)->Content(), u"text");
    EXPECT_EQ(root.XPathValue(u"a"), u"one");
    EXPECT_EQ(root.XPathValue(u"//a[@n=5]/@id"), u"a3");
    EXPECT_EQ(root.XPathValue(u"a/@missing"), u"");
    EXPECT_EQ(root.XPathValue(u"//nothing"), u"");
    // A value path beginning with "/" starts at the root of the tree.
    EXPECT_EQ(XPathValue(root.GetNode(0), u"/a[1]/b"), u"two");
    EXPECT_EQ(XPathValue(root.GetNode(0), u"b"), u"one");
}

TEST(XPathTest, EverythingTaggedValueFromTheRoot)
{
    std::unique_ptr<THtXMLNode> root = THtXMLNode::CreatefromJSON(u"[1, [2, {\"v\": [3]}], 4]");
    IHtNodeList values = root->XPath(u"//value");
    std::vector<UString> texts;
    for (THtNode* node : *values)
        texts.push_back(node->Content());
    EXPECT_EQ(texts, (std::vector<UString>{u"1", u"2", u"3", u"4"}));
}

TEST(XPathTest, CurrentDesignatesTheGivenNode)
{
    THtXMLNode root(kDoc);
    THtNode* c1 = root.GetNode(3);
    ASSERT_EQ(c1->GetAttribute(u"id"), u"c1");
    EXPECT_EQ(Ids(root.XPath(u"current", false, c1)), "c1");
    EXPECT_EQ(Ids(root.XPath(u"current/a", false, c1)), "a4");
    EXPECT_EQ(Ids(root.XPath(u"current")), "r");
}

TEST(XPathTest, CallbackVisitsUntilStopped)
{
    THtXMLNode root(kDoc);
    std::vector<std::string> seen;
    XPath(&root, u"//a", [&](THtNode* node, bool&) { seen.push_back(ToUTF8(node->GetAttribute(u"id"))); });
    // Descendants come before the node that holds them.
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a3", "a2", "a4", "a5"}));

    seen.clear();
    XPath(&root, u"a", [&](THtNode* node, bool& more) {
        seen.push_back(ToUTF8(node->GetAttribute(u"id")));
        more = seen.size() < 2;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2"}));
}

TEST(XPathTest, SetCreatesMissingNodes)
{
    THtXMLNode root;
    root.XPathSet(u"a/b/@c", u"1");
    ASSERT_EQ(root.Count(), 1);
    EXPECT_EQ(ToUTF8(root.GetNode(0)->Code()), "<a><b c=\"1\"/></a>");
    root.XPathSet(u"a/b", u"text");
    root.XPathSet(u"a/d", u"x");
    EXPECT_EQ(ToUTF8(root.GetNode(0)->Code()), "<a><b c=\"1\">text</b><d>x</d></a>");
    // Steps with conditions and "*" never create nodes; the first node
    // reached is the one written.
    root.XPathSet(u"a/e[@k]", u"no");
    root.XPathSet(u"a/*/f", u"yes");
    EXPECT_EQ(root.NodebyName(u"a/e"), nullptr);
    ASSERT_NE(root.NodebyName(u"a/b/f"), nullptr);
    EXPECT_EQ(root.NodebyName(u"a/b/f")->GetValue(), u"yes");
    EXPECT_EQ(root.NodebyName(u"a/d/f"), nullptr);
}

TEST(XPathTest, SetWritesFirstMatchOrAllWithDescendantSteps)
{
    THtXMLNode root(u"<r><i/><i/><g><i/></g></r>");
    root.XPathSet(u"i", u"first");
    EXPECT_EQ(ToUTF8(root.Code()), "<r><i>first</i><i/><g><i/></g></r>");
    root.XPathSet(u"//i", u"all");
    EXPECT_EQ(ToUTF8(root.Code()), "<r><i>all</i><i>all</i><g><i>all</i></g></r>");
    root.XPathSet(u"i[1]/@n", u"2");
    EXPECT_EQ(root.GetNode(1)->GetAttribute(u"n"), u"2");
    root.GetNode(2)->Nodes(); // child list exists
    THtXMLNode* g = root.GetNode(2);
    g->SetNodes(u"../@top", u"yes");
    EXPECT_EQ(root.GetAttribute(u"top"), u"yes");
}

TEST(XPathTest, CompilesSteps)
{
    TXPathProcessor p(u"/a[@x='1/2' and b]//*[last()]/@id");
    EXPECT_TRUE(p.Root);
    ASSERT_EQ(p.Nodes.size(), 3u);
    EXPECT_EQ(p.Nodes[0].Kind, xkTag);
    EXPECT_EQ(p.Nodes[0].Tag, u"a");
    ASSERT_EQ(p.Nodes[0].Conditions.size(), 2u);
    EXPECT_TRUE(p.Nodes[0].Conditions[0].leftattr);
    EXPECT_TRUE(p.Nodes[0].Conditions[0].rightstr);
    EXPECT_EQ(p.Nodes[0].Conditions[0].right, u"1/2");
    EXPECT_EQ(p.Nodes[0].Conditions[1].Op, boAnd);
    EXPECT_EQ(p.Nodes[0].Conditions[1].left, u"b");
    EXPECT_EQ(p.Nodes[1].Kind, xkAsterisk);
    EXPECT_TRUE(p.Nodes[1].All);
    EXPECT_EQ(p.Nodes[1].Conditions[0].ctype, ctIndex);
    EXPECT_EQ(p.Nodes[1].Conditions[0].index, -1);
    EXPECT_EQ(p.Nodes[2].Kind, xkAttr);
    EXPECT_EQ(p.Nodes[2].Tag, u"id");
    EXPECT_EQ(p.Nodes[0].Next, &p.Nodes[1]);
    EXPECT_EQ(p.Nodes[2].Next, nullptr);
}

TEST(XPathTest, DeepTreesAndDeepConditionsDoNotRecurse)
{
    std::string json;
    for (int i = 0; i < 1000; ++i)
        json += "[";
    json += "1";
    for (int i = 0; i < 1000; ++i)
        json += "]";
    std::unique_ptr<THtXMLNode> root = THtXMLNode::CreatefromJSON(FromUTF8(json));
    EXPECT_EQ(root->XPath(u"//value").GetCount(), 1);
    EXPECT_EQ(root->XPath(u"//array").GetCount(), 999);

    UString path = u"array";
    for (int i = 0; i < 200; ++i)
        path = u"array[" + path + u"]";
    EXPECT_EQ(root->XPath(path).GetCount(), 0); // nested past the limit: selects nothing
}

TEST(XPathTest, QueriesThatSearchEverythingForEveryNodeStop)
{
    // Conditions that search the whole tree from every candidate cost a
    // power of its size; the query gives up with an error instead of running
    // for hours or giving a part of its result as if it were all.
    std::string json = "[";
    for (int i = 0; i < 3000; ++i)
        json += i ? ",[1]" : "[1]";
    json += "]";
    std::unique_ptr<THtXMLNode> root = THtXMLNode::CreatefromJSON(FromUTF8(json));
    EXPECT_THROW(root->XPath(u"//*[//*[//*[//*[@x]]]]"), ENodePathLimit);
    EXPECT_THROW(root->XPathValue(u"//*[//*[//*[//*[@x]]]]"), ENodePathLimit);
    EXPECT_THROW(root->XPathSet(u"//*[//*[//*[//*[@x]]]]/@y", u"1"), ENodePathLimit);
    root->XPathSet(u"//*//*//*//*//*/@y", u"1"); // many steps, each cheap: within the budget
    // Ordinary queries over the same tree are complete.
    EXPECT_EQ(root->XPath(u"//value").GetCount(), 3000);
    EXPECT_EQ(root->XPath(u"array[value='1']").GetCount(), 3000);
}

TEST(XPathTest, AConditionOnEveryNodeOfALargeTreeCompletes)
{
    // A query like this once stopped part way and gave what it had found,
    // and then raised its budget error past a third of a million items.
    THtXMLNode list(u"list");
    for (int i = 0; i < 1000000; ++i)
        list.Add(u"item")->Add(u"name");
    EXPECT_EQ(list.XPath(u"//item[name]").GetCount(), 1000000);
}

TEST(XPathTest, OverlappingSearchesGiveEachNodeOnce)
{
    // b2 lies under both a's: both searches reach it, the query gives it once.
    THtXMLNode root(u"<r><a id=\"a1\"><b id=\"b1\"/><a id=\"a2\"><b id=\"b2\"/></a><b id=\"b3\"/></a></r>");
    EXPECT_EQ(Ids(root.XPath(u"//a//b")), "b1,b2,b3");
    EXPECT_EQ(Ids(root.XPath(u"//*//*")), "b1,a2,b2,b3");
    std::vector<std::string> seen;
    XPath(&root, u"//a//b", [&](THtNode* node, bool&) { seen.push_back(ToUTF8(node->GetAttribute(u"id"))); });
    EXPECT_EQ(seen, (std::vector<std::string>{"b2", "b1", "b3"}));

    // So a descendant step after another costs the tree once, however deep
    // the nesting: this took a search of each a's subtree.
    std::string xml;
    for (int i = 0; i < 20000; ++i)
        xml += "<a><b/>";
    for (int i = 0; i < 20000; ++i)
        xml += "</a>";
    std::unique_ptr<THtXMLNode> deep = THtXMLNode::CreateFromBytes(xml);
    EXPECT_EQ(deep->XPath(u"//a//b").GetCount(), 19999);
}

} // namespace
