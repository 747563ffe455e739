// The svgpath subcommand: path data written back with its bounds, errors
// after what was read, and usage.

#include <gtest/gtest.h>

#include "tool_run.h"

using namespace qb::app;

namespace {

TEST(SvgPathCommandTest, WritesThePathAndItsBounds)
{
    // Relative and shorthand commands come back absolute: h20 from 10 10 ends at 30 10, v5 at 30
    // 15, and the arc's -5 5 at 25 20.
    TToolRun run = RunTool({"svgpath", "M10 10 h20 v5 a5 5 0 0 1 -5 5 z"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // The bounds are left, top, width and height: x runs from 10 to 30 and y from 10 to 20, giving
    // 10 10 20 10.
    EXPECT_EQ(run.Out, "M10 10 L30 10 L30 15 A5 5 0 0 1 25 20 Z\n10.00 10.00 20.00 10.00\n");
    EXPECT_EQ(run.Err, "");

    run = RunTool({"svgpath", ""});
    EXPECT_EQ(run.Code, 0);
    // Empty path data succeeds with an empty line and zero bounds.
    EXPECT_EQ(run.Out, "\n0.00 0.00 0.00 0.00\n");
}

TEST(SvgPathCommandTest, AnErrorPrintsWhatWasReadFirst)
{
    TToolRun run = RunTool({"svgpath", "M0 0 L4 3 X9"});
    EXPECT_EQ(run.Code, 1);
    // The commands before X are still printed, with bounds over 0 0 to 4 3.
    EXPECT_EQ(run.Out, "M0 0 L4 3 \n0.00 0.00 4.00 3.00\n");
    EXPECT_EQ(run.Err, "Unknown path command X\n");
}

TEST(SvgPathCommandTest, NeedsExactlyOneArgument)
{
    // Exit code 2 for no argument and for two.
    EXPECT_EQ(RunTool({"svgpath"}).Code, 2);
    EXPECT_EQ(RunTool({"svgpath", "M0 0", "L1 1"}).Code, 2);
}

} // namespace
