// Pictures loaded in the background by the loader thread, from a server on
// 127.0.0.1: painting goes on while a slow server answers, a late picture
// lays the page out again, failures keep the placeholder, and a document
// freed while its pictures load is never touched again. Built for the
// ThreadSanitizer run too.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "graphics/fixed_metric_canvas.h"
#include "layout/document.h"
#include "layout/ht_global.h"
#include "layout/image_element.h"
#include "layout/image_test_support.h"
#include "layout/layout_test_support.h"
#include "net/local_server.h"

namespace qb {
namespace {

using namespace std::chrono_literals;
using test::PngHeader;

class ImageLoader : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FServer = new test::TLocalServer; }
    static void TearDownTestSuite()
    {
        delete FServer;
        FServer = nullptr;
    }
    // A picture the server sends after Secs seconds.
    static UString LateUrl(std::string_view Bytes, double Secs, int Status = 200)
    {
        return FromUTF8(FServer->Url("http", "/late?secs=" + std::to_string(Secs) + "&status="
            + std::to_string(Status) + "&hex=" + test::Hex(Bytes)));
    }
    static std::unique_ptr<THtDocument> BackgroundPage(UStringView Body)
    {
        auto doc = std::make_unique<THtDocument>(&FixedMetricRecordingKind());
        doc->BackgroundImageLoading = true;
        doc->WebLoading = true;
        doc->LoadHTML(u"<!DOCTYPE html><style>body{margin:0}img{display:block}</style>" + UString(Body));
        doc->Layout(200, 600);
        return doc;
    }
    // Takes finished pictures until none is loading (false after 15 s).
    static bool WaitForPictures(THtDocument& Doc)
    {
        for (int i = 0; i < 1500; ++i) {
            Doc.ProcessImageLoads();
            if (Doc.AllImagesLoaded())
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    static TImageElement& Img(THtDocument& Doc, UStringView Id)
    {
        return *static_cast<TImageElement*>(test::ById(Doc, Id));
    }
    static test::TLocalServer* FServer;
};

test::TLocalServer* ImageLoader::FServer = nullptr;

TEST_F(ImageLoader, SlowServerDoesNotBlockPaintingAndLatePictureRelayouts)
{
    auto doc = BackgroundPage(u"<img id=i src='" + LateUrl(PngHeader(25, 26), 1) + u"'><p id=p>x</p>");
    int arrived = 0;
    doc->AfterImageLoaded = [&](THtDocument&, UStringView, THtImage& Image) {
        ++arrived;
        EXPECT_EQ(Image.Width(), 25);
    };
    // Painted while the server still waits: the picture is loading, takes no
    // room and shows no placeholder.
    doc->Draw(nullptr, TRect{0, 0, 200, 600});
    EXPECT_TRUE(Img(*doc, u"i").Entry()->Loading());
    EXPECT_FALSE(doc->AllImagesLoaded());
    EXPECT_EQ(test::BoxOf(*doc, u"i").Height(), 0);
    EXPECT_EQ(test::BoxOf(*doc, u"p").Top, 16); // its margin
    EXPECT_EQ(test::PaintedRecords(u"<img src='" + LateUrl(PngHeader(1, 1), 1) + u"'>", 200,
                  [](THtDocument& D) {
                      D.BackgroundImageLoading = true;
                      D.WebLoading = true;
                      D.ResetImageCache();
                      D.Layout(200, 600);
                  }),
        "");

    ASSERT_TRUE(WaitForPictures(*doc));
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(doc->NeedRecalc);
    EXPECT_TRUE(doc->NeedRepaint);
    doc->Draw(nullptr, TRect{0, 0, 200, 600});
    EXPECT_EQ(test::BoxOf(*doc, u"i").Width(), 25);
    EXPECT_EQ(test::BoxOf(*doc, u"p").Top, 26 + 16);
}

TEST_F(ImageLoader, FailuresKeepThePlaceholder)
{
    auto doc = BackgroundPage(u"<img id=a src='" + LateUrl(PngHeader(5, 5), 0.1, 404) + u"'><img id=b src='"
        + LateUrl("no picture here", 0.1) + u"'><img id=c src='/form/Image1'>");
    std::vector<UString> failed;
    doc->OnImageLoadedFailed = [&](THtDocument&, UStringView Url) { failed.emplace_back(Url); };
    ASSERT_TRUE(WaitForPictures(*doc));
    doc->ApplyPendingChanges();
    EXPECT_EQ(failed.size(), 3u);
    for (const char16_t* id : {u"a", u"b", u"c"}) {
        EXPECT_TRUE(Img(*doc, id).Entry()->Failed());
        EXPECT_EQ(test::BoxOf(*doc, id).Width(), 16);
    }
}

// The loader fetches with what the document had when it asked: turning web
// loading off later does not stop the request, and a page without it never
// reaches the network.
TEST_F(ImageLoader, RequestsCarryTheirOwnCopyOfTheRules)
{
    auto doc = std::make_unique<THtDocument>(&FixedMetricCanvasKind());
    doc->BackgroundImageLoading = true;
    doc->LoadHTML(u"<img id=i src='" + LateUrl(PngHeader(3, 3), 0) + u"'>");
    doc->Layout(200, 600);
    ASSERT_TRUE(WaitForPictures(*doc));
    EXPECT_TRUE(Img(*doc, u"i").Entry()->Failed());
}

// Freed while the server still answers: the result is dropped, and the
// loader goes on with the next document.
TEST_F(ImageLoader, DocumentFreedWhilePicturesLoad)
{
    for (int i = 0; i < 3; ++i) {
        auto doc = BackgroundPage(u"<img src='" + LateUrl(PngHeader(4, 4), 0.3) + u"'><img src='"
            + LateUrl(PngHeader(5, 5), 0.3) + u"'>");
        std::this_thread::sleep_for(std::chrono::milliseconds(50 * i));
        doc.reset();
    }
    auto next = BackgroundPage(u"<img id=i src='" + LateUrl(PngHeader(6, 6), 0) + u"'>");
    ASSERT_TRUE(WaitForPictures(*next));
    next->ApplyPendingChanges();
    EXPECT_EQ(test::BoxOf(*next, u"i").Width(), 6);
}

// The host's handler runs on the loader thread with the document: freeing the
// document waits for a call in progress, and no call starts after.
TEST_F(ImageLoader, DocumentFreedWhileTheHostHandlerRuns)
{
    std::atomic<bool> started{false}, finished{false};
    std::atomic<int> calls{0};
    auto doc = std::make_unique<THtDocument>(&FixedMetricCanvasKind());
    doc->BackgroundImageLoading = true;
    doc->OnGetImage = [&](THtDocument& Sender, UStringView, TElement* E) {
        EXPECT_EQ(E, nullptr);
        ++calls;
        started = true;
        std::this_thread::sleep_for(200ms);
        std::string png = PngHeader(int(Sender.CurrentFile.size()) + 1, 1); // reads the document
        finished = true;
        return TBytes(png.begin(), png.end());
    };
    doc->LoadHTML(u"<img src=a.png><img src=b.png><img src=c.png>");
    doc->Layout(200, 600);
    while (!started)
        std::this_thread::sleep_for(1ms);
    doc.reset();
    EXPECT_TRUE(finished);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(calls, 1);
}

TEST_F(ImageLoader, ThreadIsNamed)
{
    HtGlobal().Loader();
    bool found = false;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::ifstream(task.path() / "comm") >> name;
        found |= name == "HtImageLoader";
    }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace qb
