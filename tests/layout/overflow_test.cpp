// Overflow other than visible on the fixed-metric kind: which scroll bars
// show, the room layout reserves for them, the scroll ranges and offsets,
// and the bars the document's factory makes and positions.

#include <gtest/gtest.h>

#include <vector>

#include "case_name.h"
#include "graphics/fixed_metric_canvas.h"
#include "layout/layout_test_support.h"
#include "layout/overflow_data.h"

namespace qb::test {
namespace {

// Bars that remember what layout told them.
struct TBarState {
    // Set once from the factory's argument, so a test can tell the two bars apart without relying
    // on creation order.
    bool Vertical = false;
    bool Visible = false;
    // The last values layout passed through SetRange and SetValue; they stay 0 until layout calls
    // them.
    int32_t Maximum = 0, ViewportSize = 0, Value = 0;
    TRectF Bounds;
    // Set by the bar's destructor. The state outlives the bar, so a test can read this after the
    // document has freed the bar.
    bool Destroyed = false;
};

// Writes each call that layout makes into a TBarState it only refers to. The factory owns that
// state, so the record survives the bar.
class TRecordingBar : public IHtScrollBar {
public:
    explicit TRecordingBar(TBarState& AState) : State(AState) {}
    ~TRecordingBar() override { State.Destroyed = true; }
    void SetRange(int32_t Maximum, int32_t ViewportSize) override
    {
        State.Maximum = Maximum;
        State.ViewportSize = ViewportSize;
    }
    void SetValue(int32_t Value) override { State.Value = Value; }
    void SetVisible(bool Visible) override { State.Visible = Visible; }
    void SetBounds(const TRectF& Bounds) override { State.Bounds = Bounds; }
    // Must outlive the bar. The factory keeps each state behind its own unique_ptr, so the address
    // stays put while States grows.
    TBarState& State;
};

class TRecordingBars : public IHtScrollBarFactory {
public:
    // The positioning test below expects bars exactly this thick.
    float Thickness() const override { return 10; }
    std::unique_ptr<IHtScrollBar> CreateScrollBar(bool Vertical) override
    {
        // The state is made before the bar that refers to it, and it stays in States after the bar
        // is gone. States[i] and Bars[i] come from the same call.
        States.push_back(std::make_unique<TBarState>());
        States.back()->Vertical = Vertical;
        auto bar = std::make_unique<TRecordingBar>(*States.back());
        // The raw pointer is taken before ownership of the bar passes to the caller.
        Bars.push_back(bar.get());
        return bar;
    }
    std::vector<std::unique_ptr<TBarState>> States;
    std::vector<TRecordingBar*> Bars; // valid while their states say so
};

// Builds a document on the fixed-metric canvas kind and installs the given factory before loading,
// so the bars that layout makes come from it. It prepends the doctype and kBaseStyle to the markup
// and lays the page out at 200 by 600.
std::unique_ptr<THtDocument> LayoutWith(std::shared_ptr<IHtScrollBarFactory> Bars, UStringView Html)
{
    auto doc = std::make_unique<THtDocument>(&FixedMetricCanvasKind());
    doc->SetScrollBars(std::move(Bars));
    doc->LoadHTML(UString(u"<!DOCTYPE html>") + UString(kBaseStyle) + UString(Html));
    doc->Layout(200, 600);
    return doc;
}

// One case: the element's border box, its inner width, which bars show
// and each direction's extent and viewport.
struct TOverflowCase {
    std::string Name;
    std::u16string Html;
    // Left and Top are the position, but Right and Bottom hold the width and height rather than
    // edges: the test compares them with Width() and Height().
    TRectF Box; // x, y, width, height
    float InnerWidth;
    bool V, H;
    // Maximum is the content extent and is not below the viewport (a short box gives 20 and 20).
    // ViewportSize is the room left after the bars.
    int32_t VMax, VView, HMax, HView;
};

// Lets gtest name a failing case by its Name instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& os, const TOverflowCase& c)
{
    return os << c.Name;
}

class ScrollBars : public ::testing::TestWithParam<TOverflowCase> {};

TEST_P(ScrollBars, ShowAndTakeTheirRoom)
{
    const TOverflowCase& c = GetParam();
    // The headless bars: 16 pixels thick.
    auto doc = LayoutPage(c.Html);
    TElement* e = ById(*doc, u"a");
    TRectF r = BoxOf(*doc, u"a");
    EXPECT_NEAR(r.Left, c.Box.Left, 0.01) << PrintRect(r);
    EXPECT_NEAR(r.Top, c.Box.Top, 0.01) << PrintRect(r);
    EXPECT_NEAR(r.Width(), c.Box.Right, 0.01) << PrintRect(r);
    EXPECT_NEAR(r.Height(), c.Box.Bottom, 0.01) << PrintRect(r);
    // The inner width loses the 16-pixel bar when a vertical bar shows: 100 - 16 = 84.
    EXPECT_NEAR(e->InnerWidth, c.InnerWidth, 0.01);
    // ASSERT stops the test here when no overflow data was made, so the dereference below only
    // runs with data.
    ASSERT_TRUE(e->OverflowData);
    const TOverflowData& o = *e->OverflowData;
    EXPECT_EQ(o.V.Visible, c.V);
    EXPECT_EQ(o.H.Visible, c.H);
    EXPECT_EQ(o.V.Maximum, c.VMax);
    EXPECT_EQ(o.V.ViewportSize, c.VView);
    EXPECT_EQ(o.H.Maximum, c.HMax);
    EXPECT_EQ(o.H.ViewportSize, c.HView);
}

// Worked numbers, with 16-pixel bars and 10-pixel lines: four lines are 40 tall in a 20 box, and
// the vertical bar leaves 100 - 16 = 84. scroll with height 30 leaves 30 - 16 = 14. Sixteen
// 5-pixel letters make 80 across 50, and the auto height grows by the bar, 10 + 16 = 26. Padding
// and border add 2 * 5 + 2 * 2 = 14: 114 by 64. In the last case the vertical bar cuts the width
// to 84, below the 90-pixel child, so the horizontal bar joins and the vertical viewport drops to
// 20 - 16 = 4.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollBars, ::testing::Values(
    TOverflowCase{"auto with taller content shows only the vertical bar",
        u"<div id=a style='overflow:auto;width:100px;height:20px'>x<br>x<br>x<br>x</div>",
        TRectF{0, 0, 100, 20}, 84, true, false, 40, 20, 84, 84},
    TOverflowCase{"auto without overflow shows none",
        u"<div id=a style='overflow:auto;width:100px;height:20px'>x</div>",
        TRectF{0, 0, 100, 20}, 100, false, false, 20, 20, 100, 100},
    TOverflowCase{"scroll shows both without overflow",
        u"<div id=a style='overflow:scroll;width:100px;height:30px'>x</div>",
        TRectF{0, 0, 100, 30}, 84, true, true, 14, 14, 84, 84},
    TOverflowCase{"a wide line under auto adds the bar below the content",
        u"<div id=a style='overflow:auto;white-space:nowrap;width:50px'>aaaaaaaaaaaaaaaa</div>",
        TRectF{0, 0, 50, 26}, 50, false, true, 10, 10, 80, 50},
    TOverflowCase{"a wide block under auto",
        u"<div id=a style='overflow:auto;height:50px;width:100px'><div style='width:150px;height:10px'></div></div>",
        TRectF{0, 0, 100, 50}, 100, false, true, 34, 34, 150, 100},
    TOverflowCase{"text wraps beside the vertical bar",
        u"<div id=a style='overflow-y:scroll;width:60px'>aaaa bbbb</div>",
        TRectF{0, 0, 60, 20}, 44, true, false, 20, 20, 44, 44},
    TOverflowCase{"padding and border stay outside the bars",
        u"<div id=a style='overflow:scroll;width:100px;height:50px;padding:5px;border:2px solid'></div>",
        TRectF{0, 0, 114, 64}, 84, true, true, 34, 34, 84, 84},
    TOverflowCase{"a vertical bar that makes the content wider than the rest brings the other",
        u"<div id=a style='overflow:auto;width:100px;height:20px'><div style='width:90px;height:40px'></div></div>",
        TRectF{0, 0, 100, 20}, 84, true, true, 40, 4, 90, 84}),
    [](const ::testing::TestParamInfo<TOverflowCase>& info) { return CaseName(info.index, info.param.Name); });

