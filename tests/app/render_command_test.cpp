// quillboard render, end to end: the PNG it writes has the page's boxes
// where layout put them, the page's background, and the content's height.

#include <filesystem>
#include <sstream>

#include <QImage>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "temp_dir.h"
#include "tool_run.h"

using namespace qb::app;
using testing::HasSubstr;

namespace {

class RenderCommand : public testing::Test {
protected:

    // The page is read from standard input ("-") and written as a PNG to FOut, with any extra
    // options appended; the image is returned even if the run failed.
    QImage Render(const std::string& html, std::vector<std::string> options = {})
    {
        std::vector<std::string> args = {"render", "-", "-o", FOut};
        args.insert(args.end(), options.begin(), options.end());
        TToolRun run = RunTool(args, html);
        EXPECT_EQ(run.Code, 0) << run.Err;
        return QImage(QString::fromStdString(FOut));
    }

    TempDir FDir;
    // FOut is initialised from FDir, which is declared first.
    std::string FOut = FDir.Path() + "/page.png";
};

constexpr QRgb kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// One box in its layout place as quillboard boxes prints it.
TEST_F(RenderCommand, PaintsBoxesWhereLayoutPutsThem)
{
    const std::string page = "<body style='margin:0'><div style='height:10px'></div>"
                             "<div style='margin-left:20px;width:40px;height:30px;background:#f00;"
                             "border-bottom:4px solid #00f'></div></body>";
    // boxes prints each element's path, a tab, then x, y, width and height, using the same page
    // and size as the render below.
    TToolRun boxes = RunTool({"boxes", "-", "--width", "120", "--height", "80"}, page);
    ASSERT_EQ(boxes.Code, 0) << boxes.Err;
    // div[2] starts below the 10px first div and 20px in, and is 30px tall plus a 4px bottom
    // border, giving 34.
    EXPECT_THAT(boxes.Out, HasSubstr("body[1]/div[2]\t20.00 10.00 40.00 34.00"));

    QImage image = Render(page, {"--width", "120", "--height", "80"});
    ASSERT_EQ(image.width(), 120);
    ASSERT_EQ(image.height(), 80);
    EXPECT_EQ(image.pixel(20, 10), kRed);
    // The last red pixel sits at 20 + 40 - 1 and 10 + 30 - 1.
    EXPECT_EQ(image.pixel(59, 39), kRed);
    // The border fills rows 40 to 43, so row 44 below it must be white.
    EXPECT_EQ(image.pixel(40, 41), kBlue); // the bottom border
    EXPECT_EQ(image.pixel(19, 10), kWhite);
    EXPECT_EQ(image.pixel(60, 20), kWhite);
    EXPECT_EQ(image.pixel(40, 9), kWhite);
    EXPECT_EQ(image.pixel(40, 44), kWhite);
}

TEST_F(RenderCommand, PageBackgroundAndContentHeight)
{
    QImage image = Render("<body style='margin:0;background:#00f'><div style='height:300px'></div></body>",
        {"--width", "50", "--height", "100"});
    ASSERT_EQ(image.width(), 50);
    // The picture grows to the content's 300px although --height asked for 100; the width stays at
    // 50.
    EXPECT_EQ(image.height(), 300);
    EXPECT_EQ(image.pixel(0, 0), kBlue);
    EXPECT_EQ(image.pixel(49, 299), kBlue);
}

TEST_F(RenderCommand, PositiveZIndexPaintsOverLaterContent)
{
    QImage image = Render("<body style='margin:0'><div style='position:relative;z-index:1;top:10px;"
                          "height:20px;background:#f00'></div><div style='height:20px;background:#00f'></div>",
        {"--width", "40", "--height", "40"});
    // top:10px moves the red box to rows 10 to 29, over the blue box's rows 20 to 39; z-index 1
    // paints it on top, so row 25 is red and row 35 is blue.
    EXPECT_EQ(image.pixel(5, 25), kRed);  // over the blue box
    EXPECT_EQ(image.pixel(5, 35), kBlue);
}

// The count includes the rectangle's right and bottom edges and treats grey levels under 128 as
// dark.
int DarkPixels(const QImage& image, const QRect& r)
{
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

int NavyPixels(const QImage& image, const QRect& r)
{
    int navy = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            QRgb p = image.pixel(x, y);
            // A navy pixel has a blue level above 64, with red and green each under half of it.
            navy += qBlue(p) > 64 && qRed(p) < qBlue(p) / 2 && qGreen(p) < qBlue(p) / 2;
        }
    return navy;
}

// The demo page: each heading's box holds dark text, each author's name is
// written in navy, each rule's box is painted, and the margin above the
// first heading is blank.
TEST_F(RenderCommand, DemoPageShowsHeadingsAndRules)
{
    // generate prints the demo page, and its box list tells where in the rendered picture each
    // heading, name and rule lies.
    TToolRun generate = RunTool({"generate"});
    ASSERT_EQ(generate.Code, 0) << generate.Err;
    TToolRun boxes = RunTool({"boxes", "-", "--width", "505"}, generate.Out);
    ASSERT_EQ(boxes.Code, 0) << boxes.Err;
    QImage image = Render(generate.Out, {"--width", "505"});
    ASSERT_EQ(image.width(), 505);
    std::istringstream lines(boxes.Out);
    std::string line;
    int headings = 0, authors = 0, rules = 0;
    while (std::getline(lines, line)) {
        std::string path = line.substr(0, line.find('\t'));
        // The four numbers follow the tab after the path, and are cut to ints for the rectangle.
        std::istringstream numbers(line.substr(path.size() + 1));
        double x, y, w, h;
        numbers >> x >> y >> w >> h;
        QRect box{int(x), int(y), int(w), int(h)};
        if (path.find("/h4[") != std::string::npos) {
            ++headings;
            EXPECT_GT(DarkPixels(image, box), 100) << path;
        } else if (path.find("/span[") != std::string::npos) {
            ++authors;
            EXPECT_GT(NavyPixels(image, box), 20) << path;
        } else if (path.find("/hr[") != std::string::npos) {
            ++rules;
            // A rule counts as painted when its box's centre pixel is not white.
            EXPECT_NE(image.pixel(box.center()), kWhite) << path;
        }
    }
    EXPECT_EQ(headings, 4);
    EXPECT_EQ(authors, 4);
    EXPECT_EQ(rules, 4);
    // Nothing dark in the top 20 rows means the margin above the first heading is blank.
    EXPECT_EQ(DarkPixels(image, QRect(0, 0, 505, 20)), 0);
}

// The Qt backend draws text in the font's colour: the page's colour must
// reach it.
TEST_F(RenderCommand, TextInItsColour)
{
    QImage image = Render("<body style='margin:0'><p style='margin:0;font:40px/40px sans-serif;color:#f00'>MM</p>",
        {"--width", "100", "--height", "40"});
    int red = 0, dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
            QRgb p = image.pixel(x, y);
            // Text drawn in default black would count as dark, so the check needs many red pixels
            // and no dark ones.
            red += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
            dark += qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
        }
    EXPECT_GT(red, 100);
    EXPECT_EQ(dark, 0);
}

TEST_F(RenderCommand, UsageErrors)
{
    // The cases are: no -o, no input, a zero width, and an unknown option; each must give exit 2
    // and create no PNG.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"render", "-"}, {"render", "-o", FOut}, {"render", "-", "-o", FOut, "--width", "0"},
             {"render", "-", "-o", FOut, "--bogus"}}) {
        TToolRun run = RunTool(args, "<p>x");
        EXPECT_EQ(run.Code, 2) << args.back();
        EXPECT_FALSE(std::filesystem::exists(FOut));
    }
}

} // namespace
