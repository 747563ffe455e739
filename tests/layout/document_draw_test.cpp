// The document's Draw on a recording surface (fixed metrics): the paint's
// guards, the deferred styles and layout it honours, zoom, clip and opacity.

#include <gtest/gtest.h>

#include <tuple>

#include "layout_test_support.h"

#include "graphics/fixed_metric_canvas.h"
#include "graphics/meta_canvas.h"

using namespace qb;
using namespace qb::test;

namespace {

// Builds every page on the recording kind, so each Draw leaves a list of draw records. The doctype
// and kBaseStyle go in front of the markup, and the page is laid out at the given size before it
// is returned.
std::unique_ptr<THtDocument> RecordingPage(UStringView Html, float Width = 200, float Height = 100)
{
    auto doc = std::make_unique<THtDocument>(&FixedMetricRecordingKind());
    doc->LoadHTML(UString(u"<!DOCTYPE html>") + UString(kBaseStyle) + UString(Html));
    doc->Layout(Width, Height);
    return doc;
}

std::string Records(THtDocument& Doc)
{
    // The cast holds only for documents made on the recording kind, as every page here is except
    // one. A null list reads as "".
    std::unique_ptr<THtMetaList> meta = static_cast<THtMetaCanvas&>(Doc.Surface()).ExtractMeta();
    return meta ? ToUTF8(meta->AsText()) : std::string();
}

const TRect kView{0, 0, 200, 100};

TEST(DocumentDraw, PaintsTheVisiblePartOfThePage)
{
    auto doc = RecordingPage(u"<div style='background:red;height:20px'></div>"
                             u"<div style='height:300px'>a</div><div style='background:blue;height:20px'>b</div>");
    int32_t before = 0;
    doc->BeforePaint = [&](THtDocument& d) { before = d.PaintCount; };
    // The arguments are: no device, the viewport, the clip, then a shift of the page. A y shift of
    // -260 shows document rows 260 to 360.
    doc->Draw(nullptr, kView, kView, 0, 0);
    EXPECT_EQ(doc->PaintCount, 1);
    // BeforePaint runs inside Draw after PaintCount has gone up, so it sees 1.
    EXPECT_EQ(before, 1);
    std::string top = Records(*doc);
    EXPECT_NE(top.find("fill rect 0 0 200 20 brush FFFF0000"), std::string::npos) << top;
    EXPECT_NE(top.find("text 0 20 5 30 \"a\""), std::string::npos) << top;
    EXPECT_EQ(top.find("\"b\""), std::string::npos) << top;
    // The blue block starts at 20 + 300 = 320, below the 100px view, so it is not recorded.
    EXPECT_EQ(top.find("brush FF0000FF"), std::string::npos) << top; // boxes below the view are left out
    // Scrolled to the bottom: the last block's text shows, the first's not.
    doc->Draw(nullptr, kView, kView, 0, -260);
    std::string bottom = Records(*doc);
    EXPECT_EQ(doc->PaintCount, 2);
    EXPECT_EQ(bottom.find("\"a\""), std::string::npos) << bottom;
    EXPECT_NE(bottom.find("\"b\""), std::string::npos) << bottom;
    // The records keep document coordinates: the blue fill is at 320, not 60, even though it shows
    // at the bottom of the view.
    EXPECT_NE(bottom.find("fill rect 0 320 200 20 brush FF0000FF"), std::string::npos) << bottom;
    EXPECT_EQ(bottom.find("brush FFFF0000"), std::string::npos) << bottom;
    // Viewport y 10 plus the 260 shift gives document y 270.
    EXPECT_FLOAT_EQ(doc->ViewportToDocument(TPointF{10, 10}).Y, 270);
}

TEST(DocumentDraw, TextMovedIntoViewByATransformIsPainted)
{
    // Laid out below the view, drawn inside it: culling goes by where the
    // text paints, not where it was laid out.
    auto doc = RecordingPage(u"<div style='height:700px'></div>"
                             u"<div style='transform:translateY(-650px)'>moved</div><p>below</p>");
    doc->Draw(nullptr, kView, kView, 0, 0);
    std::string records = Records(*doc);
    EXPECT_NE(records.find("\"moved\""), std::string::npos) << records;
    EXPECT_EQ(records.find("\"below\""), std::string::npos) << records;
}

TEST(DocumentDraw, ADrawDuringAPaintOnlyAsksForAnother)
{
    auto doc = RecordingPage(u"<div style='background:red;height:20px'></div>");
    int32_t repaints = 0;
    doc->OnRepaint = [&](THtDocument&) { ++repaints; };
    doc->BeforePaint = [&](THtDocument& d) {
        EXPECT_TRUE(d.Painting());
        // A Draw nested in BeforePaint does not paint again, so PaintCount stays 1. Repaint during
        // a paint only sets NeedRepaint, so OnRepaint is not called yet.
        d.Draw(nullptr, kView, kView, 0, 0);
        d.Repaint();
    };
    doc->Draw(nullptr, kView, kView, 0, 0);
    EXPECT_EQ(doc->PaintCount, 1);
    EXPECT_TRUE(doc->NeedRepaint);
    EXPECT_EQ(repaints, 0);
    EXPECT_FALSE(doc->Painting());
    // Outside a paint, Repaint goes to the host.
    doc->Repaint();
    EXPECT_EQ(repaints, 1);
    EXPECT_FALSE(doc->NeedRepaint);
}

TEST(DocumentDraw, PaintingIsClearedWhenThePaintRaises)
{
    auto doc = RecordingPage(u"<p>x</p>");
    // The hook throws on the first Draw. Painting must still be cleared, otherwise the next Draw
    // would count as nested. That Draw runs and brings PaintCount to 2, with the failed paint
    // counted.
    doc->BeforePaint = [](THtDocument&) { throw std::runtime_error("host failed"); };
    EXPECT_THROW(doc->Draw(nullptr, kView, kView, 0, 0), std::runtime_error);
    EXPECT_FALSE(doc->Painting());
    doc->BeforePaint = nullptr;
    doc->Draw(nullptr, kView, kView, 0, 0);
    EXPECT_EQ(doc->PaintCount, 2);
}

TEST(DocumentDraw, AnEmptyClipPaintsNothing)
{
    // A zero-width clip, a zero-height clip and a default rect. Each one still counts as a paint
    // but records nothing.
    for (TRect clip : {TRect{10, 0, 10, 100}, TRect{0, 5, 200, 5}, TRect{}}) {
        auto doc = RecordingPage(u"<div style='background:red;height:20px'></div>");
        doc->Draw(nullptr, kView, clip, 0, 0);
        EXPECT_EQ(doc->PaintCount, 1);
        EXPECT_EQ(Records(*doc), "");
    }
}

TEST(DocumentDraw, WithoutADeviceOnlyARecordingSurfacePaints)
{
    // The non-recording kind with a null device: Draw counts a paint but leaves NeedRepaint set.
    auto doc = std::make_unique<THtDocument>(&FixedMetricCanvasKind());
    doc->LoadHTML(u"<div style='background:red;height:20px'></div>");
    doc->Layout(200, 100);
    doc->NeedRepaint = true;
    doc->Draw(nullptr, kView, kView, 0, 0);
    EXPECT_EQ(doc->PaintCount, 1);
    EXPECT_TRUE(doc->NeedRepaint); // nothing was painted
}

TEST(DocumentDraw, PendingStylesAndLayoutAreAppliedFirst)
{
    auto doc = RecordingPage(u"<style>.wide{width:150px;background:blue}</style>"
                             u"<div id=d style='width:50px;height:10px;background:red'></div>");
    // Layout in RecordingPage already applied the styles, so nothing is pending before the first
    // Draw.
    EXPECT_FALSE(doc->NeedRecalc);
    doc->Draw(nullptr, kView, kView, 0, 0);
    std::string narrow = Records(*doc);
    EXPECT_NE(narrow.find("fill rect 0 0 50 10 brush FFFF0000"), std::string::npos) << narrow;
    TElement* d = ById(*doc, u"d");
    // Replaces the inline style and adds the class, then sets StylesChanged by hand. Draw itself
    // must recompute styles and layout, so the fill comes out 150 wide and BoxOf agrees
    // afterwards.
    d->RemoveAttribute(u"style");
    d->SetAttribute(u"style", u"height:10px");
    d->SetStyleClass(u"wide");
    doc->StylesChanged = true;
    doc->Draw(nullptr, kView, kView, 0, 0);
    EXPECT_FALSE(doc->StylesChanged);
    EXPECT_FALSE(doc->NeedRecalc);
    std::string wide = Records(*doc);
    EXPECT_NE(wide.find("fill rect 0 0 150 10 brush FF0000FF"), std::string::npos) << wide;
    EXPECT_FLOAT_EQ(BoxOf(*doc, u"d").Width(), 150);
}

TEST(DocumentDraw, ZoomScalesTheScene)
{
    auto doc = RecordingPage(u"<div style='background:red;height:20px'></div>");
    doc->Zoom = 2;
    doc->Draw(nullptr, TRect{0, 0, 400, 200}, TRect{0, 0, 400, 200}, 0, 0);
    std::string zoomed = Records(*doc);
    // rfind with position 0 tests that the records begin with the scale matrix. Inside it the fill
    // keeps layout units, 200 wide, and ViewportToDocument divides by the zoom: 100 / 2 = 50.
    EXPECT_EQ(zoomed.rfind("matrix 2 0 0 2 0 0", 0), 0u) << zoomed;
    EXPECT_NE(zoomed.find("fill rect 0 0 200 20 brush FFFF0000"), std::string::npos) << zoomed;
    EXPECT_FLOAT_EQ(doc->ViewportToDocument(TPointF{100, 30}).X, 50);
}

// Zoom belongs to painting alone: the page lays out as at zoom 1, text at
// its own size and pictures at theirs, and the scene's matrix scales them.
TEST(DocumentDraw, ZoomLeavesTheLayoutAlone)
{
    // Compares the boxes and the first text record between zoom 1 and zoom 2.
    const UStringView page = u"<p id=p style='margin:0'>ab</p><img id=i width=10 height=10 style='display:block'>";
    auto plain = RecordingPage(page);
    auto zoomed = RecordingPage(page);
    zoomed->Zoom = 2;
    // Zoom is set after the first layout, so Layout runs again to show that a relayout at zoom 2
    // leaves the boxes unchanged.
    zoomed->Layout(200, 100);
    for (const char16_t* id : {u"p", u"i"}) {
        TRectF a = BoxOf(*plain, id), b = BoxOf(*zoomed, id);
        EXPECT_EQ(std::make_tuple(a.Left, a.Top, a.Right, a.Bottom), std::make_tuple(b.Left, b.Top, b.Right, b.Bottom))
            << ToUTF8(id);
    }
    plain->Draw(nullptr, TRect{0, 0, 400, 200}, TRect{0, 0, 400, 200}, 0, 0);
    zoomed->Draw(nullptr, TRect{0, 0, 400, 200}, TRect{0, 0, 400, 200}, 0, 0);
    std::string a = Records(*plain), b = Records(*zoomed);
    size_t textA = a.find("text "), textB = b.find("text ");
    ASSERT_NE(textA, std::string::npos) << a;
    ASSERT_NE(textB, std::string::npos) << b;
    // Cutting at the next newline isolates the first text record in each list.
    EXPECT_EQ(a.substr(textA, a.find('\n', textA) - textA), b.substr(textB, b.find('\n', textB) - textB));
}

TEST(DocumentDraw, OpacityAndDefaultBackground)
{
    auto doc = RecordingPage(u"<div style='background:#ff0000;height:20px'></div>");
    doc->Opacity = 0.5f;
    doc->DefaultBackgroundColor = 0xFF00FF00;
    doc->Draw(nullptr, kView, kView, 0, -10);
    // With the page shifted by -10, the view covers document rows 10 to 110, so the default
    // background fills 0 10 200 100 inside save/restore. Opacity 0.5 shows as alpha 80 on the red
    // fill, which otherwise keeps its own colour.
    EXPECT_EQ(Records(*doc),
        "save\n"
        "fill rect 0 10 200 100 brush FF00FF00\n"
        "restore\n"
        "fill rect 0 0 200 20 brush 80FF0000\n");
}

} // namespace
