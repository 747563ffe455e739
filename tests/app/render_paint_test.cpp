// Painting through the Qt backend, read back from the pixels quillboard
// render writes: every border style with its shades and corners.

#include <QImage>
#include <gtest/gtest.h>

#include "temp_dir.h"
#include "tool_run.h"

using namespace qb::app;

namespace {

class RenderPaint : public testing::Test {
protected:
    // The page at the top left of a white picture, 100 x 100.
    QImage Render(const std::string& body)
    {
        TToolRun run = RunTool({"render", "-", "-o", FOut, "--width", "100", "--height", "100"},
            "<body style='margin:0'>" + body + "</body>");
        EXPECT_EQ(run.Code, 0) << run.Err;
        return QImage(QString::fromStdString(FOut)).convertToFormat(QImage::Format_ARGB32);
    }

    TempDir FDir;
    std::string FOut = FDir.Path() + "/page.png";
};

constexpr QRgb kWhite = 0xFFFFFFFF;

std::string Hex(QRgb c)
{
    char s[16];
    std::snprintf(s, sizeof s, "#%08X", c);
    return s;
}

bool Near(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A 20 x 20 content box with a 12 px border of the style in #906030: the
// colour of each side 3 px inside its outer edge (the outer band of two-band
// styles), and of the top 9 px inside (the inner band).
struct TBorderPixels {
    const char* Style;
    QRgb Top, Right, Bottom, Left;
    QRgb TopInner;
};

constexpr QRgb c = 0xFF906030, dark = 0xFF604020;

class BorderStylePixels : public RenderPaint, public testing::WithParamInterface<TBorderPixels> {};

TEST_P(BorderStylePixels, ShadesEachSide)
{
    const TBorderPixels& k = GetParam();
    QImage image = Render(std::string("<div style='width:20px;height:20px;border:12px ") + k.Style + " #906030'>");
    // 44 x 44.
    struct {
        QPoint At;
        QRgb Want;
        const char* Where;
    } checks[] = {{{22, 3}, k.Top, "top"}, {{40, 22}, k.Right, "right"}, {{22, 40}, k.Bottom, "bottom"},
        {{3, 22}, k.Left, "left"}, {{22, 9}, k.TopInner, "top inner"}, {{22, 22}, kWhite, "inside"},
        {{22, 45}, kWhite, "below"}};
    for (const auto& ch : checks) {
        QRgb got = image.pixel(ch.At);
        EXPECT_TRUE(Near(got, ch.Want)) << k.Style << " " << ch.Where << ": " << Hex(got) << " for " << Hex(ch.Want);
    }
    if (std::string(k.Style) == "double") {
        EXPECT_EQ(image.pixel(22, 6), kWhite) << "the gap between the bands";
    }
}

const TBorderPixels kBorderCases[] = {
    {"solid", c, c, c, c, c},
    {"inset", dark, c, c, dark, dark},
    {"outset", c, dark, dark, c, c},
    {"groove", dark, c, c, dark, c}, // the outer half as inset, the inner as outset
    {"ridge", c, dark, dark, c, dark},
    {"double", c, c, c, c, c},
    {"none", kWhite, kWhite, kWhite, kWhite, kWhite},
    {"hidden", kWhite, kWhite, kWhite, kWhite, kWhite},
};

INSTANTIATE_TEST_SUITE_P(RenderPaint, BorderStylePixels, testing::ValuesIn(kBorderCases),
    [](const testing::TestParamInfo<TBorderPixels>& info) { return std::string(info.param.Style); });

// Dashes and dots leave gaps along the side; a solid side leaves none.
TEST_F(RenderPaint, DashesAndDotsBreakTheSide)
{
    for (const char* style : {"dashed", "dotted", "solid"}) {
        QImage image = Render(std::string("<div style='width:80px;height:0;border-top:4px ") + style + " #0000ff'>");
        int blue = 0;
        for (int x = 0; x < 80; ++x)
            blue += Near(image.pixel(x, 2), 0xFF0000FF, 60);
        if (std::string(style) == "solid")
            EXPECT_EQ(blue, 80) << style;
        else
            EXPECT_TRUE(blue > 20 && blue < 70) << style << ": " << blue << " of 80 blue";
        EXPECT_TRUE(Near(image.pixel(1, 2), 0xFF0000FF, 60)) << style << " starts with a mark";
    }
}

// Sides of different colours meet on the corner's diagonal.
TEST_F(RenderPaint, DifferentSidesMeetOnTheDiagonal)
{
    QImage image = Render("<div style='width:20px;height:20px;border:10px solid #0000ff;border-top-color:#ff0000'>");
    EXPECT_TRUE(Near(image.pixel(7, 2), 0xFFFF0000)) << Hex(image.pixel(7, 2)); // above the diagonal: top
    EXPECT_TRUE(Near(image.pixel(2, 7), 0xFF0000FF)) << Hex(image.pixel(2, 7)); // below it: left
    EXPECT_TRUE(Near(image.pixel(32, 2), 0xFFFF0000)) << Hex(image.pixel(32, 2));
    EXPECT_TRUE(Near(image.pixel(37, 7), 0xFF0000FF)) << Hex(image.pixel(37, 7));
}

} // namespace

namespace {

// Two overlapping children in a parent at half opacity composite as one
// picture: where they overlap, the top child covers the one below, so the
// overlap is no darker than the rest of the top child.
TEST_F(RenderPaint, OpacityGroupOverlapIsNotDarker)
{
    QImage image = Render("<div style='opacity:0.5'>"
                          "<div style='position:absolute;left:0;top:0;width:40px;height:40px;background:#0000ff'></div>"
                          "<div style='position:absolute;left:20px;top:20px;width:40px;height:40px;"
                          "background:#0000ff'></div></div>");
    QRgb alone = image.pixel(10, 10), overlap = image.pixel(30, 30), top = image.pixel(50, 50);
    EXPECT_TRUE(Near(alone, 0xFF7F7FFF, 3)) << Hex(alone);
    EXPECT_TRUE(Near(overlap, alone, 2)) << Hex(overlap) << " against " << Hex(alone);
    EXPECT_TRUE(Near(top, alone, 2)) << Hex(top);
    EXPECT_EQ(image.pixel(70, 70), kWhite);
}

// A bar turned a quarter about its centre stands upright.
TEST_F(RenderPaint, RotatedBoxStandsUpright)
{
    QImage image = Render("<div style='margin-top:40px;width:80px;height:10px;background:#ff0000;"
                          "transform:rotate(90deg)'></div>");
    // Laid out at 0..80 x 40..50; turned about (40, 45): 35..45 x 5..85.
    EXPECT_TRUE(Near(image.pixel(40, 10), 0xFFFF0000)) << Hex(image.pixel(40, 10));
    EXPECT_TRUE(Near(image.pixel(40, 80), 0xFFFF0000)) << Hex(image.pixel(40, 80));
    EXPECT_EQ(image.pixel(10, 45), kWhite);
    EXPECT_EQ(image.pixel(70, 45), kWhite);
}

} // namespace

namespace {

// A rounded border: nothing outside the corner's arc, each side's colour up
// to the corner's diagonal, the band following the inner curve; a groove
// keeps its shades round the corner.
TEST_F(RenderPaint, RoundedBorderFollowsTheArcs)
{
    QImage image = Render("<div style='width:60px;height:60px;border:10px solid #0000ff;border-top-color:#ff0000;"
                          "border-radius:20px'></div><div style='width:60px;height:0;border:8px groove #906030;"
                          "border-radius:8px'></div>");
    EXPECT_EQ(image.pixel(1, 1), kWhite);
    EXPECT_TRUE(Near(image.pixel(40, 4), 0xFFFF0000)) << Hex(image.pixel(40, 4));
    EXPECT_TRUE(Near(image.pixel(4, 40), 0xFF0000FF)) << Hex(image.pixel(4, 40));
    EXPECT_TRUE(Near(image.pixel(13, 10), 0xFFFF0000)) << Hex(image.pixel(13, 10)); // inside the inner corner
    EXPECT_TRUE(Near(image.pixel(10, 13), 0xFF0000FF)) << Hex(image.pixel(10, 13));
    EXPECT_EQ(image.pixel(22, 22), kWhite);
    // The groove, 80 x 16 from y 80: the outer half shaded on top, lit below.
    EXPECT_TRUE(Near(image.pixel(40, 82), 0xFF604020)) << Hex(image.pixel(40, 82));
    EXPECT_TRUE(Near(image.pixel(40, 94), 0xFF906030)) << Hex(image.pixel(40, 94));
    EXPECT_EQ(image.pixel(80, 80), kWhite);
}

} // namespace
