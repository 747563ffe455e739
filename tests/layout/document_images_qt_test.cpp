// Pictures decoded by the Qt backend in a document: an animated GIF steps
// its frames on the document's animation thread (here on a virtual clock)
// and the next paint shows the new frame.

#include <QBuffer>
#include <QImage>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

#include "core/base64.h"
#include "graphics/qt/qt_test_support.h"
#include "graphics/qt/qt_application.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "graphics/qt/qt_image.h"
#include "layout/document.h"
#include "layout/document_animation.h"
#include "layout/image_element.h"
#include "layout/layout_test_support.h"

namespace qb {
namespace {

TEST(DocumentImagesQt, AnimatedGifStepsOnTheAnimationThread)
{
    TQtGuiApplicationGuard application;
    std::string gif = test::ReadSystemFile(std::string(QB_TEST_DATA_DIR) + "/graphics/animation.gif");
    THtDocument doc(&QtCanvasKind());
    doc.LoadHTML(u"<body style='margin:0'><img id=i src='data:image/gif;base64,"
        + Base64Encode(gif, TBase64Lines::Unbroken) + u"'></body>");
    doc.Layout(100, 100);
    auto& img = *static_cast<TImageElement*>(test::ById(doc, u"i"));
    ASSERT_TRUE(img.Loaded());
    auto* picture = dynamic_cast<THtImageQt*>(img.Image());
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->Animated);
    EXPECT_EQ(test::BoxOf(doc, u"i").Width(), 40);

    QImage target(100, 100, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&] {
        target.fill(Qt::white);
        doc.Draw(static_cast<QPaintDevice*>(&target), TRect{0, 0, 100, 100});
    };
    paint();
    EXPECT_EQ(picture->CurrentFrame(), 0);
    QImage first = target.copy();
    {
        TDocumentVirtualTime clock(doc);
        EXPECT_TRUE(doc.SubscribedtoAnimation());
        clock.Run(110); // the first frame shows 100 ms
        EXPECT_TRUE(doc.NeedRepaint);
        paint();
        EXPECT_EQ(picture->CurrentFrame(), 1);
        EXPECT_NE(target, first);
        clock.Run(100);
        paint();
        EXPECT_EQ(picture->CurrentFrame(), 2);
    }
}

// Decoded by Qt on the loader thread, taken over by the main thread when
// the picture arrives, painted there.
TEST(DocumentImagesQt, DecodedOnTheLoaderThread)
{
    TQtGuiApplicationGuard application;
    QImage source(40, 20, QImage::Format_ARGB32);
    source.fill(0xFFFF0000);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    source.save(&buffer, "PNG");
    THtDocument doc(&QtCanvasKind());
    doc.BackgroundImageLoading = true;
    doc.OnGetImage = [&](THtDocument&, UStringView, TElement*) { return TBytes(png.begin(), png.end()); };
    doc.LoadHTML(u"<body style='margin:0'><img id=i src=a.png style='display:block'></body>");
    doc.Layout(100, 100);
    for (int i = 0; i < 1000 && !doc.AllImagesLoaded(); ++i) {
        doc.ProcessImageLoads();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(doc.AllImagesLoaded());
    QImage target(100, 100, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    doc.Draw(static_cast<QPaintDevice*>(&target), TRect{0, 0, 100, 100});
    EXPECT_EQ(test::BoxOf(doc, u"i").Width(), 40);
    EXPECT_EQ(target.pixel(30, 10), 0xFFFF0000u);
    EXPECT_EQ(target.pixel(30, 30), 0xFFFFFFFFu);
}

} // namespace
} // namespace qb
