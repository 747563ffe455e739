// quillboard select, end to end with real fonts: a drag, a double click and
// a paragraph, as text and as HTML.

#include <gtest/gtest.h>

#include "tool_run.h"

using namespace qb::app;

namespace {

// Lines 50px high; the second paragraph starts at y 50.
const std::string kPage = "<body style='margin:0;font-size:20px;line-height:50px'>"
                          "<p style='margin:0'>first <b>bold</b> line</p>"
                          "<p style='margin:0'>second, para</p></body>";

TToolRun Select(std::vector<std::string> Args)
{
    Args.insert(Args.begin(), {"select", "-"});
    return RunTool(Args, kPage);
}

TEST(SelectCommand, PrintsTheSelectedTextAndHtml)
{
    TToolRun all = Select({"--from", "0,25", "--to", "600,75"});
    EXPECT_EQ(all.Code, 0) << all.Err;
    EXPECT_EQ(all.Out, "first bold line\nsecond, para\n");

    TToolRun html = Select({"--from", "0,25", "--to", "600,75", "--html", "--width", "700"});
    EXPECT_EQ(html.Code, 0) << html.Err;
    EXPECT_EQ(html.Out, "<p style=\"margin:0\">first <b>bold</b> line</p><p style=\"margin:0\">second, para</p>\n");

    TToolRun word = Select({"--word", "2,75"});
    EXPECT_EQ(word.Out, "second\n");
    TToolRun para = Select({"--paragraph", "2,25"});
    EXPECT_EQ(para.Out, "first bold line\n");
    // A press and release at one place selects nothing.
    TToolRun none = Select({"--from", "30,25", "--to", "30,25"});
    EXPECT_EQ(none.Code, 0) << none.Err;
    EXPECT_EQ(none.Out, "");
}

TEST(SelectCommand, RefusesBadArguments)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--from", "1,2"}, {"--word", "1"}, {"--word", "1,2", "--paragraph", "1,2"}, {}, {"--from", "x,2", "--to", "1,1"}}) {
        TToolRun run = Select(args);
        EXPECT_NE(run.Code, 0) << args.size();
        EXPECT_EQ(run.Out, "");
    }
}

} // namespace
