// The panel's page sources: files with the sheets beside them, web pages
// and sheets through the local HTTP server only with WebLoading, the
// host's OnGetURL, the timer of background picture loading, and the
// layout width under AdaptiveZoom.

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

#include "app/temp_dir.h"
#include "layout/layout_test_support.h"
#include "net/local_server.h"
#include "view/html_panel.h"
#include "view_test_support.h"

namespace qb::test {
namespace {

void WriteFile(const std::string& Path, const std::string& Text)
{
    std::ofstream(Path, std::ios::binary) << Text;
}


// The page is 900 pixels high when its sheet applied.
constexpr const char* kSheet = "div { height: 900px }";

TEST(HtPanelPageSources, AFileReadsTheSheetsBesideItOnly)
{
    app::TempDir dir;
    std::filesystem::create_directory(dir.Path() + "/site");
    WriteFile(dir.Path() + "/site/near.css", kSheet);
    WriteFile(dir.Path() + "/outside.css", "div { height: 1500px }");
    WriteFile(dir.Path() + "/site/page.html",
        "<link rel=stylesheet href='near.css'><body style='margin:0'><div></div></body>");
    WriteFile(dir.Path() + "/site/escape.html",
        "<link rel=stylesheet href='../outside.css'><body style='margin:0'><div>x</div></body>");
    auto panel = ShownPanel(u"");
    panel->LoadFromFile(FromUTF8(dir.Path() + "/site/page.html"));
    EXPECT_EQ(panel->ScaledContentHeight(), 900);
    EXPECT_EQ(panel->Location(), FromUTF8("file://" + dir.Path() + "/site/page.html"));
    panel->LoadFromFile(FromUTF8(dir.Path() + "/site/escape.html"));
    EXPECT_LT(panel->ScaledContentHeight(), 100);
    // The same page text set in memory has no folder to read from.
    panel->SetCurrentFile(u"");
    panel->SetHTML(u"<link rel=stylesheet href='" + FromUTF8(dir.Path()) + u"/site/near.css'><div></div>");
    EXPECT_LT(panel->ScaledContentHeight(), 100);
    EXPECT_THROW(panel->LoadFromFile(FromUTF8(dir.Path() + "/missing.html")), EHtException);
}

TEST(HtPanelPageSources, WebSheetsOnlyWithWebLoading)
{
    TLocalServer server;
    const UString sheet = FromUTF8(server.Url("http", "/text?ct=text/css&hex=" + Hex(kSheet)));
    const UString page = u"<link rel=stylesheet href='" + sheet + u"'><body style='margin:0'><div></div></body>";
    auto panel = ShownPanel(page);
    EXPECT_LT(panel->ScaledContentHeight(), 100);
    panel->SetWebLoading(true);
    panel->SetHTML(page);
    EXPECT_EQ(panel->ScaledContentHeight(), 900);

    // A whole page from the web; its relative sheet comes from its server.
    const std::string html = "<link rel=stylesheet href='/text?ct=text/css&hex=" + Hex(kSheet)
        + "'><body style='margin:0'><div></div></body>";
    const UString url = FromUTF8(server.Url("http", "/text?ct=text/html&hex=" + Hex(html)));
    panel->SetWebLoading(false);
    panel->LoadFromURL(url);
    EXPECT_EQ(panel->CurrentFile(), url);
    EXPECT_EQ(panel->Location(), url);
    EXPECT_LT(panel->ScaledContentHeight(), 100);
    panel->SetWebLoading(true);
    panel->LoadFromFile(url);
    EXPECT_EQ(panel->ScaledContentHeight(), 900);
}

TEST(HtPanelPageSources, TheHostsOnGetURLAnswersInstead)
{
    auto panel = ShownPanel(u"");
    std::vector<std::u16string> asked;
    panel->OnGetURL = [&](THtPanel&, UStringView Url, TElement*) {
        asked.emplace_back(Url);
        if (Url == u"ok.css")
            return UString(FromUTF8(kSheet));
        throw EHtException(u"unreachable");
    };
    panel->SetHTML(u"<link rel=stylesheet href='bad.css'><link rel=stylesheet href='ok.css'>"
                   u"<body style='margin:0'><div></div></body>");
    EXPECT_EQ(panel->ScaledContentHeight(), 900);
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"bad.css", u"ok.css"}));
}

// A picture from a slow server: the page is painted meanwhile; the timer takes the picture in, lays the page out to its size
// and stops once nothing loads.
TEST(HtPanelPageSources, TheLoadingTimerTakesLatePicturesIn)
{
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage picture(37, 23, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
    }
    TLocalServer server;
    const UString url = FromUTF8(server.Url("http", "/late?secs=0.4&ct=image/png&hex=" + Hex(png.toStdString())));
    auto panel = ShownPanel(u"");
    panel->SetWebLoading(true);
    panel->SetBackgroundImageLoading(true);
    panel->SetHTML(u"<body style='margin:0'><img id=i src='" + url + u"'></body>");
    ProcessEvents();
    TElement* img = ById(*panel->Doc(), u"i");
    EXPECT_EQ(img->AbsoluteBorderRect().Width(), 0); // still loading: painted without it
    const int32_t painted = panel->Doc()->PaintCount;
    EXPECT_GT(painted, 0);
    QElapsedTimer clock;
    clock.start();
    while (img->AbsoluteBorderRect().Width() != 37 && clock.elapsed() < 5000)
        QTest::qWait(20);
    EXPECT_EQ(img->AbsoluteBorderRect().Width(), 37);
    EXPECT_EQ(img->AbsoluteBorderRect().Height(), 23);
    EXPECT_GT(panel->Doc()->PaintCount, painted);
    EXPECT_TRUE(panel->Doc()->AllImagesLoaded());
    // Nothing loads any more: ticks paint nothing.
    ProcessEvents();
    const int32_t settled = panel->Doc()->PaintCount;
    QTest::qWait(450);
    EXPECT_EQ(panel->Doc()->PaintCount, settled);
}

TEST(HtPanelPageSources, AdaptiveZoomLaysOutForTheZoomedWidth)
{
    const UStringView page = u"<body style='margin:0'><div style='height:10px'></div></body>";
    auto panel = ShownPanel(page);
    const int width = panel->InnerWidth();
    panel->SetContentScale(2);
    EXPECT_EQ(panel->ScaledContentWidth(), 2 * width);
    panel->SetAdaptiveZoom(true);
    EXPECT_EQ(panel->ScaledContentWidth(), width);
    panel->SetContentScale(0.5f);
    EXPECT_EQ(panel->ScaledContentWidth(), width);
}

} // namespace
} // namespace qb::test
