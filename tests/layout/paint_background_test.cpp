// Backgrounds on the recording canvas (fixed metrics): colours under rounded
// corners, data: pictures sized, positioned and repeated, gradients.

#include <gtest/gtest.h>

#include "layout_test_support.h"

#include "layout/image_element.h"

using namespace qb;
using namespace qb::test;

namespace {

// A 30 x 20 PNG, as far as its header goes.
#define PNG30x20 u"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAB4AAAAU"

// One paint case: the markup and the exact records expected for it.
struct TBackgroundCase {
    std::string Name;
    std::u16string Html;
    // One record per line, each ending in a newline; the whole text is compared at once.
    std::string Records;
};

std::ostream& operator<<(std::ostream& os, const TBackgroundCase& c) { return os << c.Name; }

class BackgroundRecords : public testing::TestWithParam<TBackgroundCase> {};

TEST_P(BackgroundRecords, DrawTheRecordsInOrder)
{
    // Compares the full record text, so a change of order or an extra record both fail the case.
    EXPECT_EQ(PaintedRecords(GetParam().Html), GetParam().Records);
}

// Worked numbers: repeat-x center puts a tile at x (70 - 30) / 2 = 20 and y (30 - 20) / 2 = 5,
// adding tiles both ways at -10 and 50. 50% 0 gives x 20. With content-box right bottom, the
// content box is 7 to 77 by 7 to 37, so the tile lands at 47, 17. Lengths count from the padding
// box: 2 + 3 and 2 + 4. A size of 50% auto gives 35 by 35 * 20 / 30 = 23.33. cover scales by
// max(70/30, 30/20) to 70 by 46.67, and contain scales by the min to 45 by 30.
const TBackgroundCase kCases[] = {
    {"RepeatedImageTilesTheBoxFromItsCorner", u"<div style='width:70px;height:30px;background:url(" PNG30x20 u")'></div>",
        "save\n"
        "clip 0 0 70 30\n"
        "image 0 0 30 20 30 20\n"
        "image 30 0 60 20 30 20\n"
        "image 60 0 90 20 30 20\n"
        "image 0 20 30 40 30 20\n"
        "image 30 20 60 40 30 20\n"
        "image 60 20 90 40 30 20\n"
        "restore\n"},
    {"RepeatXFromACentredTileBothWays",
        u"<div style='width:70px;height:30px;background:url(" PNG30x20 u") repeat-x center'></div>",
        "save\n"
        "clip 0 0 70 30\n"
        "image -10 5 20 25 30 20\n"
        "image 20 5 50 25 30 20\n"
        "image 50 5 80 25 30 20\n"
        "restore\n"},
    {"RepeatYAtAPercentage",
        u"<div style='width:70px;height:30px;background:url(" PNG30x20 u") repeat-y;background-position:50% 0'></div>",
        "save\n"
        "clip 0 0 70 30\n"
        "image 20 0 50 20 30 20\n"
        "image 20 20 50 40 30 20\n"
        "restore\n"},
    {"NoRepeatAtTheContentBoxCorner",
        u"<div style='width:70px;height:30px;padding:5px;border:2px solid transparent;background:url(" PNG30x20
        u") no-repeat right bottom;background-origin:content-box'></div>",
        "save\n"
        "clip 0 0 84 44\n"
        "image 47 17 77 37 30 20\n"
        "restore\n"},
    {"NoRepeatAtLengthsFromThePaddingBox",
        u"<div style='width:70px;height:30px;border:2px solid transparent;background:url(" PNG30x20
        u") no-repeat 3px 4px'></div>",
        "save\n"
        "clip 0 0 74 34\n"
        "image 5 6 35 26 30 20\n"
        "restore\n"},
    {"SizeAcrossKeepsTheProportions",
        u"<div style='width:70px;height:30px;background:url(" PNG30x20 u") no-repeat;background-size:50% auto'></div>",
        "save\n"
        "clip 0 0 70 30\n"
        "image 0 0 35 23.33 30 20\n"
        "restore\n"},
    {"CoverFillsTheBox",
        u"<div style='width:70px;height:30px;background:url(" PNG30x20 u") no-repeat;background-size:cover'></div>",
        "save\n"
        "clip 0 0 70 30\n"
        "image 0 0 70 46.67 30 20\n"
        "restore\n"},
    {"ContainFitsInTheBox",
        u"<div style='width:70px;height:30px;background:url(" PNG30x20 u") no-repeat;background-size:contain'></div>",
        "save\n"
        "clip 0 0 70 30\n"
        "image 0 0 45 30 30 20\n"
        "restore\n"},
    {"FixedIsPlacedInTheViewport",
        u"<div style='margin-top:10px;width:70px;height:30px;background:url(" PNG30x20 u") no-repeat fixed'></div>",
        "save\n"
        "clip 0 10 70 40\n"
        "image 0 0 30 20 30 20\n"
        "restore\n"},
    // 80,000 one-pixel tiles.
    {"TilesTooManyToDrawBecomeOneStretchedPicture",
        u"<div style='height:400px;background:url(" PNG30x20 u");background-size:1px 1px'></div>",
        "save\n"
        "clip 0 0 200 400\n"
        "image 0 0 200 400 30 20\n"
        "restore\n"},
    {"PictureNotLoadedPaintsOnlyTheColour", u"<div style='width:100px;height:50px;background:#00f url(x.png)'></div>",
        "fill rect 0 0 100 50 brush FF0000FF\n"},
    {"PageBackgroundPicturePlacedInThePage",
        u"<body style='background:url(" PNG30x20 u") no-repeat center'><div style='height:10px'></div>",
        "save\n"
        "clip 0 0 200 600\n"
        "image 85 290 115 310 30 20\n"
        "restore\n"},
    {"LinearGradientDownByDefault", u"<div style='width:100px;height:50px;background:linear-gradient(red, blue)'></div>",
        "save\n"
        "clip 0 0 100 50\n"
        "fill rect 0 0 100 50 gradient 50 0 50 50 180 @0 FFFF0000 @1 FF0000FF\n"
        "restore\n"},
    // Lime has no place between 20 % and 10px (10 %, moved up to 20 %).
    {"StopsNeverGoBackAndSpreadBetweenGivenOnes",
        u"<div style='width:100px;height:50px;background:linear-gradient(90deg, red 20%, lime, blue 10px, "
        u"yellow, white 60%)'></div>",
        "save\n"
        "clip 0 0 100 50\n"
        "fill rect 0 0 100 50 gradient 0 25 100 25 90 @.2 FFFF0000 @.2 FF00FF00 @.2 FF0000FF @.4 FFFFFF00 @.6 "
        "FFFFFFFF @1 FFFFFFFF\n"
        "restore\n"},
    // The middle line joins the top-left and bottom-right corners.
    {"CornerDirectionFollowsTheBoxShape",
        u"<div style='width:200px;height:100px;background:linear-gradient(to top right, red, blue)'></div>",
        "save\n"
        "clip 0 0 200 100\n"
        "fill rect 0 0 200 100 gradient 60 130 140 -30 26.57 @0 FFFF0000 @1 FF0000FF\n"
        "restore\n"},
    {"RadialReachesTheFarthestCorner",
        u"<div style='width:100px;height:50px;opacity:.5;background:radial-gradient(circle at 20% 50%, red, blue 50px)'>"
        u"</div>",
        "save\n"
        "clip 0 0 100 50\n"
        "fill rect 0 0 100 50 radial 20 25 20 25 83.82 @0 80FF0000 @.6 800000FF @1 800000FF\n"
        "restore\n"},
    {"SizedGradientRepeatsItsTiles",
        u"<div style='width:100px;height:20px;background:linear-gradient(90deg, red, blue) repeat-x;"
        u"background-size:40px 20px'></div>",
        "save\n"
        "clip 0 0 100 20\n"
        "fill rect 0 0 40 20 gradient 0 10 40 10 90 @0 FFFF0000 @1 FF0000FF\n"
        "fill rect 40 0 40 20 gradient 40 10 80 10 90 @0 FFFF0000 @1 FF0000FF\n"
        "fill rect 80 0 20 20 gradient 80 10 120 10 90 @0 FFFF0000 @1 FF0000FF\n"
        "restore\n"},
    {"ColourUnderCornersOfDifferentRadii",
        u"<div style='width:100px;height:50px;background:#00f;border-radius:10px 20px 0 5px'></div>",
        "fill path M10 0 L80 0 A20 20 0 0 1 100 20 L100 50 L5 50 A5 5 0 0 1 0 45 L0 10 A10 10 0 0 1 10 0 Z "
        "brush FF0000FF\n"},
    {"PictureClippedToTheRoundedBorderBox",
        u"<div style='width:30px;height:20px;border-radius:4px 4px 0 0;background:url(" PNG30x20 u")'></div>",
        "save\n"
        "clip path M4 0 L26 0 A4 4 0 0 1 30 4 L30 20 L0 20 L0 4 A4 4 0 0 1 4 0 Z\n"
        "image 0 0 30 20 30 20\n"
        "restore\n"},
};

// More numbers: the page picture is centred in 200 by 600 at 85, 290. Going to top right on 200 by
// 100 gives atan(100 / 200), 26.57 degrees. The radial centre (20, 25) lies the square root of 80
// squared plus 25 squared, 83.82, from corner (100, 50), so blue at 50px sits at .6, and opacity
// .5 sets alpha 80. A 40-pixel tile repeats at 0, 40 and 80; the last fill is cut to 20 wide while
// its gradient still spans 80 to 120.
INSTANTIATE_TEST_SUITE_P(Cases, BackgroundRecords, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<TBackgroundCase>& info) { return info.param.Name; });

