// The layout width for a viewport at a zoom, and viewport points mapped
// onto that layout.

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/fixed_metric_canvas.h"
#include "layout/document.h"
#include "layout/layout_test_support.h"

namespace qb {
namespace {

constexpr const char16_t* kPage = u"<!DOCTYPE html><style>body{margin:0} #half{width:50%;height:40px}</style><div id=half></div>";

struct TZoomCase {
    const char* Name;
    float Zoom;
    bool Adaptive;
    float DPI;
    float LayoutWidth; // the CSS width of the page for a 400 x 300 viewport
    int32_t Scaled;    // ScaledClientWidth
};

TEST(DocumentZoom, LayoutWidthFollowsTheZoomWhenAdaptive)
{
    for (const TZoomCase& c : {TZoomCase{"plain", 1, false, 96, 400, 400}, TZoomCase{"zoomed", 2, false, 96, 400, 800},
             TZoomCase{"adaptive", 2, true, 96, 200, 400}, TZoomCase{"adaptive-odd", 3, true, 96, 134, 402},
             TZoomCase{"high-dpi", 1, false, 192, 200, 200}}) {
        SCOPED_TRACE(c.Name);
        THtDocument doc(&FixedMetricCanvasKind());
        doc.LoadHTML(kPage);
        doc.Zoom = c.Zoom;
        doc.AdaptiveZoom = c.Adaptive;
        doc.DPI = c.DPI;
        doc.CalcSize(400, 300);
        EXPECT_EQ(doc.ClientWidth(), c.LayoutWidth);
        EXPECT_EQ(test::BoxOf(doc, u"half").Width(), std::floor(c.LayoutWidth / 2));
        EXPECT_EQ(doc.ScaledClientWidth, c.Scaled);
    }
}

// With the page fitted to the view, the right edge of the half-wide block
// is at the middle of the viewport, and hit tests agree.
TEST(DocumentZoom, ViewportPointsMapOntoTheZoomedLayout)
{
    THtDocument doc(&FixedMetricCanvasKind());
    doc.LoadHTML(kPage);
    doc.Zoom = 2;
    doc.AdaptiveZoom = true;
    doc.CalcSize(400, 300);
    TElement* half = test::ById(doc, u"half");
    EXPECT_EQ(doc.ViewportToDocument(TPointF{198, 60}).X, 99);
    EXPECT_EQ(doc.GetElementAt(198, 60), half);
    EXPECT_NE(doc.GetElementAt(202, 60), half);
    EXPECT_NE(doc.GetElementAt(100, 82), half); // below its 40 px
}

} // namespace
} // namespace qb
