// Backgrounds and rounded corners in pixels, through quillboard render and
// the Qt backend: a gradient's colours at its ends, corners left unpainted,
// a data: picture repeated across its box, a rounded clip.

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include "temp_dir.h"
#include "tool_run.h"

using namespace qb::app;

namespace {

// Fully opaque ARGB values, in the form QImage::pixel returns them.
constexpr QRgb kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

class RenderBackgrounds : public testing::Test {
protected:
    // The body is wrapped in a margin-free body so boxes start at (0, 0), rendered from standard
    // input at the given size, and the PNG is loaded back; a failed run is reported, but the image
    // is returned all the same.
    QImage Render(const std::string& body, int Width = 100, int Height = 50)
    {
        TToolRun run = RunTool({"render", "-", "-o", FOut, "--width", std::to_string(Width), "--height",
                                   std::to_string(Height)},
            "<body style='margin:0'>" + body + "</body>");
        EXPECT_EQ(run.Code, 0) << run.Err;
        return QImage(QString::fromStdString(FOut));
    }

    TempDir FDir;
    // FOut is built from FDir, so FDir must be declared first, since members are initialised in
    // declaration order.
    std::string FOut = FDir.Path() + "/page.png";
};

// Within a few steps of a colour (the ends of a gradient are half a pixel in).
bool Near(QRgb A, QRgb B)
{
    // Alpha is ignored, and each colour channel may differ by up to 16.
    return std::abs(qRed(A) - qRed(B)) <= 16 && std::abs(qGreen(A) - qGreen(B)) <= 16 && std::abs(qBlue(A) - qBlue(B)) <= 16;
}

TEST_F(RenderBackgrounds, LinearGradientRunsFromItsFirstToItsLastColour)
{
    QImage image = Render("<div style='width:100px;height:20px;background:linear-gradient(90deg, #f00, #00f)'></div>"
                          "<div style='width:100px;height:20px;background:linear-gradient(#f00, #00f 50%)'></div>");
    EXPECT_TRUE(Near(image.pixel(0, 10), kRed)) << std::hex << image.pixel(0, 10);
    EXPECT_TRUE(Near(image.pixel(99, 10), kBlue)) << std::hex << image.pixel(99, 10);
    QRgb middle = image.pixel(50, 10);
    // At 90deg the gradient runs left to right, so the middle column mixes red and blue.
    EXPECT_TRUE(qRed(middle) > 100 && qBlue(middle) > 100) << std::hex << middle;
    // Downwards, blue from half way.
    EXPECT_TRUE(Near(image.pixel(50, 20), kRed)) << std::hex << image.pixel(50, 20);
    // The second box spans rows 20 to 39 with its blue stop at 50%, that is row 30, so row 35 must
    // be exactly blue.
    EXPECT_EQ(image.pixel(50, 35), kBlue);
}

TEST_F(RenderBackgrounds, RoundedCornersLeaveTheCornerPixelsUnpainted)
{
    // border-radius runs top-left, top-right, bottom-right, bottom-left, so only the top-left
    // (10px) and bottom-right (20px) corners are rounded.
    QImage image = Render("<div style='width:40px;height:40px;background:#f00;border-radius:10px 0 20px 0'></div>");
    EXPECT_EQ(image.pixel(0, 0), kWhite);
    EXPECT_EQ(image.pixel(39, 39), kWhite);
    // The bottom-right arc is centred at (20, 20) with radius 20, and (30, 30) is about 14 from
    // that centre.
    EXPECT_EQ(image.pixel(30, 30), kRed) << "inside the bottom-right arc";
    EXPECT_EQ(image.pixel(39, 0), kRed) << "a square corner";
    EXPECT_EQ(image.pixel(0, 39), kRed);
    EXPECT_EQ(image.pixel(20, 20), kRed);
}

TEST_F(RenderBackgrounds, DataPictureRepeatsAcrossItsBox)
{
    // Four pixels wide: two red columns, two blue ones.
    QImage tile(4, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            tile.setPixel(x, y, x < 2 ? kRed : kBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(tile.save(&buffer, "PNG"));
    std::string url = "data:image/png;base64," + png.toBase64().toStdString();
    // The 21px box holds five whole 4px tiles and one more column; repeat-x keeps them to a single
    // 2px-high row.
    QImage image = Render("<div style='width:21px;height:6px;background:url(" + url + ") repeat-x'></div>");
    for (int x = 0; x < 21; ++x)
        EXPECT_EQ(image.pixel(x, 1), x % 4 < 2 ? kRed : kBlue) << "x " << x;
    EXPECT_EQ(image.pixel(5, 3), kWhite) << "below the one row of tiles";
    // Column 21 is the first one outside the box.
    EXPECT_EQ(image.pixel(21, 1), kWhite);
}

TEST_F(RenderBackgrounds, RoundedOverflowClipsTheContent)
{
    QImage image = Render("<div style='overflow:hidden;border-radius:20px;width:40px;height:40px'>"
                          "<div style='height:40px;background:#00f'></div></div>");
    // (1, 1) and (38, 38) lie outside the 20px corner arcs, so the child's blue is clipped there,
    // while (20, 1) on the straight top edge is not clipped.
    EXPECT_EQ(image.pixel(1, 1), kWhite);
    EXPECT_EQ(image.pixel(38, 38), kWhite);
    EXPECT_EQ(image.pixel(20, 20), kBlue);
    EXPECT_EQ(image.pixel(20, 1), kBlue);
}

} // namespace