// A fixed background stays where the viewport is as the page scrolls.
TEST(Backgrounds, FixedFollowsTheViewportScroll)
{
    // The callback scrolls the document 40 pixels before painting. The fixed picture follows to y
    // 40 while the box itself scrolls.
    std::string records = PaintedRecords(
        u"<div style='height:100px;background:url(" PNG30x20 u") no-repeat fixed'></div>", 200,
        [](THtDocument& Doc) { Doc.DocOffsetY = 40; });
    EXPECT_NE(records.find("image 0 40 30 60 30 20\n"), std::string::npos) << records;
}

// Pictures are decoded once per address and document; a broken one paints
// nothing and is not decoded again.
TEST(Backgrounds, DataPicturesAreDecodedOnce)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(u"");
    // Find decodes a data address for the document's canvas kind and returns null when it cannot.
    THtImage* png = doc->DataImages.Find(doc->CanvasKind(), PNG30x20);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 30);
    // The same address yields the same image object, so the decoded picture is kept for the
    // document.
    EXPECT_EQ(doc->DataImages.Find(doc->CanvasKind(), PNG30x20), png);
    // Broken data and an address without a comma both give null.
    EXPECT_FALSE(doc->DataImages.Find(doc->CanvasKind(), u"data:image/png;base64,AAAA"));
    EXPECT_FALSE(doc->DataImages.Find(doc->CanvasKind(), u"data:image/png;base64"));
}

} // namespace

