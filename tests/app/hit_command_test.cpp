// quillboard hit, end to end with real fonts: the path of the topmost
// element at a point and the link it is in.

#include <gtest/gtest.h>

#include "tool_run.h"

using namespace qb::app;

namespace {

const std::string kPage = "<body style='margin:0'><div style='height:50px'></div>"
                          "<p style='margin:0;font-size:40px;line-height:50px'><a href='next.html'><b>there</b></a>"
                          " and on</p>"
                          "<div style='position:absolute;top:0;left:0;width:30px;height:30px'></div></body>";

std::string Hit(const std::string& X, const std::string& Y)
{
    TToolRun run = RunTool({"hit", "-", X, Y, "--width", "700", "--height", "100"}, kPage);
    EXPECT_EQ(run.Code, 0) << run.Err;
    return run.Out;
}

TEST(HitCommand, PrintsTheTopmostElementAndItsLink)
{
    EXPECT_EQ(Hit("10", "10"), "body[1]/div[2]\n"); // positioned over the first block
    EXPECT_EQ(Hit("40", "10"), "body[1]/div[1]\n");
    EXPECT_EQ(Hit("5", "75"), "body[1]/p[1]/a[1]/b[1]\nnext.html\n");
    EXPECT_EQ(Hit("650", "75"), "body[1]/p[1]\n"); // past the end of the line
    EXPECT_EQ(Hit("5", "-3"), "");                         // above the page
}

TEST(HitCommand, NeedsBothCoordinates)
{
    TToolRun run = RunTool({"hit", "-", "5"}, kPage);
    EXPECT_NE(run.Code, 0);
    EXPECT_NE(run.Err.find("missing arguments"), std::string::npos) << run.Err;
    run = RunTool({"hit", "-", "5", "x"}, kPage);
    EXPECT_NE(run.Code, 0);
}

} // namespace
