// Pictures through quillboard render and the Qt backend: decoded by Qt's
// readers, from files beside the page, data: addresses, and with --web
// from a server on 127.0.0.1 over http and https; and the demo page with
// its four pictures served by that server.

#include <QBuffer>
#include <QImage>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/demo_samples.h"
#include "app/generate_pipeline.h"
#include "core/base64.h"
#include "graphics/qt/qt_application.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "layout/document.h"
#include "layout/image_element.h"
#include "layout/image_test_support.h"
#include "net/inet_client.h"
#include "net/local_server.h"
#include "temp_dir.h"
#include "tool_run.h"

using namespace qb;
using namespace qb::app;

namespace {

namespace fs = std::filesystem;

// Colours as QRgb, alpha in the top byte, compared with pixels read back from the PNG that render
// writes.
constexpr QRgb kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// A W x H PNG: its left half red, its right half blue.
std::string Png(int W, int H)
{
    TQtGuiApplicationGuard application;
    QImage image(W, H, QImage::Format_ARGB32);
    image.fill(kRed);
    // For W = 40 the columns 20 to 39 turn blue and 0 to 19 keep the red fill, so Shows finds red
    // at x 5 and blue at x 35.
    for (int y = 0; y < H; ++y)
        for (int x = W / 2; x < W; ++x)
            image.setPixel(x, y, kBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

using qb::test::Hex;

void WriteFile(const fs::path& Path, std::string_view Bytes)
{
    fs::create_directories(Path.parent_path());
    // The unnamed stream is closed at the end of the statement, so the whole file is on disk
    // before the tool reads it.
    std::ofstream(Path, std::ios::binary) << Bytes;
}

class RenderPictures : public testing::Test {
protected:
    // One server serves the whole suite, and its log keeps every request from earlier tests, so
    // each test asks with a tag of its own.
    static void SetUpTestSuite() { FServer = new test::TLocalServer; }
    static void TearDownTestSuite()
    {
        delete FServer;
        FServer = nullptr;
    }
    // A page with one 40 x 20 picture at the top left.
    static std::string PageWith(const std::string& Src)
    {
        // With no margin and display:block the picture sits at 0,0 in its natural 40 x 20 size,
        // with no gap from a text line around it.
        return "<body style='margin:0'><img src=\"" + Src + "\" style='display:block'></body>";
    }
    QImage Render(std::vector<std::string> Args, const std::string& Input = "")
    {
        Args.insert(Args.begin(), "render");
        for (const char* a : {"-o", "", "--width", "100", "--height", "40"})
            Args.push_back(a);
        // The loop pushed "-o" and an empty slot before the four size arguments, so size - 5 is
        // that slot and takes the output path; the index must change if the appended list does.
        Args[Args.size() - 5] = FOut;
        TToolRun run = RunTool(Args, Input);
        EXPECT_EQ(run.Code, 0) << run.Err;
        return QImage(QString::fromStdString(FOut));
    }
    // Whether the picture shows: red at its left, blue at its right, white beside.
    static bool Shows(const QImage& Image)
    {
        // All three points are on row 10, inside the 20-pixel height: x 5 falls in the red half, x
        // 35 in the blue half, and x 60 on the page beyond the 40-pixel picture.
        return Image.pixel(5, 10) == kRed && Image.pixel(35, 10) == kBlue && Image.pixel(60, 10) == kWhite;
    }
    static int Requests(const std::string& Tag)
    {
        THtInetClient client;
        std::string log = ToUTF8(client.Get(FromUTF8(FServer->Url("http", "/log"))));
        int n = 0;
        // Every occurrence of the tag in the log text is counted; the search restarts one
        // character after each hit.
        for (size_t at = log.find(Tag); at != std::string::npos; at = log.find(Tag, at + 1))
            ++n;
        return n;
    }
    TempDir FDir;
    // Members start in declaration order, so FDir already has its folder when FOut is built from
    // it.
    std::string FOut = FDir.Path() + "/out.png";
    static test::TLocalServer* FServer;
};

test::TLocalServer* RenderPictures::FServer = nullptr;

TEST_F(RenderPictures, FromFilesBesideThePage)
{
    fs::path site = fs::path(FDir.Path()) / "site";
    WriteFile(site / "pics/pic.png", Png(40, 20));
    WriteFile(fs::path(FDir.Path()) / "outside.png", Png(40, 20));
    WriteFile(site / "page.html", PageWith("pics/pic.png"));
    EXPECT_TRUE(Shows(Render({(site / "page.html").string()})));
    // The file exists, but the address leaves the page's folder, and the test expects it not to be
    // shown.
    WriteFile(site / "out.html", PageWith("../outside.png"));
    EXPECT_FALSE(Shows(Render({(site / "out.html").string()})));
    // From standard input the page has no folder: no file is read.
    EXPECT_FALSE(Shows(Render({"-"}, PageWith((site / "pics/pic.png").string()))));
}

TEST_F(RenderPictures, FromDataAddresses)
{
    // Unbroken encoding keeps the data address on one line.
    std::string url = "data:image/png;base64," + ToUTF8(Base64Encode(Png(40, 20), TBase64Lines::Unbroken));
    EXPECT_TRUE(Shows(Render({"-"}, PageWith(url))));
    // Not a picture: the placeholder, a light grey frame.
    QImage broken = Render({"-"}, PageWith("data:image/png;base64,AAAAAAAAAAAA"));
    EXPECT_EQ(broken.pixel(0, 0), 0xFFDDDDDD);
    EXPECT_EQ(broken.pixel(8, 8), kWhite);
}

TEST_F(RenderPictures, FromTheWebOnlyWithWeb)
{
    std::string png = Png(40, 20);
    // The picture's bytes go hex-encoded in the query, so the server has them to answer with, and
    // the tag marks this address in the log.
    std::string http = FServer->Url("http", "/text?tag=plain&hex=" + Hex(png));
    EXPECT_FALSE(Shows(Render({"-"}, PageWith(http))));
    // Without --web not even a request is made, not merely a picture left out.
    EXPECT_EQ(Requests("tag=plain"), 0);
    EXPECT_TRUE(Shows(Render({"-", "--web"}, PageWith(http))));
    // One picture on the page gives exactly one fetch.
    EXPECT_EQ(Requests("tag=plain"), 1);

    std::string https = FServer->Url("https", "/text?tag=tls&hex=" + Hex(png));
    // The server's certificate is not trusted by the system.
    EXPECT_FALSE(Shows(Render({"-", "--web"}, PageWith(https))));
    EXPECT_TRUE(Shows(Render({"-", "--web", "--ca-file", FServer->CAFile()}, PageWith(https))));
    // --ca-file without --web ends as a usage error, exit code 2.
    EXPECT_EQ(RunTool({"render", "-", "-o", FOut, "--ca-file", FServer->CAFile()}).Code, 2);
}

// The demo page's four pictures, their addresses pointed at the local server.
TEST_F(RenderPictures, DemoPageShowsItsFourPictures300Wide)
{
    UString feed = MemoText(DemoFeedLines());
    int served = 0;
    // at stops on the opening quote of each address; the replacement keeps both quotes, and at
    // then moves past the new address and its two quotes, so the search goes on after it.
    for (size_t at = feed.find(u"\"https://images."); at != UString::npos; at = feed.find(u"\"https://images.", at)) {
        size_t end = feed.find(u'"', at + 1);
        // 60, 80, 100 and 120 pixels wide, all 30 high, one size per picture, so each one's height
        // shows which picture it is.
        std::string png = Png(60 + 20 * served, 30); // 2:1, 8:3, 10:3, 4:1
        UString local = FromUTF8(FServer->Url("http", "/text?tag=demo" + std::to_string(served) + "&hex=" + Hex(png)));
        feed.replace(at + 1, end - at - 1, local);
        at += local.size() + 2;
        ++served;
    }
    ASSERT_EQ(served, 4);
    UString html = GenerateHtml(MemoText(DemoTemplateLines()), feed);

    TQtGuiApplicationGuard application;
    RegisterQtCanvas();
    THtDocument doc(&QtCanvasKind());
    doc.WebLoading = true;
    doc.LoadHTML(html);
    doc.Layout(505, 600);
    std::vector<TImageElement*> pictures;
    std::vector<TElement*> stack{&doc};
    while (!stack.empty()) {
        TElement* e = stack.back();
        stack.pop_back();
        if (auto* img = dynamic_cast<TImageElement*>(e))
            pictures.push_back(img);
        // Children are pushed last first, so they pop in document order and pictures[i] is the
        // i-th address served; children that are not TElement are skipped.
        for (int32_t i = e->Count() - 1; i >= 0; --i)
            if (auto* c = dynamic_cast<TElement*>(e->Child(i)))
                stack.push_back(c);
    }
    ASSERT_EQ(pictures.size(), 4u);
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_TRUE(pictures[i]->Loaded()) << i;
        EXPECT_EQ(pictures[i]->InnerWidth, 300) << i;
        // Scaled to 300 wide, a picture 60 + 20 i wide and 30 high is 300 * 30 / (60 + 20 i) high:
        // 150, 112.5, 90 and 75.
        EXPECT_NEAR(pictures[i]->InnerHeight, 300.f * 30 / float(60 + 20 * i), 0.01) << i;
    }

    // And painted by render.
    std::ofstream(FDir.Path() + "/news.html", std::ios::binary) << ToUTF8(html);
    // The same width of 505 as the layout above, so the first picture's rectangle from doc matches
    // its place in the rendered page.
    TToolRun run = RunTool({"render", FDir.Path() + "/news.html", "-o", FOut, "--width", "505", "--web"});
    ASSERT_EQ(run.Code, 0) << run.Err;
    QImage page(QString::fromStdString(FOut));
    TRectF first = pictures[0]->AbsoluteBorderRect();
    // 10 pixels in from either side of the 300-wide first picture lands well inside its red and
    // blue halves.
    EXPECT_EQ(page.pixel(int(first.Left) + 10, int(first.Top) + 10), kRed);
    EXPECT_EQ(page.pixel(int(first.Left) + 290, int(first.Top) + 10), kBlue);
}

} // namespace
