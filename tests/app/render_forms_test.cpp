// quillboard render shows forms as headless output paints them: the
// canvas's check box and radio faces, text fields as their value in a grey
// frame, required empty fields tinted, read back from the PNG.

#include <QImage>
#include <gtest/gtest.h>

#include "temp_dir.h"
#include "tool_run.h"

using namespace qb::app;

namespace {

bool Dark(QRgb c) { return qGray(c) < 110; }
bool White(QRgb c) { return qRed(c) > 250 && qGreen(c) > 250 && qBlue(c) > 250; }

// Whether any pixel of the rectangle satisfies Test.
template<typename F>
bool AnyIn(const QImage& Image, QRect R, F Test)
{
    for (int y = R.top(); y <= R.bottom(); ++y)
        for (int x = R.left(); x <= R.right(); ++x)
            if (Test(Image.pixel(x, y)))
                return true;
    return false;
}

TEST(RenderForms, PaintsFacesValuesAndValidity)
{
    TempDir dir;
    std::string out = dir.Path() + "/form.png";
    TToolRun run = RunTool({"render", "-", "-o", out, "--width", "200", "--height", "120"},
        "<body style='margin:0;font-size:12px'>"
        "<input type=checkbox checked style='position:absolute;left:0;top:0'>"
        "<input type=checkbox style='position:absolute;left:30px;top:0'>"
        "<input type=radio checked style='position:absolute;left:60px;top:0'>"
        "<input value=WWWW style='position:absolute;left:0;top:30px'>"
        "<input required style='position:absolute;left:0;top:60px'>"
        "<input type=password value=abc style='position:absolute;left:0;top:90px'>"
        "</body>");
    ASSERT_EQ(run.Code, 0) << run.Err;
    QImage image = QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull());
    // The checked box has its tick inside its frame; the unchecked one none.
    EXPECT_TRUE(AnyIn(image, QRect(6, 4, 6, 5), Dark));
    EXPECT_FALSE(AnyIn(image, QRect(36, 4, 6, 5), Dark));
    EXPECT_TRUE(AnyIn(image, QRect(31, 2, 12, 1), [](QRgb c) { return !White(c); })) << "the empty box's frame";
    // The checked radio button's dot.
    EXPECT_TRUE(Dark(image.pixel(66, 6)));
    // The text field: a grey frame, the value inside it.
    EXPECT_TRUE(AnyIn(image, QRect(0, 36, 2, 1), [](QRgb c) { return !White(c) && !Dark(c); }));
    EXPECT_TRUE(AnyIn(image, QRect(2, 31, 60, 12), Dark));
    // The required empty field is tinted.
    QRgb tint = image.pixel(80, 66);
    EXPECT_GT(qRed(tint), 240);
    EXPECT_LT(qGreen(tint), 235);
    // The password shows bullets: dark pixels in the field.
    EXPECT_TRUE(AnyIn(image, QRect(2, 91, 40, 12), Dark));
}

} // namespace