TEST(ScrollOffsets, StayWithinTheRangeAndSurviveLayouts)
{
    auto doc = LayoutPage(u"<div id=a style='overflow:auto;width:100px;height:20px'>x<br>x<br>x<br>x</div>");
    TElement* e = ById(*doc, u"a");
    // Clamped to Maximum - ViewportSize: four 10-pixel lines give 40 and the box shows 20, so 1000
    // becomes 20.
    e->SetScrollTop(1000);
    EXPECT_EQ(e->ScrollTop(), 20);
    // Moving the offset asks for a repaint.
    EXPECT_TRUE(doc->NeedRepaint);
    e->SetScrollTop(-5);
    EXPECT_EQ(e->ScrollTop(), 0);
    e->SetScrollTop(7);
    e->SetScrollLeft(30); // nothing to scroll across
    EXPECT_EQ(e->ScrollLeft(), 0);
    // A relayout of the same content keeps the offset, since 7 still lies within 0 to 20.
    doc->Layout(200, 600);
    EXPECT_EQ(e->ScrollTop(), 7);
    // Without scrolling there is nothing to set.
    auto plain = LayoutPage(u"<div id=a style='overflow:hidden;height:5px'>x<br>x</div>");
    TElement* p = ById(*plain, u"a");
    // overflow:hidden here makes no overflow data, so the setter below has nothing to change and
    // the getter reads 0.
    EXPECT_FALSE(p->OverflowData);
    p->SetScrollTop(3);
    EXPECT_EQ(p->ScrollTop(), 0);
}

