// The panel without input: building pages, the scroll range and its
// clamping, zoom, AutoHeight, the position across pages, painting.

#include <QImage>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "view/html_panel.h"
#include "view_test_support.h"

namespace qb::test {
namespace {

// A page 2000 pixels high and 1000 wide, no margins.
constexpr const char16_t* kTallPage =
    u"<body style='margin:0'><div style='width:1000px;height:2000px;background:#0000ff'></div></body>";
// The tests rely on this page being shorter than the shown panel, so it has no scroll range in
// either direction.
constexpr const char16_t* kShortPage = u"<body style='margin:0'><div style='height:50px'>short</div></body>";

TEST(HtPanelScroll, ScrollClampsAtBothEnds)
{
    auto panel = ShownPanel(kTallPage);
    ASSERT_NE(panel->Doc(), nullptr);
    EXPECT_EQ(panel->ScaledContentHeight(), 2000);
    EXPECT_EQ(panel->ScaledContentWidth(), 1000);
    // The range ends where the page's bottom meets the view's bottom: with an inner height of 400
    // it would be 2000 - 400 = 1600.
    const int maxY = 2000 - panel->InnerHeight();
    const int maxX = 1000 - panel->InnerWidth();
    panel->Scroll(0, 150);
    EXPECT_EQ(panel->OffsetY(), 150);
    // A step far past the end stops at maxY, and the scroll bar's value and maximum both follow
    // the clamped offset.
    panel->Scroll(0, 1 << 30);
    EXPECT_EQ(panel->OffsetY(), maxY);
    EXPECT_EQ(panel->verticalScrollBar()->value(), maxY);
    EXPECT_EQ(panel->verticalScrollBar()->maximum(), maxY);
    panel->Scroll(0, -(1 << 30));
    EXPECT_EQ(panel->OffsetY(), 0);
    // Negative steps from the top-left corner stay at zero on both axes.
    panel->Scroll(-50, -50);
    EXPECT_EQ(panel->OffsetX(), 0);
    EXPECT_EQ(panel->OffsetY(), 0);
    panel->Scroll(5000, 0);
    EXPECT_EQ(panel->OffsetX(), maxX);
    // PageDown moves by the widget's height, so from the top the offset becomes exactly height(),
    // while OffsetX stays at maxX.
    panel->PageDown();
    EXPECT_EQ(panel->OffsetY(), panel->height());
    panel->PageUp();
    EXPECT_EQ(panel->OffsetY(), 0);
}

TEST(HtPanelScroll, ShortContentDoesNotScroll)
{
    auto panel = ShownPanel(kShortPage);
    // Every step, including a huge one on both axes, leaves both offsets at zero because the range
    // is empty.
    for (auto [dx, dy] : {std::pair{0, 100}, {0, -100}, {100, 0}, {1 << 30, 1 << 30}}) {
        panel->Scroll(dx, dy);
        EXPECT_EQ(panel->OffsetX(), 0);
        EXPECT_EQ(panel->OffsetY(), 0);
    }
    panel->PageDown();
    EXPECT_EQ(panel->OffsetY(), 0);
}

TEST(HtPanelScroll, ElementsAndRectanglesIntoView)
{
    auto panel = ShownPanel(u"<body style='margin:0'><div style='height:1000px'></div>"
                            u"<div id=target style='height:40px'>x</div><div style='height:1000px'></div></body>");
    TElement* target = nullptr;
    // Only the body's direct children are searched for the target.
    for (TElement* e : {panel->Doc()->Body()})
        for (int i = 0; i < e->Count(); ++i)
            if (auto* c = dynamic_cast<TElement*>(e->ChildNodes(i)); c && c->GetAttribute(u"id") == u"target")
                target = c;
    ASSERT_NE(target, nullptr);
    const int h = panel->InnerHeight();
    // The target spans 1000 to 1040, so aligning its bottom gives 1040 - h; with h = 300 that is
    // 740.
    panel->ScrollIntoView(*target); // below: its bottom comes to the bottom
    EXPECT_EQ(panel->OffsetY(), 1040 - h);
    // The target is now wholly visible, so a second call leaves the offset as it was.
    panel->ScrollIntoView(*target); // in view: nothing moves
    EXPECT_EQ(panel->OffsetY(), 1040 - h);
    panel->ScrollIntoTop(*target);
    EXPECT_EQ(panel->OffsetY(), 1000);
    // The view starts at 1000 here, so a rectangle at 100 lies above it and is scrolled to the top
    // of the view.
    panel->ScrollRectIntoView(TRectF{0, 100, 10, 120}); // above: its top comes to the top
    EXPECT_EQ(panel->OffsetY(), 100);
    // Screen2Doc adds the offset: screen y 20 plus offset 100 gives document y 120.
    EXPECT_EQ(panel->Screen2Doc(10, 20).Y, 120);
}

TEST(HtPanelZoom, ScalesContentAndOffsets)
{
    auto panel = ShownPanel(kTallPage);
    panel->Scroll(0, 400);
    // Zooming scales the offset with the content, so 400 becomes 800 and the same document point
    // stays at the top: 800 / 2 = 400.
    panel->SetContentScale(2);
    EXPECT_EQ(panel->ScaledContentHeight(), 4000);
    EXPECT_EQ(panel->OffsetY(), 800);
    EXPECT_EQ(panel->Screen2Doc(0, 0).Y, 400);
    // From 800 at scale 2, scale 0.5 gives 400 * 0.5 = 200, and the content shrinks to 1000.
    panel->SetContentScale(0.5f);
    EXPECT_EQ(panel->OffsetY(), 200);
    EXPECT_EQ(panel->ScaledContentHeight(), 1000);
}

TEST(HtPanelPage, AutoHeightMakesTheControlAsHighAsTheContent)
{
    // Built directly without a frame, so the widget's height and its inner height can both be
    // checked against the page height.
    auto panel = std::make_unique<THtPanel>();
    panel->setFrameShape(QFrame::NoFrame);
    panel->resize(300, 100);
    panel->SetAutoHeight(true);
    panel->show();
    // The last height, 20, is below the initial 100, so the control must shrink as well as grow.
    for (int height : {437, 1250, 20}) {
        panel->SetHTML(u"<body style='margin:0'><div style='height:" + FromASCII(std::to_string(height))
            + u"px'></div></body>");
        ProcessEvents();
        EXPECT_EQ(panel->height(), height);
        EXPECT_EQ(panel->InnerHeight(), height);
        // The whole page fits, so the vertical scroll bar has no range.
        EXPECT_EQ(panel->verticalScrollBar()->maximum(), 0);
    }
    // Zoomed, the control follows the scaled content.
    panel->SetContentScale(2);
    ProcessEvents();
    // The last page is 20 pixels high; at scale 2 the control becomes 40.
    EXPECT_EQ(panel->height(), 40);
}

TEST(HtPanelPage, NewPagesStartAtTheTopUnlessThePositionIsKept)
{
    auto panel = ShownPanel(kTallPage);
    panel->Scroll(0, 500);
    panel->SetHTML(kTallPage);
    // By default a new page resets the scroll position to the top.
    EXPECT_EQ(panel->OffsetY(), 0);
    EXPECT_EQ(panel->verticalScrollBar()->value(), 0);
    panel->SetPreservePositionOnHTMLChange(true);
    panel->Scroll(0, 500);
    panel->SetHTML(kTallPage);
    // With the position kept, the same page comes back at offset 500.
    EXPECT_EQ(panel->OffsetY(), 500);
    // Kept only as far as the new page reaches.
    panel->SetHTML(kShortPage);
    // The 50-pixel page has no scroll range, so the kept 500 clamps to 0.
    EXPECT_EQ(panel->OffsetY(), 0);
}

TEST(HtPanelPage, StylesApplyToEveryNewPage)
{
    auto panel = ShownPanel(u"<body style='margin:0'><div></div></body>");
    // An empty div with no height rule is zero pixels high.
    EXPECT_EQ(panel->ScaledContentHeight(), 0);
    // Setting styles lays out the current page again at once.
    panel->SetStyles(u"div { height: 700px }");
    EXPECT_EQ(panel->ScaledContentHeight(), 700);
    panel->SetHTML(u"<body style='margin:0'><div></div><div></div></body>");
    // The styles stay for later pages: two 700-pixel divs give 1400.
    EXPECT_EQ(panel->ScaledContentHeight(), 1400);
    // The page's own rules come after them.
    panel->SetHTML(u"<style>div{height:30px}</style><body style='margin:0'><div></div></body>");
    EXPECT_EQ(panel->ScaledContentHeight(), 30);
}

// The colour of a viewport pixel as painted.
QRgb PixelAt(THtPanel& Panel, int X, int Y)
{
    QImage image = Panel.viewport()->grab().toImage();
    // Only the viewport is grabbed, and the alpha byte is masked off so that only RGB is compared.
    return image.pixel(X, Y) & 0xFFFFFF;
}

TEST(HtPanelPaint, PaintsThePageAtTheScrollPosition)
{
    auto panel = ShownPanel(u"<body style='margin:0;background:#ffffff'>"
                            u"<div style='height:300px;background:#ff0000'></div>"
                            u"<div style='height:2000px;background:#00ff00'></div></body>");
    EXPECT_EQ(PixelAt(*panel, 10, 10), 0xFF0000u);
    panel->Scroll(0, 300);
    EXPECT_EQ(PixelAt(*panel, 10, 10), 0x00FF00u);
    // The offset is now 290, so screen y 5 is document y 295 (red) and screen y 15 is 305 (green).
    panel->Scroll(0, -10);
    EXPECT_EQ(PixelAt(*panel, 10, 5), 0xFF0000u);
    EXPECT_EQ(PixelAt(*panel, 10, 15), 0x00FF00u);
    // A screenshot keeps the picture of the moment.
    panel->SetScreenshotMode(true);
    // Scrolling back to the top in screenshot mode keeps the green picture; leaving the mode shows
    // document y 15, which is red.
    panel->Scroll(0, -290);
    EXPECT_EQ(PixelAt(*panel, 10, 15), 0x00FF00u);
    panel->SetScreenshotMode(false);
    EXPECT_EQ(PixelAt(*panel, 10, 15), 0xFF0000u);
}

TEST(HtPanelPage, LocationNamesTheBase)
{
    // The panel is neither shown nor given a page; Location depends on the current file alone.
    THtPanel panel;
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"/tmp/page.html", u"file:///tmp/page.html"},
        {u"https://example.org/a.html", u"https://example.org/a.html"},
        {u"http://example.org/", u"http://example.org/"},
        {u"file:///x.html", u"file:///x.html"},
    };
    for (const auto& [file, location] : cases) {
        panel.SetCurrentFile(file);
        EXPECT_EQ(panel.Location(), location);
    }
}

} // namespace
} // namespace qb::test
