// The json, xml and path commands of the quillboard tool.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool_run.h"

using namespace qb::app;

namespace {

// The adjacent literals join into one path, so QB_SOURCE_DIR must expand to a string literal; the
// feed is read from the source tree.
const std::string kFeed = QB_SOURCE_DIR "/src/app/resources/news_feed.json";

TEST(DataCommandsTest, JsonPrintsTheDataTree)
{
    // The file name "-" reads the second argument of RunTool as standard input. The three bytes
    // before the brace do not reach the output, and the array becomes an element named after its
    // member, with the number as a value child and the one-string object as an attribute.
    TToolRun run = RunTool({"json", "-"}, "\xEF\xBB\xBF{\"a\": [1, {\"b\": \"x\"}]}");
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "<object><a><value>1</value><object b=\"x\"/></a></object>\n");

    // With no file name the input is standard input as well. Nested lines are indented by two
    // spaces and end in CRLF, while the last line ends in a plain LF.
    run = RunTool({"json", "--formatted"}, "{\"a\": {\"b\": \"\xC3\xA9\"}}");
    EXPECT_EQ(run.Out, "<object>\r\n  <a b=\"\xC3\xA9\"/>\r\n</object>\n");
}

TEST(DataCommandsTest, XmlPrintsTheDataTree)
{
    // The declaration is kept, and the LF after it comes out as CRLF.
    TToolRun run = RunTool({"xml"}, "<?xml version=\"1.0\"?>\n<r a=\"1\"><b>caf\xC3\xA9</b></r>");
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "<?xml version=\"1.0\"?>\r\n<r a=\"1\"><b>caf\xC3\xA9</b></r>\n");
}

TEST(DataCommandsTest, PathPrintsEachSelectedNode)
{
    // Each match goes on its own line in document order; "object" is the element made for each
    // array item.
    TToolRun run = RunTool({"path", kFeed, "articles/object/source"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out,
        "<source id=\"harbor-gazette\" name=\"Harbor Gazette\"/>\n"
        "<source id=\"valley-courier\" name=\"Valley Courier\"/>\n"
        "<source id=\"city-ledger\" name=\"City Ledger\"/>\n"
        "<source id=\"coastal-weekly\" name=\"Coastal Weekly\"/>\n");

    // Leading blanks before the root are skipped, and the step is matched against the root's
    // children, so only the second i passes the attribute test.
    run = RunTool({"path", "-", "i[@n>1]"}, "  <r><i n=\"1\"/><i n=\"2\"/></r>");
    EXPECT_EQ(run.Out, "<i n=\"2\"/>\n");
    // A path with no match prints nothing and still exits with 0.
    run = RunTool({"path", "-", "nothing"}, "[1]");
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, "");
}

TEST(DataCommandsTest, FailuresGiveTheMessageAndExitOne)
{
    struct TCase {
        std::vector<std::string> Args;
        std::string Input;
        std::string Message;
    };
    // Messages are prefixes of standard error, so the xml case without a trailing newline allows
    // more text after it.
    const TCase cases[] = {
        {{"json"}, "{\"a\": 1,}", "Name/Value expected after comma\n"},
        {{"json"}, "   ", "JSON is empty\n"},
        {{"json"}, "[01]", "Incorrect number\n"},
        {{"xml"}, "<r><a></r>", "Tag order error: /a expected, /r found"},
        {{"path", "-", "a"}, "{\"a\" 1}", "Name expected\n"},
        {{"json", "/nonexistent/feed.json"}, "", "cannot open '/nonexistent/feed.json'\n"},
    };
    for (const TCase& c : cases) {
        TToolRun run = RunTool(std::vector<std::string>(c.Args.begin(), c.Args.end()), c.Input);
        EXPECT_EQ(run.Code, 1) << c.Input;
        // Searching backwards from position 0 can only match at 0, so this checks that Err starts
        // with Message.
        EXPECT_EQ(run.Err.rfind(c.Message, 0), 0u) << run.Err;
    }
}

TEST(DataCommandsTest, BadArgumentsAreUsageErrors)
{
    // Bad options, extra operands and a missing path expression all exit with 2, which is kept
    // apart from the input failures that exit with 1.
    EXPECT_EQ(RunTool({"json", "--pretty"}).Code, 2);
    EXPECT_EQ(RunTool({"xml", "a", "b"}).Code, 2);
    EXPECT_EQ(RunTool({"path", kFeed}).Code, 2);
}

} // namespace