TEST(ScrollBarFactory, MakesPositionsAndFreesTheBars)
{
    auto bars = std::make_shared<TRecordingBars>();
    auto doc = LayoutWith(bars,
        u"<div style='height:20px'></div>"
        u"<div id=a style='margin-left:10px;border:2px solid;overflow:scroll;width:100px;height:50px'>x</div>");
    ASSERT_EQ(bars->States.size(), 2u);
    // Creation order is not assumed; each bar is picked by the Vertical flag its state recorded.
    const TBarState& h = bars->States[0]->Vertical ? *bars->States[1] : *bars->States[0];
    const TBarState& v = bars->States[0]->Vertical ? *bars->States[0] : *bars->States[1];
    // Inside the border (10 + 2, 20 + 2), along the right and bottom edges,
    // 10 pixels thick; the vertical bar leaves the corner.
    EXPECT_TRUE(v.Visible);
    // The padding box spans x 12 to 112 and y 22 to 72. The vertical bar takes x 102 to 112 and
    // stops at y 62, above the horizontal bar's row.
    EXPECT_EQ(PrintRect(v.Bounds), PrintRect(TRectF{102, 22, 112, 62}));
    EXPECT_TRUE(h.Visible);
    EXPECT_EQ(PrintRect(h.Bounds), PrintRect(TRectF{12, 62, 102, 72}));
    // The viewport is 50 - 10 = 40. The single 10-pixel line is shorter, yet the maximum still
    // equals the viewport.
    EXPECT_EQ(v.Maximum, 40);
    EXPECT_EQ(v.ViewportSize, 40);

    // A bar the user moves scrolls the element and fires its scroll event.
    struct THandler : IHtEventHandler {
        int Calls = 0;
        // Adds 1 for scroll events only, since a bool converts to 0 or 1.
        void RunFunction(TElement*, UStringView Event) override { Calls += Event == u"scroll"; }
    };
    auto handler = std::make_shared<THandler>();
    TElement* e = ById(*doc, u"a");
    e->AddEventListener(u"scroll", handler);
    // A second layout must reuse the existing bars rather than ask the factory again.
    doc->Layout(200, 600);
    EXPECT_EQ(bars->States.size(), 2u) << "bars are kept between layouts";
    // Bars[i] and States[i] come from the same CreateScrollBar call, so the flag picks the
    // matching pointer.
    TRecordingBar* vbar = bars->States[0]->Vertical ? bars->Bars[0] : bars->Bars[1];
    ASSERT_TRUE(vbar->OnChange);
    // Calling OnChange stands for the user moving the bar; the handler must see exactly one scroll
    // event.
    vbar->OnChange(0);
    EXPECT_EQ(handler->Calls, 1);

    // Hidden, the element hides its bars; another factory frees them.
    e->SetSelfStyle(u"display:block;visibility:hidden;overflow:scroll;width:100px;height:50px");
    doc->Layout(200, 600);
    EXPECT_FALSE(v.Visible);
    EXPECT_FALSE(h.Visible);
    // Replacing the factory destroys the old bars and drops the overflow data until the next
    // layout. v and h stay readable because the test still holds the old factory and its states.
    doc->SetScrollBars(std::make_shared<THeadlessScrollBars>(12));
    EXPECT_TRUE(v.Destroyed);
    EXPECT_TRUE(h.Destroyed);
    EXPECT_FALSE(e->OverflowData);
    doc->Layout(200, 600);
    ASSERT_TRUE(e->OverflowData);
    // The new data's bar size comes from the new factory's 12.
    EXPECT_EQ(e->OverflowData->BarSize(), 12);
}

TEST(ScrollBarFactory, ElementsLeavingTheDocumentFreeTheirBars)
{
    auto bars = std::make_shared<TRecordingBars>();
    auto doc = LayoutWith(bars, u"<div id=p><div id=a style='overflow:scroll;height:10px'></div></div>");
    // The document lists elements that have overflow data; here that is the one scroll box.
    ASSERT_EQ(doc->Overflows().size(), 1u);
    TElement* p = ById(*doc, u"p");
    // ExtractChild hands the removed element to gone. Removal must unregister it and destroy its
    // bar at once, while the element itself still lives.
    std::unique_ptr<THtNode> gone(p->ExtractChild(ById(*doc, u"a")));
    EXPECT_TRUE(doc->Overflows().empty());
    EXPECT_TRUE(bars->States[0]->Destroyed);
    // A layout after the removal must not reach the extracted element.
    doc->Layout(200, 600);
}

} // namespace
} // namespace qb::test
