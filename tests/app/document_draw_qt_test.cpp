// THtDocument::Draw through the Qt backend: scroll offsets, zoom and the
// clip rectangle land where the view expects them, in pixels.

#include <QImage>
#include <gtest/gtest.h>

#include "graphics/qt/qt_application.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "layout/document.h"

using namespace qb;

namespace {

TEST(DocumentDrawQt, ScrolledZoomedAndClipped)
{
    TQtGuiApplicationGuard application;
    THtDocument doc(&QtCanvasKind());
    doc.LoadHTML(u"<body style='margin:0'><div style='height:100px'></div>"
                 u"<div style='margin-left:10px;width:20px;height:20px;background:#f00'></div></body>");
    doc.Layout(100, 100);
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Scrolled down by 90 document pixels at zoom 2: the box's corner
    // (10, 100) shows at (20, 20), 40 device pixels wide; the clip stops it
    // at x = 50.
    doc.Zoom = 2;
    doc.Draw(static_cast<QPaintDevice*>(&image), TRect{0, 0, 100, 100}, TRect{0, 0, 50, 100}, 0, -90);
    EXPECT_EQ(doc.PaintCount, 1);
    EXPECT_EQ(image.pixel(21, 21), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(49, 58), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(18, 30), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(30, 18), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(30, 62), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(52, 30), 0xFFFFFFFFu); // clipped
    EXPECT_EQ(doc.GetElementAt(30, 30, u"div"), doc.ElementAtPoint(TPointF{15, 105}));
}

} // namespace