namespace {

TEST(RoundedClips, OverflowClipsToTheRoundedPaddingBox)
{
    // A 50-pixel-tall red box, taller than both clipping boxes below.
    const char16_t* clipped = u"<div style='height:50px;background:red'></div>";
    // The padding box spans 2 to 52 by 2 to 32. The 10-pixel radius less the 2-pixel border gives
    // 8-pixel inner corners, and the rectangle clip comes before the rounded one.
    EXPECT_EQ(PaintedRecords(u"<div style='overflow:hidden;border-radius:10px;border:2px solid transparent;width:50px;"
                             u"height:30px'>" + std::u16string(clipped) + u"</div>"),
        "save\n"
        "clip 2 2 52 32\n"
        "clip path M10 2 L44 2 A8 8 0 0 1 52 10 L52 24 A8 8 0 0 1 44 32 L10 32 A8 8 0 0 1 2 24 L2 10 A8 8 0 0 1 10 2 "
        "Z\n"
        "fill rect 2 2 50 50 brush FFFF0000\n"
        "restore\n");
    // Clipping on one axis only keeps the rectangle.
    EXPECT_EQ(PaintedRecords(u"<div style='overflow-x:hidden;border-radius:10px;width:50px;height:30px'>"
                             + std::u16string(clipped) + u"</div>"),
        "save\n"
        "clip 0 -1000000 50 1000000\n"
        "fill rect 0 0 50 50 brush FFFF0000\n"
        "restore\n");
    // Content inside two rounded clips is clipped by both.
    std::string nested = PaintedRecords(u"<div style='overflow:hidden;border-radius:10px;width:50px;height:30px'>"
                                        u"<div style='overflow:hidden;border-radius:0 5px;height:20px'>"
        + std::u16string(clipped) + u"</div></div>");
    // Searched rather than compared, so the records before it may differ. Inside the inner
    // rectangle, the inner path (radii 0 and 5 on alternating corners) and the outer 10-pixel path
    // are both applied before the fill.
    EXPECT_NE(nested.find("clip 0 0 50 20\n"
                          "clip path M0 0 L45 0 A5 5 0 0 1 50 5 L50 20 L5 20 A5 5 0 0 1 0 15 L0 0 Z\n"
                          "clip path M10 0 L40 0 A10 10 0 0 1 50 10 L50 20 A10 10 0 0 1 40 30 L10 30 A10 10 0 0 1 "
                          "0 20 L0 10 A10 10 0 0 1 10 0 Z\n"
                          "fill rect 0 0 50 50 brush FFFF0000\n"),
        std::string::npos)
        << nested;
}

TEST(RoundedClips, PictureClippedToItsRoundedContentBox)
{
    // The callback gives the img its picture and lays out again, so the records show the sized
    // picture.
    std::string records = PaintedRecords(u"<img id=i style='border-radius:10px;padding:2px'>", 200, [](THtDocument& Doc) {
        static_cast<TImageElement*>(ById(Doc, u"i"))->SetDataSource(PNG30x20);
        Doc.Layout(200, 600);
    });
    // The content box spans 2 to 32 by 2 to 22, and the radius of 10 minus 2 of padding leaves 8.
    EXPECT_EQ(records,
        "save\n"
        "clip path M10 2 L24 2 A8 8 0 0 1 32 10 L32 14 A8 8 0 0 1 24 22 L10 22 A8 8 0 0 1 2 14 L2 10 A8 8 0 0 1 "
        "10 2 Z\n"
        "image 2 2 32 22 30 20\n"
        "restore\n");
}

// Points in the corners a radius cuts off hit what lies below.
TEST(RoundedClips, CutOffCornersAreNotHit)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(
        u"<div id=outer style='height:60px'><div id=r style='border-radius:20px;width:60px;height:40px'></div>"
        u"<div id=c style='overflow:hidden;border-radius:20px;width:60px;height:20px'>"
        u"<div id=in style='height:20px'></div></div></div>");
    // (1,1) lies outside the 20-pixel arc of r's top-left corner, so the parent gets it.
    EXPECT_EQ(doc->ElementAtPoint(TPointF{1, 1}), ById(*doc, u"outer"));
    // (8,8) is about 17 pixels from the arc centre (20,20), which is inside the radius.
    EXPECT_EQ(doc->ElementAtPoint(TPointF{8, 8}), ById(*doc, u"r"));
    EXPECT_EQ(doc->ElementAtPoint(TPointF{30, 1}), ById(*doc, u"r"));
    // The bottom-right corner is cut off the same way.
    EXPECT_EQ(doc->ElementAtPoint(TPointF{59, 39}), ById(*doc, u"outer"));
    // The clipped child: cut off in the clip's corner, not beside it.
    EXPECT_EQ(doc->ElementAtPoint(TPointF{1, 41}), ById(*doc, u"outer"));
    EXPECT_EQ(doc->ElementAtPoint(TPointF{30, 41}), ById(*doc, u"in"));
}

} // namespace
