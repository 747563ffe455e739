// quillboard style --time and render --time: the page as its animations and
// transitions show it that long after load, on a virtual clock.

#include <QImage>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "temp_dir.h"
#include "tool_run.h"

using namespace qb::app;
using testing::HasSubstr;

namespace {

const std::string kGrow = "<style>@keyframes grow { from { width: 0 } to { width: 100px } }"
                          "body { margin: 0 } #d { animation: grow 1s linear; height: 20px; background: #f00 }"
                          "</style><div id=d></div>";

std::string WidthAt(const std::string& Html, const std::string& Time)
{
    std::vector<std::string> args = {"style", "-", "--props", "width"};
    if (!Time.empty())
        args.insert(args.end(), {"--time", Time});
    TToolRun run = RunTool(args, Html);
    EXPECT_EQ(run.Code, 0) << run.Err;
    size_t at = run.Out.find("div[1]\t");
    return at == std::string::npos ? run.Out : run.Out.substr(at, run.Out.find('\n', at) - at);
}

TEST(StyleTime, KeyFramesAndTransitionsAtAMoment)
{
    // The move to the last key frame starts on the third 10 ms tick.
    // Without --time nothing runs: the output stays that of the plain styles.
    EXPECT_EQ(WidthAt(kGrow, ""), "div[1]\twidth: auto;");
    EXPECT_EQ(WidthAt(kGrow, "0"), "div[1]\twidth: 0px;");
    EXPECT_EQ(WidthAt(kGrow, "500"), "div[1]\twidth: 47px;");
    EXPECT_EQ(WidthAt(kGrow, "2000"), "div[1]\twidth: 100px;");
    // A transition starts only on a change: at load nothing moves.
    EXPECT_EQ(WidthAt("<div style='width:30px;transition:width 1s'></div>", "500"), "div[1]\twidth: 30px;");
}

TEST(StyleTime, BadTimesAreUsageErrors)
{
    for (std::vector<std::string> args : {std::vector<std::string>{"style", "-", "--time"},
             {"style", "-", "--time", "-5"}, {"style", "-", "--time", "1e3"}, {"style", "-", "--time", "60001"},
             {"style", "-", "--time", "1", "--time", "2"}, {"render", "-", "--pdf", "x.pdf", "--time", "10"}}) {
        TToolRun run = RunTool(args, "<p>x</p>");
        EXPECT_EQ(run.Code, 2) << args.back() << ": " << run.Out;
        EXPECT_THAT(run.Err, HasSubstr("time")) << args.back();
    }
}

TEST(RenderTime, PaintsThePageAtThatMoment)
{
    TempDir dir;
    std::string out = dir.Path() + "/page.png";
    auto redWidth = [&](const std::string& Time) {
        TToolRun run = RunTool({"render", "-", "-o", out, "--width", "200", "--height", "40", "--time", Time}, kGrow);
        EXPECT_EQ(run.Code, 0) << run.Err;
        QImage image(QString::fromStdString(out));
        int32_t red = 0;
        for (int x = 0; x < image.width(); ++x)
            red += image.pixel(x, 10) == 0xFFFF0000 ? 1 : 0;
        return red;
    };
    EXPECT_EQ(redWidth("0"), 0);
    EXPECT_EQ(redWidth("500"), 47);
    EXPECT_EQ(redWidth("900"), 87);
}

} // namespace
