// Dragging the selection's touch handles (fixed metrics: 10px text, five
// pixels a character, lines 10px high): a press on a handle makes it the
// moving end, moves follow the finger, a release ends the drag and a tap
// elsewhere clears the selection; the dragged handle shows the magnifier.

#include <gtest/gtest.h>

#include "graphics/canvas_kind.h"
#include "graphics/fixed_metric_canvas.h"
#include "graphics/meta_canvas.h"
#include "layout/paint.h"
#include "layout/selection.h"
#include "layout_test_support.h"

using namespace qb;
using namespace qb::test;

namespace {

constexpr const char16_t* kPage = u"<style>p{margin:0}</style><p>hello world</p>";
constexpr TShiftState kTouch = ssLeft | ssTouch;

// Paints the page once, which places the handles, and returns the records.
std::string Paint(THtDocument& Doc)
{
    std::unique_ptr<THtCanvas> canvas = FixedMetricRecordingKind().CreateCanvas();
    auto& meta = static_cast<THtMetaCanvas&>(*canvas);
    meta.BeginScene(THtCanvasScene{});
    PaintDocument(Doc, meta, TRectF{0, 0, 200, 600});
    return ToUTF8(meta.Meta()->AsText());
}

// "ello" selected with the mouse on a touch page, handles painted at
// (5, 18) and (25, 18).
std::unique_ptr<THtDocument> TouchPageWithSelection()
{
    std::unique_ptr<THtDocument> doc = LayoutPage(kPage);
    doc->OnMouseDown(5, 5, true, ssLeft);
    doc->OnMouseMove(25, 5, ssLeft);
    doc->OnMouseDown(25, 5, false, 0);
    doc->TouchEnabled = true;
    Paint(*doc);
    return doc;
}

TEST(SelectionTouch, DraggedHandlesMoveTheirEnd)
{
    std::unique_ptr<THtDocument> doc = TouchPageWithSelection();
    TDocSelection& s = doc->Selection();
    ASSERT_EQ(ToUTF8(doc->GetSelectedText()), "ello");
    EXPECT_EQ(s.RightPoint.X, 25);
    // The right handle: the end follows the finger to the nearest caret.
    doc->OnMouseDown(25, 18, true, kTouch);
    EXPECT_EQ(s.TouchMarkerTracking, TDocSelection::tmRight);
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "ello");
    doc->OnMouseMove(51, 5, kTouch);
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "ello worl");
    doc->NeedRepaint = false;
    doc->OnMouseDown(51, 5, false, ssTouch);
    EXPECT_EQ(s.TouchMarkerTracking, TDocSelection::tmNone);
    EXPECT_TRUE(doc->NeedRepaint);
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "ello worl");
    Paint(*doc);
    EXPECT_EQ(s.RightPoint.X, 50);
    // The left handle of a selection that is not inverted: the ends swap so
    // that the start moves, and the other end stays where it was.
    doc->OnMouseDown(5, 18, true, kTouch);
    EXPECT_EQ(s.TouchMarkerTracking, TDocSelection::tmLeft);
    EXPECT_TRUE(s.Inverted());
    doc->OnMouseMove(1, 5, kTouch);
    doc->OnMouseDown(1, 5, false, ssTouch);
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "hello worl");
    Paint(*doc);
    // Grabbing the right handle of the inverted selection swaps it back.
    doc->OnMouseDown(50, 18, true, kTouch);
    EXPECT_EQ(s.TouchMarkerTracking, TDocSelection::tmRight);
    EXPECT_FALSE(s.Inverted());
    doc->OnMouseMove(55, 5, kTouch);
    doc->OnMouseDown(55, 5, false, ssTouch);
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "hello world");
}

TEST(SelectionTouch, ATouchOffTheHandlesScrollsOrClears)
{
    std::unique_ptr<THtDocument> doc = TouchPageWithSelection();
    TDocSelection& s = doc->Selection();
    // A touch move without a handle moves no end (the view scrolls).
    doc->OnMouseDown(150, 5, true, kTouch);
    doc->OnMouseMove(170, 5, kTouch);
    EXPECT_EQ(s.TouchMarkerTracking, TDocSelection::tmNone);
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "ello");
    // Released after the view scrolled more than 5 pixels: kept.
    doc->DocOffsetY = 6;
    doc->OnMouseDown(170, 5, false, ssTouch);
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "ello");
    doc->DocOffsetY = 0;
    // Released on a handle: kept; released elsewhere: cleared.
    doc->OnMouseDown(150, 5, true, kTouch);
    doc->OnMouseDown(25, 20, false, ssTouch);
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "ello");
    doc->OnMouseDown(150, 5, true, kTouch);
    doc->OnMouseDown(150, 5, false, ssTouch);
    EXPECT_TRUE(s.Empty());
    // Without TouchEnabled a release leaves the selection alone.
    doc->TouchEnabled = false;
    doc->OnMouseDown(5, 5, true, ssLeft);
    doc->OnMouseMove(25, 5, ssLeft);
    doc->OnMouseDown(150, 5, false, 0);
    EXPECT_EQ(ToUTF8(doc->GetSelectedText()), "ello");
}

// The records from the magnifier's shadow up to the next knob.
std::string MagnifierRecords(const std::string& Records)
{
    size_t from = Records.find("shadow");
    size_t to = Records.find("9090FE", from);
    if (from == std::string::npos || to == std::string::npos)
        return "";
    from = Records.rfind('\n', from) + 1;
    to = Records.rfind('\n', to) + 1;
    return Records.substr(from, to - from);
}

TEST(SelectionTouch, TheDraggedHandleShowsTheMagnifier)
{
    std::unique_ptr<THtDocument> doc = TouchPageWithSelection();
    EXPECT_EQ(MagnifierRecords(Paint(*doc)), "");
    doc->OnMouseDown(25, 18, true, kTouch);
    const std::string records = Paint(*doc);
    // The caret box of the end is (25, 0, 35, 10); 30 px to either side make
    // it 70 x 10: the box is 140 x 20 from (-40, -30), grown by 3. The line
    // is painted again at 1.5 times its size with the caret at x 25 and
    // 25 px higher.
    const std::string corners = "path M-38.5 -33.5 L98.5 -33.5 A5 5 0 0 1 103.5 -28.5 L103.5 -11.5 A5 5 0 0 1 98.5 -6.5 "
                                "L-38.5 -6.5 A5 5 0 0 1 -43.5 -11.5 L-43.5 -28.5 A5 5 0 0 1 -38.5 -33.5 \n";
    EXPECT_EQ(MagnifierRecords(records),
        "shadow -43 -33 103 -7 3 3 4 FF808080 " + corners
            + "fill roundrect -43 -33 146 26 5 5 brush FFFFFFFF\n"
              "stroke roundrect -43 -33 146 26 5 5 pen FFAAAAAA 1\n"
              "save\n"
              "clip " + corners
            + "matrix 1.5 0 0 1.5 -12.5 -25\n"
              "fill rect 5 0 20 10 brush 403399FF\n"
              "text 0 0 25 10 \"hello\" font Arial 10 FF000000\n"
              "text 30 0 55 10 \"world\" font Arial 10 FF000000\n"
              "restore\n");
    // The left handle: the same box 20 px further left, drawn before the
    // start's knob, the caret at x 5 kept.
    doc->OnMouseDown(25, 18, false, ssTouch);
    doc->OnMouseDown(5, 18, true, kTouch);
    const std::string left = MagnifierRecords(Paint(*doc));
    EXPECT_NE(left.find("fill roundrect -63 -33 146 26 5 5"), std::string::npos) << left;
    EXPECT_NE(left.find("matrix 1.5 0 0 1.5 -2.5 -25\n"), std::string::npos) << left;
    EXPECT_EQ(left.find("line 25"), std::string::npos) << left;
}

} // namespace
